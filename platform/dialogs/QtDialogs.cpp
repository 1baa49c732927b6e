/*
 * Implements the TDialogs seam with Qt widgets, each shown modally over the active window. Message
 * boxes and the input query always show their text as plain text. Both file dialogs go through
 * RunFileDialog, which turns the options into QFileDialog settings and maps the answer back. Fonts
 * are picked in TFontPickDialog, a family list and a size list: the list removes duplicate
 * families, and the name the caller passed is kept unless the user picks another family.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// With no active window the dialog has no parent and opens as a top-level window.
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
    // A missing start folder is replaced by its nearest existing parent, so Qt does not take it
    // for a file name.
    QFileDialog dialog(DialogParent(), options.Title, ExistingStartFolder(options.InitialDir));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Callers ask about overwriting in their own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!options.DefaultExt.isEmpty())
        dialog.setDefaultSuffix(options.DefaultExt);
    const QStringList filters = QtNameFilters(options.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex is 1-based and kept in range: 5 with two filters selects the second, and 0
        // selects the first.
        const int index = std::clamp(options.FilterIndex, 1, int(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!options.FileName.isEmpty())
        dialog.selectFile(options.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    TFileDialogResult result;
    // The suffix is added here too, for names Qt hands back without one.
    result.FileName = WithDefaultExt(dialog.selectedFiles().constFirst(), options.DefaultExt);
    // If the selected filter is not in the list, indexOf gives -1 and the result falls back to 1.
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
    // A box asked for with no buttons gets OK, so it can still be answered.
    if (buttons == 0)
        buttons = mbOK;
    // Buttons are added in the fixed table order, whatever order the flags were combined in.
    for (const Map &m : map)
        if (buttons & m.Button)
            box.addButton(m.Qt);
    box.exec();
    // When the box closes without one of the mapped buttons, clickedButton maps to none, and
    // DismissResult chooses Cancel, No or OK.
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
    // The field starts with the caller's value, which is overwritten only when the user presses
    // OK.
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

TFontPickDialog::TFontPickDialog(const TFontDialogOptions &options, QWidget *parent)
    : QDialog(parent), m_family(options.Initial.family())
{
    setWindowTitle(options.Title);
    // Wide enough for the caption to be read in a title bar: it says which
    // font the dialog changes.
    setMinimumWidth(fontMetrics().horizontalAdvance(options.Title) + 120);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout();
    Families = new QComboBox(this);
    Families->setObjectName(QStringLiteral("Families"));
    Families->addItems(OfferedFamilies(options.ScalableOnly));
    // The family the named font resolves to is shown; the name stays.
    const QString shown = UniqueFamilies({QFontInfo(QFont(m_family)).family()}).value(0);
    int current = Families->findText(shown, Qt::MatchFixedString);
    if (current < 0)
        current = Families->findText(m_family, Qt::MatchFixedString);
    Families->setCurrentIndex(std::max(current, 0));
    Sizes = new QComboBox(this);
    Sizes->setObjectName(QStringLiteral("Sizes"));
    // Without limits the sizes run from 8 to 16.
    const int first = options.MinSize > 0 ? options.MinSize : 8;
    const int last = options.MaxSize > 0 ? options.MaxSize : 16;
    for (int size = first; size <= last; ++size)
        Sizes->addItem(QString::number(size), size);
    // A font set in pixels has point size -1 and starts at the smallest size. An initial 20 with
    // sizes 8 to 16 becomes 16.
    const int initial = std::clamp(options.Initial.pointSize() > 0 ? options.Initial.pointSize() : first, first, last);
    Sizes->setCurrentIndex(Sizes->findData(initial));
    row->addWidget(Families, 1);
    row->addWidget(Sizes);
    layout->addLayout(row);
    // Picking another family replaces the name the dialog opened with.
    connect(Families, &QComboBox::activated, this, [this] { m_family = Families->currentText(); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (options.OnApply) {
        Apply = buttons->addButton(QDialogButtonBox::Apply);
        const auto onApply = options.OnApply;
        // The callback is copied into the lambda, so it does not depend on the options object
        // outliving the call.
        connect(Apply, &QPushButton::clicked, this, [this, onApply] { onApply(ChosenFont()); });
    }
    layout->addWidget(buttons);
}

QStringList TFontPickDialog::OfferedFamilies(bool scalableOnly)
{
    QStringList families;
    // Only Latin-script families are offered, without private families and, when asked, only
    // smoothly scalable ones.
    for (const QString &family : QFontDatabase::families(QFontDatabase::Latin))
        if (!QFontDatabase::isPrivateFamily(family) && (!scalableOnly || QFontDatabase::isSmoothlyScalable(family)))
            families << family;
    return UniqueFamilies(families);
}

QStringList TFontPickDialog::UniqueFamilies(const QStringList &families)
{
    QStringList unique;
    QSet<QString> seen;
    for (QString family : families) {
        // A " [Foundry]" suffix is removed, so "Helvetica [Adobe]" becomes "Helvetica". Duplicates
        // are matched case-insensitively, and the first spelling met is kept.
        const qsizetype foundry = family.lastIndexOf(QStringLiteral(" ["));
        if (foundry > 0 && family.endsWith(u']'))
            family.truncate(foundry);
        family = family.trimmed();
        const QString key = family.toCaseFolded();
        if (family.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        unique << family;
    }
    return unique;
}

QFont TFontPickDialog::ChosenFont() const
{
    QFont font(m_family);
    // The size comes from the item's data, not from its text.
    font.setPointSize(Sizes->currentData().toInt());
    return font;
}

std::optional<QFont> TQtDialogs::FontDialog(const TFontDialogOptions &options)
{
    TFontPickDialog dialog(options, DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ChosenFont();
}

std::optional<QColor> TQtDialogs::ColorDialog(const QColor &initial, const QString &title)
{
    // QColorDialog returns an invalid colour on Cancel, which becomes no answer.
    const QColor color = QColorDialog::getColor(initial, DialogParent(), title);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

void TQtDialogs::Beep() { QApplication::beep(); }
