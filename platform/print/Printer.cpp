#include "Printer.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLocale>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>

#include <cmath>

const QString TPrinter::PdfPrinterName = QStringLiteral("PDF file");

QSize TPrinterSetup::PaperPixels() const
{
    QSizeF mm = PageSize.size(QPageSize::Millimeter);
    // Turning the sheet swaps its sides; the resolutions stay with the axes.
    if (Orientation == poLandscape)
        mm.transpose();
    return QSize(int(std::lround(mm.width() / 25.4 * DpiX)), int(std::lround(mm.height() / 25.4 * DpiY)));
}

namespace {

TPrinterSetup PdfDefaults()
{
    TPrinterSetup s;
    s.Name = TPrinter::PdfPrinterName;
    s.PdfFile = true;
    s.PageSize = QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                       : QPageSize::A4);
    return s;
}

TPrinterSetup SystemDefaults(const QPrinterInfo &info)
{
    TPrinterSetup s;
    s.Name = info.printerName();
    QPrinter printer(info, QPrinter::HighResolution);
    if (info.defaultPageSize().isValid())
        printer.setPageSize(info.defaultPageSize());
    s.PageSize = printer.pageLayout().pageSize();
    s.DpiX = s.DpiY = printer.resolution() > 0 ? printer.resolution() : 600;
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF m = layout.minimumMargins();
    s.MinMargins = {int(std::lround(m.left() * 100)), int(std::lround(m.top() * 100)),
                    int(std::lround(m.right() * 100)), int(std::lround(m.bottom() * 100))};
    return s;
}

std::unique_ptr<TPrinter> &CurrentPrinter()
{
    static std::unique_ptr<TPrinter> printer;
    return printer;
}

TPrinterSetupDialog &SetupDialogSeam()
{
    static TPrinterSetupDialog dialog;
    return dialog;
}

TPrintDialog &PrintDialogSeam()
{
    static TPrintDialog dialog;
    return dialog;
}

const std::vector<QPageSize::PageSizeId> OfferedSizes = {QPageSize::A3, QPageSize::A4, QPageSize::A5,
                                                         QPageSize::B5, QPageSize::Letter, QPageSize::Legal};

bool BuiltInSetupDialog(TPrinter &printer, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Printer setup"));
    auto *form = new QFormLayout(&dialog);
    auto *printers = new QComboBox(&dialog);
    printers->addItems(printer.Printers());
    printers->setCurrentIndex(printer.PrinterIndex());
    auto *paper = new QComboBox(&dialog);
    for (QPageSize::PageSizeId id : OfferedSizes)
        paper->addItem(QPageSize::name(id), int(id));
    int paperIndex = paper->findData(int(printer.PageSize().id()));
    if (paperIndex < 0) {
        paper->addItem(printer.PageSize().name(), int(printer.PageSize().id()));
        paperIndex = paper->count() - 1;
    }
    paper->setCurrentIndex(paperIndex);
    auto *orientation = new QComboBox(&dialog);
    orientation->addItems({QObject::tr("Portrait"), QObject::tr("Landscape")});
    orientation->setCurrentIndex(printer.Orientation() == poLandscape ? 1 : 0);
    auto *copies = new QSpinBox(&dialog);
    copies->setRange(1, 999);
    copies->setValue(printer.Copies());
    form->addRow(QObject::tr("Printer"), printers);
    form->addRow(QObject::tr("Paper size"), paper);
    form->addRow(QObject::tr("Orientation"), orientation);
    form->addRow(QObject::tr("Copies"), copies);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printer.SetPrinterIndex(printers->currentIndex());
    printer.SetPageSize(QPageSize(QPageSize::PageSizeId(paper->currentData().toInt())));
    printer.SetOrientation(orientation->currentIndex() == 1 ? poLandscape : poPortrait);
    printer.SetCopies(copies->value());
    return true;
}

