#pragma once
// A table filter: one field, one comparison and one value, such as
// Material='Oak' or Length_>=250000. It is parsed and compared here; the
// text is never evaluated as an expression.
#include <QString>

class TDbfFilter
{
public:
    enum TOperator { Equal, Greater, GreaterEqual, Less, LessEqual, NotEqual };

    // Parses the text; an empty text is the filter that lets everything
    // through. Raises EDbfError when the text is not of the form above.
    static TDbfFilter Parse(const QString &text);

    bool IsEmpty() const { return m_Field.isEmpty(); }
    QString Field() const { return m_Field; }
    TOperator Operator() const { return m_Operator; }
    bool IsNumber() const { return m_IsNumber; }
    double Number() const { return m_Number; }
    QString Text() const { return m_Text; }

    // Comparisons with the field's value. Texts compare case-sensitively and
    // ignore trailing blanks, as stored character fields do.
    bool Passes(double value) const;
    bool Passes(const QString &value) const;

private:
    bool Holds(int comparison) const;

    QString m_Field;
    TOperator m_Operator = Equal;
    bool m_IsNumber = false;
    double m_Number = 0;
    QString m_Text;
};
