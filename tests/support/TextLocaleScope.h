#pragma once
// The locale that text files not in UTF-8 are decoded for, set in this
// process for the life of the object, whatever the environment says (no C
// library locale needs to be installed). The environment's comes back at
// the end.

#include "TextCodec.h"

#include <QString>

class TTextLocaleScope
{
public:
    explicit TTextLocaleScope(const char *locale) { ReloadAnsiCodePage(QString::fromLatin1(locale)); }
    ~TTextLocaleScope() { ReloadAnsiCodePage(); }
    TTextLocaleScope(const TTextLocaleScope &) = delete;
    TTextLocaleScope &operator=(const TTextLocaleScope &) = delete;
};
