#pragma once
// The plan-style dialog: a small tool window in which the user edits one
// plan style of the settings store (pattern, brush colour, text colour,
// text background) for the preview area the settings dialog names in
// StyleShape. Every change goes into the settings field at once and into
// the settings dialog's preview; the file is written by the settings
// dialog's Save.

#include <QDialog>
#include <QString>

#include <cstdint>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TStyleShape;
struct PlanStyle;

class TDisplayOptionsForm : public QDialog
{
public:
    explicit TDisplayOptionsForm(QWidget *owner = nullptr);

    // The object name of the settings dialog's preview shape whose style is
    // edited ("ShapeScreenPart", ...); any other name edits nothing.
    QString StyleShape;

    // Places the window over the settings dialog and loads the style.
    void FormShow();
    // Stores the window's choices into the style and refreshes both
    // previews; nothing for an unknown shape name.
    void ApplyStyle();
    void ComboBox1Change() { ApplyStyle(); }
    // The brush, text and text background colour: the colour dialog, then
    // ApplyStyle when the user confirms.
    void Button2Click();
    void Button3Click();
    void Button1Click();
    void Button4Click() { close(); }

    // The style of the shape name, or null.
    static PlanStyle *StyleOf(const QString &shapeName);

    // The colours the window holds for the three colour choices.
    int32_t BrushColor() const { return m_brushColor; }
    int32_t FontColor() const { return m_fontColor; }
    int32_t FontBgColor() const { return m_fontBgColor; }

    QComboBox *ComboBox1;
    QLabel *Label1;
    QFrame *Panel1;
    TStyleShape *Shape1;
    QLabel *Label2;
    QPushButton *Button2, *Button3, *Button1, *Button4;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PickColor(int32_t &color);
    void ShowSample();

    int32_t m_brushColor = 0;
    int32_t m_fontColor = 0;
    int32_t m_fontBgColor = 0;
};

extern TDisplayOptionsForm *DisplayOptionsForm;
