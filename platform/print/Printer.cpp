/*
 * Holds one process-wide printer and print system, created on first use by Printer and PrintSystem
 * and replaceable with SetPrinter and SetPrintSystem; the dialog setters replace the built-in
 * dialogs in the same way. A printer lists the system queues followed by the PDF entry. A queue's
 * paper, resolution and margins are fetched from the print system only when that queue is first
 * chosen, and are then kept in its entry. SetPrinterIndex turns those defaults into the current
 * TPrinterSetup.
 */
#include "Printer.h"

#include "PrintDialogs.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>

#include <cmath>

const QString TPrinter::PdfPrinterName = QStringLiteral("PDF file");

// A4 (210 × 297 mm) at 600 dpi gives 4961 × 7016 pixels upright and 7016 × 4961 in landscape.
QSize TPrinterSetup::PaperPixels() const
{
    QSizeF mm = PageSize.size(QPageSize::Millimeter);
    // Turning the sheet swaps its sides; the resolutions stay with the axes.
    if (Orientation == poLandscape)
        mm.transpose();
    return QSize(int(std::lround(mm.width() / 25.4 * DpiX)), int(std::lround(mm.height() / 25.4 * DpiY)));
}

// A quarter turn: the upright bottom becomes the left side, and so on. Upright {400, 500, 400,
// 700} becomes {700, 400, 500, 400}.
TMargins MarginsAsLaidOut(const TMargins &upright, TPrinterOrientation orientation)
{
    if (orientation != poLandscape)
        return upright;
    return {upright.Bottom, upright.Left, upright.Top, upright.Right};
}

namespace {

// Two papers are one when their sides differ by less than half a millimetre.
bool SamePaper(const QPageSize &a, const QPageSize &b)
{
    const QSizeF sa = a.size(QPageSize::Millimeter);
    const QSizeF sb = b.size(QPageSize::Millimeter);
    return std::abs(sa.width() - sb.width()) < 0.5 && std::abs(sa.height() - sb.height()) < 0.5;
}

} // namespace

// The default paper's margins come first, then a listed paper's margins, and otherwise the default
// margins.
TMargins TPrinterDefaults::MarginsOf(const QPageSize &paper) const
{
    if (SamePaper(paper, PageSize))
        return MinMargins;
    for (const TPaperMargins &listed : Papers)
        if (SamePaper(listed.PageSize, paper))
            return listed.Margins;
    return MinMargins;
}

namespace {

// Letter in the US measuring system and A4 elsewhere. No resolution is set here, so
// SetPrinterIndex falls back to 600 dpi.
TPrinterDefaults PdfDefaults()
{
    TPrinterDefaults d;
    d.PageSize = QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                       : QPageSize::A4);
    return d;
}

// A function-local static, created on the first call, so nothing is made before it is needed.
std::unique_ptr<TPrinter> &CurrentPrinter()
{
    static std::unique_ptr<TPrinter> printer;
    return printer;
}

std::unique_ptr<TPrintSystem> &CurrentPrintSystem()
{
    static std::unique_ptr<TPrintSystem> system;
    return system;
}

// The hourglass while the print service is asked: it may take seconds.
struct TAskingCursor
{
    // Touches the cursor only inside a GUI application. The destructor restores it on every way
    // out, including exceptions.
    TAskingCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TAskingCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
    TAskingCursor(const TAskingCursor &) = delete;
    TAskingCursor &operator=(const TAskingCursor &) = delete;
};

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

