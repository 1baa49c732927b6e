/*
 * Builds the printer set-up and print dialogs as form layouts. The set-up form shows the printer's
 * list, paper, orientation and copies; choosing another printer asks DefaultsOf to preset paper
 * and orientation, and the printer is changed only when Apply is called. The print form starts
 * from a TPrintRequest, and Request returns a copy carrying the dialog's values, with both page
 * numbers 0 when all pages are chosen.
 */
#include "PrintDialogs.h"

#include "Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

// Papers always listed; SelectPaper appends any other valid paper it is asked to show.
const QPageSize::PageSizeId OfferedSizes[] = {QPageSize::A3, QPageSize::A4,     QPageSize::A5,
                                              QPageSize::B5, QPageSize::Letter, QPageSize::Legal};

// The buttons become the last row, so this is called after every other row has been added.
QDialogButtonBox *AddButtons(QDialog &dialog, QFormLayout &form)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form.addRow(buttons);
    return buttons;
}

} // namespace

// --- Printer set-up ---------------------------------------------------------

TPrinterSetupForm::TPrinterSetupForm(TPrinter &printer, QWidget *parent) : QDialog(parent), m_printer(printer)
{
    setWindowTitle(QObject::tr("Printer setup"));
    auto *form = new QFormLayout(this);
    PrinterBox = new QComboBox(this);
    PrinterBox->addItems(printer.Printers());
    PrinterBox->setCurrentIndex(printer.PrinterIndex());
    PaperBox = new QComboBox(this);
    // m_papers and PaperBox items are added in pairs, so a combo index is also an index into
    // m_papers.
    for (QPageSize::PageSizeId id : OfferedSizes) {
        m_papers.emplace_back(id);
        PaperBox->addItem(QPageSize::name(id));
    }
    SelectPaper(printer.PageSize());
    OrientationBox = new QComboBox(this);
    OrientationBox->addItems({QObject::tr("Portrait"), QObject::tr("Landscape")});
    OrientationBox->setCurrentIndex(printer.Orientation() == poLandscape ? 1 : 0);
    CopiesBox = new QSpinBox(this);
    // A copy count outside 1 to 999 from the printer is clamped by the spin box.
    CopiesBox->setRange(1, 999);
    CopiesBox->setValue(printer.Copies());
    form->addRow(QObject::tr("Printer"), PrinterBox);
    form->addRow(QObject::tr("Paper size"), PaperBox);
    form->addRow(QObject::tr("Orientation"), OrientationBox);
    form->addRow(QObject::tr("Copies"), CopiesBox);
    // The printer-change signal is connected last, so filling the boxes does not run ShowDefaults
    // and overwrite the printer's current paper and orientation.
    AddButtons(*this, *form);
    // Another printer starts with its own paper and orientation.
    connect(PrinterBox, &QComboBox::currentIndexChanged, this, [this](int index) { ShowDefaults(index); });
}

// Papers match by isEquivalentTo. A valid paper that is not listed yet becomes a new item; an
// invalid one with no match leaves the selection as it was.
void TPrinterSetupForm::SelectPaper(const QPageSize &size)
{
    auto it = std::find_if(m_papers.begin(), m_papers.end(),
                           [&](const QPageSize &paper) { return paper.isEquivalentTo(size); });
    if (it == m_papers.end() && size.isValid()) {
        m_papers.push_back(size);
        PaperBox->addItem(size.name());
        it = m_papers.end() - 1;
    }
    if (it != m_papers.end())
        PaperBox->setCurrentIndex(int(it - m_papers.begin()));
}

// The combo box reports -1 when nothing is selected. Orientation changes only when the printer
// names one.
void TPrinterSetupForm::ShowDefaults(int index)
{
    if (index < 0)
        return;
    const TPrinterDefaults defaults = m_printer.DefaultsOf(index);
    SelectPaper(defaults.PageSize);
    if (defaults.Orientation)
        OrientationBox->setCurrentIndex(*defaults.Orientation == poLandscape ? 1 : 0);
}

// Gives an invalid QPageSize when no item is chosen.
QPageSize TPrinterSetupForm::ChosenPaper() const
{
    const int index = PaperBox->currentIndex();
    return index >= 0 && index < int(m_papers.size()) ? m_papers[index] : QPageSize();
}

// SetPrinterIndex goes first because it resets paper, orientation and margins from the new
// printer's defaults; the calls after it put the user's choices back on top. An invalid paper is
// ignored by SetPageSize, so the printer's own paper stays.
void TPrinterSetupForm::Apply()
{
    const QPageSize paper = ChosenPaper();
    const TPrinterOrientation orientation = OrientationBox->currentIndex() == 1 ? poLandscape : poPortrait;
    m_printer.SetPrinterIndex(PrinterBox->currentIndex());
    m_printer.SetPageSize(paper);
    m_printer.SetOrientation(orientation);
    m_printer.SetCopies(CopiesBox->value());
}

// --- Print ------------------------------------------------------------------