bool BuiltInPrintDialog(QPrinter &printer, TPrintRequest &request, QWidget *parent)
{
    printer.setCopyCount(request.Copies);
    printer.setCollateCopies(request.Collate);
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        printer.setOutputFileName(request.OutputFile.isEmpty() ? QDir::home().filePath(QStringLiteral("document.pdf"))
                                                               : request.OutputFile);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(request.MinPage, request.MaxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.Copies = printer.copyCount();
    request.Collate = printer.collateCopies();
    if (printer.printRange() == QPrinter::PageRange) {
        request.FromPage = printer.fromPage();
        request.ToPage = printer.toPage();
    } else {
        request.FromPage = request.ToPage = 0;
    }
    request.OutputFile = printer.outputFileName();
    return true;
}

} // namespace

std::unique_ptr<TPrinter> TPrinter::FromSystem()
{
    auto printer = std::make_unique<TPrinter>();
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    int selected = -1;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        if (info.printerName() == defaultName)
            selected = int(printer->m_entries.size());
        TEntry entry;
        entry.Defaults.Name = info.printerName();
        entry.System = true;
        printer->m_entries.push_back(entry);
    }
    printer->m_entries.push_back({PdfDefaults(), false});
    if (selected < 0)
        selected = printer->m_entries.size() > 1 ? 0 : int(printer->m_entries.size()) - 1;
    printer->SetPrinterIndex(selected);
    return printer;
}

std::unique_ptr<TPrinter> TPrinter::TestPrinter()
{
    auto printer = std::make_unique<TPrinter>();
    TPrinterSetup test;
    test.Name = QStringLiteral("Test printer");
    test.PdfFile = true;
    test.PageSize = QPageSize(QPageSize::A4);
    test.DpiX = test.DpiY = 600;
    test.MinMargins = {400, 500, 400, 700};
    printer->m_entries.push_back({test, false});
    printer->m_entries.push_back({PdfDefaults(), false});
    printer->SetPrinterIndex(0);
    return printer;
}

QStringList TPrinter::Printers() const
{
    QStringList names;
    for (const TEntry &entry : m_entries)
        names << entry.Defaults.Name;
    return names;
}

void TPrinter::SetPrinterIndex(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    TEntry &entry = m_entries[index];
    // A system printer is asked for its paper and margins only when chosen.
    const TPrinterSetup defaults =
        entry.System ? SystemDefaults(QPrinterInfo::printerInfo(entry.Defaults.Name)) : entry.Defaults;
    const bool first = m_setup.Name.isEmpty();
    const TPrinterOrientation orientation = m_setup.Orientation;
    const int copies = m_setup.Copies;
    const bool collate = m_setup.Collate;
    m_setup = defaults;
    if (!first) {
        m_setup.Orientation = orientation;
        m_setup.Copies = copies;
        m_setup.Collate = collate;
    }
    m_index = index;
}

void TPrinter::SetPageSize(const QPageSize &size)
{
    if (size.isValid())
        m_setup.PageSize = size;
}

QStringList TPrinter::Fonts() const { return QFontDatabase::families(); }

bool TPrinter::ExecuteSetupDialog(QWidget *parent)
{
    const TPrinterSetupDialog &seam = SetupDialogSeam();
    return seam ? seam(*this, parent) : BuiltInSetupDialog(*this, parent);
}

TPrinter &Printer()
{
    std::unique_ptr<TPrinter> &printer = CurrentPrinter();
    if (!printer)
        printer = TPrinter::FromSystem();
    return *printer;
}

void SetPrinter(std::unique_ptr<TPrinter> printer) { CurrentPrinter() = std::move(printer); }

std::unique_ptr<QPrinter> MakeQPrinter(const TPrinterSetup &setup)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (setup.PdfFile)
        printer->setOutputFormat(QPrinter::PdfFormat);
    else
        printer->setPrinterName(setup.Name);
    printer->setResolution(setup.DpiX);
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(setup.PageSize,
                                       setup.Orientation == poLandscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
    printer->setCopyCount(setup.Copies);
    printer->setCollateCopies(setup.Collate);
    return printer;
}

void SetPrinterSetupDialog(TPrinterSetupDialog dialog) { SetupDialogSeam() = std::move(dialog); }

void SetPrintDialog(TPrintDialog dialog) { PrintDialogSeam() = std::move(dialog); }

bool ExecutePrintDialog(QPrinter &printer, TPrintRequest &request, QWidget *parent)
{
    const TPrintDialog &seam = PrintDialogSeam();
    return seam ? seam(printer, request, parent) : BuiltInPrintDialog(printer, request, parent);
}
