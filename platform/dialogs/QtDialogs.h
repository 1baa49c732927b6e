#pragma once
// The dialog seam on Qt's own dialogs. Message and prompt texts are always
// shown as plain text, whatever they contain.

#include "Dialogs.h"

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
};
