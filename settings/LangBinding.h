#pragma once
// Binds the texts of one window: every target of the texts catalogue that
// belongs to the form is bound to the window's child of that component name
// (the window itself for the empty name), with the setter its kind of
// control needs. Status bars take a caption into panel 0, radio groups
// their title and items, combo boxes their items.

#include "LangUnit.h"

#include <QStringList>

class QWidget;

// Binds for the life of window; returns the components of the form's
// targets that the window lacks (left unbound), each once.
QStringList BindWindowTexts(TLangForm &lang, QWidget *window, const QString &form);