TPrintForm::TPrintForm(const TPrinterSetup &printer, const TPrintRequest &request, QWidget *parent)
    : QDialog(parent), m_request(request)
{
    setWindowTitle(QObject::tr("Print"));
    auto *form = new QFormLayout(this);
    PrinterLabel = new QLabel(printer.Name, this);
    // The name is shown as typed, never read as rich text.
    PrinterLabel->setTextFormat(Qt::PlainText);
    form->addRow(QObject::tr("Printer"), PrinterLabel);

    // Only a PDF printer gets the file row; otherwise FileEdit stays null, which Request checks.
    if (printer.PdfFile) {
        auto *fileRow = new QWidget(this);
        auto *fileLayout = new QHBoxLayout(fileRow);
        fileLayout->setContentsMargins(0, 0, 0, 0);
        FileEdit = new QLineEdit(request.OutputFile, fileRow);
        // Wide enough for about 40 characters.
        FileEdit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
        BrowseButton = new QToolButton(fileRow);
        BrowseButton->setText(QStringLiteral("..."));
        fileLayout->addWidget(FileEdit, 1);
        fileLayout->addWidget(BrowseButton);
        form->addRow(QObject::tr("File"), fileRow);
        connect(BrowseButton, &QToolButton::clicked, this, [this] { Browse(); });
    }

    CopiesBox = new QSpinBox(this);
    CopiesBox->setRange(1, 999);
    CopiesBox->setValue(std::max(1, request.Copies));
    CollateBox = new QCheckBox(QObject::tr("Collate"), this);
    CollateBox->setChecked(request.Collate);
    auto *copiesRow = new QWidget(this);
    auto *copiesLayout = new QHBoxLayout(copiesRow);
    copiesLayout->setContentsMargins(0, 0, 0, 0);
    copiesLayout->addWidget(CopiesBox);
    copiesLayout->addWidget(CollateBox);
    copiesLayout->addStretch();
    form->addRow(QObject::tr("Copies"), copiesRow);

    // Both spin boxes need a valid range even for an empty document: MinPage 1 with MaxPage 0
    // gives the range 1..1.
    const int minPage = std::max(1, request.MinPage);
    const int maxPage = std::max(minPage, request.MaxPage);
    AllPages = new QRadioButton(QObject::tr("All pages"), this);
    PageRange = new QRadioButton(QObject::tr("Pages"), this);
    FromBox = new QSpinBox(this);
    ToBox = new QSpinBox(this);
    FromBox->setRange(minPage, maxPage);
    ToBox->setRange(minPage, maxPage);
    // FromPage above 0 means a range was chosen; a ToPage of 0 means up to the last page. Values
    // outside the range are clamped by the spin boxes.
    const bool range = request.FromPage > 0;
    FromBox->setValue(range ? request.FromPage : minPage);
    ToBox->setValue(range && request.ToPage > 0 ? request.ToPage : maxPage);
    (range ? PageRange : AllPages)->setChecked(true);
    auto *rangeRow = new QWidget(this);
    auto *rangeLayout = new QHBoxLayout(rangeRow);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    rangeLayout->addWidget(AllPages);
    rangeLayout->addWidget(PageRange);
    rangeLayout->addWidget(FromBox);
    auto *to = new QLabel(QObject::tr("to"), rangeRow);
    rangeLayout->addWidget(to);
    rangeLayout->addWidget(ToBox);
    rangeLayout->addStretch();
    form->addRow(QObject::tr("Print"), rangeRow);
    // Typing a page number chooses the range.
    for (QSpinBox *box : {FromBox, ToBox})
        connect(box, &QSpinBox::valueChanged, this, [this] { PageRange->setChecked(true); });

    AddButtons(*this, *form);
}

// Page numbers typed backwards are put in order: from 5 to 2 gives 2..5. All pages gives 0 and 0,
// which Print reads as every page.
TPrintRequest TPrintForm::Request() const
{
    TPrintRequest request = m_request;
    request.Copies = CopiesBox->value();
    request.Collate = CollateBox->isChecked();
    if (PageRange->isChecked()) {
        request.FromPage = std::min(FromBox->value(), ToBox->value());
        request.ToPage = std::max(FromBox->value(), ToBox->value());
    } else {
        request.FromPage = request.ToPage = 0;
    }
    if (FileEdit)
        request.OutputFile = FileEdit->text().trimmed();
    return request;
}

// Connected only when the file row exists, so FileEdit is never null here. The file dialog starts
// at the folder and name already typed.
void TPrintForm::Browse()
{
    TFileDialogOptions options;
    options.Title = QObject::tr("Print to file");
    const QFileInfo current(FileEdit->text().trimmed());
    options.InitialDir = current.absolutePath();
    options.FileName = current.fileName();
    options.Filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
    options.DefaultExt = QStringLiteral("pdf");
    // Cancelling the file dialog leaves the typed name unchanged.
    if (const auto answer = Dialogs().SaveFileDialog(options))
        FileEdit->setText(answer->FileName);
}
