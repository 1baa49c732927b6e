#pragma once
// The dialog seam on Qt's own dialogs. Message and prompt texts are always
// shown as plain text, whatever they contain.

#include "Dialogs.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// The font dialog, captioned with the options' title: a family list of
// Latin fonts, scalable ones when asked (the same on screen and at the
// printer), each family once, the sizes of the options (8 to 16 when none
// are given), OK, Cancel and, with OnApply, Apply. The style is always
// plain; only the family and the size are handed back. A family the
// initial font names is kept as named (an alias such as "Arial" is not
// replaced by the font it resolves to) unless the user picks another.
class TFontPickDialog : public QDialog
{
public:
    TFontPickDialog(const TFontDialogOptions &options, QWidget *parent = nullptr);

    // The font chosen so far.
    QFont ChosenFont() const;
    // The families the list offers: installed Latin ones, only the
    // smoothly scalable when `scalableOnly`, each once.
    static QStringList OfferedFamilies(bool scalableOnly);
    // Families as the font database names them, where a family made by
    // several foundries comes once per foundry ("Nimbus Sans [urw]"): each
    // family once, by its plain name, in the order of its first entry.
    static QStringList UniqueFamilies(const QStringList &families);

    QComboBox *Families;
    QComboBox *Sizes;
    QPushButton *Apply = nullptr;

private:
    QString m_family;
};

class TQtDialogs : public TDialogs
{
public:
    int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                   const QString &title = QString()) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    std::optional<TFileDialogResult> OpenFileDialog(const TFileDialogOptions &options) override;
    std::optional<TFileDialogResult> SaveFileDialog(const TFileDialogOptions &options) override;
    std::optional<QString> SelectDirectory(const QString &caption, const QString &initialDir) override;
    std::optional<QFont> FontDialog(const TFontDialogOptions &options) override;
    std::optional<QColor> ColorDialog(const QColor &initial, const QString &title = QString()) override;
    void Beep() override;
};
