#include "QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget *DialogParent() { return QApplication::activeWindow(); }

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

std::optional<TFileDialogResult> RunFileDialog(const TFileDialogOptions &options, bool save)
{
    QFileDialog dialog(DialogParent(), options.Title, options.InitialDir);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!options.DefaultExt.isEmpty())
        dialog.setDefaultSuffix(options.DefaultExt);
    const QStringList filters = QtNameFilters(options.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = std::clamp(options.FilterIndex, 1, int(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!options.FileName.isEmpty())
        dialog.selectFile(options.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    TFileDialogResult result;
    result.FileName = WithDefaultExt(dialog.selectedFiles().constFirst(), options.DefaultExt);
    result.FilterIndex = std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return result;
}

} // namespace

int TQtDialogs::MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, const QString &title)
{
    QMessageBox box(IconOf(type), title.isEmpty() ? DefaultMessageTitle(type) : title, QString(),
                    QMessageBox::NoButton, DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    struct Map { TMsgDlgBtn Button; QMessageBox::StandardButton Qt; int Result; };
    const Map map[] = {{mbYes, QMessageBox::Yes, mrYes},
                       {mbNo, QMessageBox::No, mrNo},
                       {mbOK, QMessageBox::Ok, mrOK},
                       {mbCancel, QMessageBox::Cancel, mrCancel}};
    if (buttons == 0)
        buttons = mbOK;
    for (const Map &m : map)
        if (buttons & m.Button)
            box.addButton(m.Qt);
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const Map &m : map)
        if (pressed == m.Qt)
            return m.Result;
    return DismissResult(buttons);
}

bool TQtDialogs::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    // A dialog of our own rather than QInputDialog, whose label would take a
    // prompt that looks like markup as rich text.
    QDialog dialog(DialogParent());
    dialog.setWindowTitle(caption);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(&dialog);
    label->setTextFormat(Qt::PlainText);
    label->setText(prompt);
    auto *edit = new QLineEdit(value, &dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = edit->text();
    return true;
}

std::optional<TFileDialogResult> TQtDialogs::OpenFileDialog(const TFileDialogOptions &options)
{
    return RunFileDialog(options, false);
}

std::optional<TFileDialogResult> TQtDialogs::SaveFileDialog(const TFileDialogOptions &options)
{
    return RunFileDialog(options, true);
}

std::optional<QString> TQtDialogs::SelectDirectory(const QString &caption, const QString &initialDir)
{
    const QString dir = QFileDialog::getExistingDirectory(DialogParent(), caption, initialDir);
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

std::optional<QFont> TQtDialogs::FontDialog(const TFontDialogOptions &options)
{
    QFontDialog dialog(options.Initial, DialogParent());
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    if (options.ScalableOnly)
        dialog.setOption(QFontDialog::ScalableFonts, true);
    if (!options.Title.isEmpty())
        dialog.setWindowTitle(options.Title);
    auto clamp = [&options](QFont font) {
        int size = font.pointSize();
        if (options.MinSize > 0 && size < options.MinSize)
            size = options.MinSize;
        if (options.MaxSize > 0 && size > options.MaxSize)
            size = options.MaxSize;
        if (size > 0)
            font.setPointSize(size);
        return font;
    };
    if (options.OnApply) {
        if (auto *box = dialog.findChild<QDialogButtonBox *>()) {
            QPushButton *apply = box->addButton(QDialogButtonBox::Apply);
            QObject::connect(apply, &QPushButton::clicked, &dialog,
                             [&] { options.OnApply(clamp(dialog.currentFont())); });
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return clamp(dialog.selectedFont());
}

std::optional<QColor> TQtDialogs::ColorDialog(const QColor &initial, const QString &title)
{
    const QColor color = QColorDialog::getColor(initial, DialogParent(), title);
    if (!color.isValid())
        return std::nullopt;
    return color;
}
