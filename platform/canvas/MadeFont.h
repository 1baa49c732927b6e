#pragma once
// A font made from a base font and a family and size, kept and given again
// while all three stay the same: grids ask for their screen font for every
// cell they draw or measure, and the same font given again is also the
// quickest to compare.

#include <QFont>
#include <QString>

class TMadeFont
{
public:
    // `make(base, name, size)` makes the font when it is not kept.
    template <class F> const QFont &Get(const QFont &base, const QString &name, int size, F make)
    {
        if (!m_made || !m_from.isCopyOf(base) || m_name != name || m_size != size) {
            m_font = make(base, name, size);
            m_from = base;
            m_name = name;
            m_size = size;
            m_made = true;
        }
        return m_font;
    }

private:
    bool m_made = false;
    QFont m_from;
    QString m_name;
    int m_size = 0;
    QFont m_font;
};