// The printer changes only after OK; Cancel leaves it as it was.
bool BuiltInSetupDialog(TPrinter &printer, QWidget *parent)
{
    TPrinterSetupForm dialog(printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Apply();
    return true;
}

// The request is overwritten only after OK.
bool BuiltInPrintDialog(const TPrinterSetup &printer, TPrintRequest &request, QWidget *parent)
{
    TPrintForm dialog(printer, request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request = dialog.Request();
    return true;
}

} // namespace

TPrintSystem &PrintSystem()
{
    std::unique_ptr<TPrintSystem> &system = CurrentPrintSystem();
    if (!system)
        system = MakeCupsPrintSystem();
    return *system;
}

void SetPrintSystem(std::unique_ptr<TPrintSystem> system) { CurrentPrintSystem() = std::move(system); }

TPrinter::TEntry TPrinter::PdfEntry()
{
    TEntry pdf;
    pdf.Name = PdfPrinterName;
    pdf.PdfFile = true;
    pdf.Defaults = PdfDefaults();
    return pdf;
}

// The queue marked as default becomes the selection; with no default it is index 0, which is the
// PDF entry when there are no queues. Choosing the selection asks the print service for that
// queue's defaults right away.
std::unique_ptr<TPrinter> TPrinter::FromSystem()
{
    const TAskingCursor asking;
    auto printer = std::make_unique<TPrinter>();
    int selected = 0;
    for (const TPrintSystem::TQueue &queue : PrintSystem().Queues(PrintServiceTimeoutMs)) {
        if (queue.Default)
            selected = int(printer->m_entries.size());
        TEntry entry;
        entry.Name = queue.Name;
        entry.System = true;
        printer->m_entries.push_back(entry);
    }
    printer->m_entries.push_back(PdfEntry());
    printer->SetPrinterIndex(selected);
    return printer;
}

// Fixed defaults, so the print service is never asked.
std::unique_ptr<TPrinter> TPrinter::TestPrinter()
{
    auto printer = std::make_unique<TPrinter>();
    TEntry test;
    test.Name = QStringLiteral("Test printer");
    test.PdfFile = true;
    TPrinterDefaults defaults;
    defaults.PageSize = QPageSize(QPageSize::A4);
    defaults.Dpi = 600;
    defaults.MinMargins = {400, 500, 400, 700};
    test.Defaults = defaults;
    printer->m_entries.push_back(test);
    printer->m_entries.push_back(PdfEntry());
    printer->SetPrinterIndex(0);
    return printer;
}

QStringList TPrinter::Printers() const
{
    QStringList names;
    for (const TEntry &entry : m_entries)
        names << entry.Name;
    return names;
}

// An index out of range gives default-constructed defaults. The fetched answer is stored in the
// entry, and later calls reuse it.
TPrinterDefaults TPrinter::DefaultsOf(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return {};
    TEntry &entry = m_entries[index];
    // A system printer is asked for its paper and margins only when chosen.
    if (!entry.Defaults) {
        const TAskingCursor asking;
        entry.Defaults = PrintSystem().Defaults(entry.Name, PrintServiceTimeoutMs);
    }
    return *entry.Defaults;
}

// An invalid index is ignored. Missing paper falls back to A4 and a missing resolution to 600 dpi.
// Only a printer that was already chosen passes its orientation, copies and collation on; an
// orientation named in the new printer's defaults overrides both cases.
void TPrinter::SetPrinterIndex(int index)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    const TPrinterDefaults defaults = DefaultsOf(index);
    const TEntry &entry = m_entries[index];
    TPrinterSetup setup;
    setup.Name = entry.Name;
    setup.PdfFile = entry.PdfFile;
    setup.PageSize = defaults.PageSize.isValid() ? defaults.PageSize : QPageSize(QPageSize::A4);
    setup.DpiX = setup.DpiY = defaults.Dpi > 0 ? defaults.Dpi : 600;
    setup.PaperMargins = defaults.MarginsOf(setup.PageSize);
    const bool first = m_setup.Name.isEmpty();
    if (!first) {
        setup.Orientation = m_setup.Orientation;
        setup.Copies = m_setup.Copies;
        setup.Collate = m_setup.Collate;
    }
    if (defaults.Orientation)
        setup.Orientation = *defaults.Orientation;
    m_setup = setup;
    m_index = index;
}

// An invalid size is ignored. Margins are looked up again for the new paper.
void TPrinter::SetPageSize(const QPageSize &size)
{
    if (!size.isValid())
        return;
    m_setup.PageSize = size;
    // A printer reaches more of one paper than of another.
    m_setup.PaperMargins = DefaultsOf(m_index).MarginsOf(size);
}

QStringList TPrinter::Fonts() { return QFontDatabase::families(); }

bool TPrinter::ExecuteSetupDialog(QWidget *parent)
{
    // An unset seam tests false, and then the built-in dialog is used.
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

// Tells whether a printer exists without creating one, which would ask the print service.
bool PrinterKnown() { return CurrentPrinter() != nullptr; }

void SetPrinter(std::unique_ptr<TPrinter> printer) { CurrentPrinter() = std::move(printer); }

void SetPrinterSetupDialog(TPrinterSetupDialog dialog) { SetupDialogSeam() = std::move(dialog); }

void SetPrintDialog(TPrintDialog dialog) { PrintDialogSeam() = std::move(dialog); }

bool ExecutePrintDialog(const TPrinterSetup &printer, TPrintRequest &request, QWidget *parent)
{
    const TPrintDialog &seam = PrintDialogSeam();
    return seam ? seam(printer, request, parent) : BuiltInPrintDialog(printer, request, parent);
}
