#pragma once
// The C library's locale of a German desktop for the life of a scope: what
// Qt sets at start-up from LANG, so that printf and strtod write and read a
// decimal comma. Numbers the program formats or reads for itself must come
// out the same under it; the separator it shows comes from
// LocaleDecimalSeparator alone.

#include <clocale>
#include <string>

class TCommaLocaleScope
{
public:
    TCommaLocaleScope()
    {
        const char *current = std::setlocale(LC_ALL, nullptr);
        m_previous = current ? current : "C";
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "ro_RO.UTF-8", "ro_RO.utf8"})
            if (std::setlocale(LC_ALL, name)) {
                m_active = true;
                break;
            }
    }
    ~TCommaLocaleScope() { std::setlocale(LC_ALL, m_previous.c_str()); }
    TCommaLocaleScope(const TCommaLocaleScope &) = delete;
    TCommaLocaleScope &operator=(const TCommaLocaleScope &) = delete;

    // Whether such a locale is installed (scripts/setup.sh makes de_DE.UTF-8)
    // and the C library now writes a decimal comma.
    bool Active() const
    {
        const std::lconv *conv = std::localeconv();
        return m_active && conv && std::string(conv->decimal_point) == ",";
    }

private:
    std::string m_previous;
    bool m_active = false;
};

// LC_NUMERIC "C" for the life of a scope: for another program's library
// that tests read or write our files with and that formats and parses its
// numbers with printf and atof (shapelib's dBase reader), so that it reads
// the files as such programs do under any locale.
class TCNumericScope
{
public:
    TCNumericScope()
    {
        const char *current = std::setlocale(LC_NUMERIC, nullptr);
        m_previous = current ? current : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    ~TCNumericScope() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    TCNumericScope(const TCNumericScope &) = delete;
    TCNumericScope &operator=(const TCNumericScope &) = delete;

private:
    std::string m_previous;
};
