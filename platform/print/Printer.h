#pragma once
// The printer object: the system's printers and a "PDF file" printer that is
// always there (and the default when the system has none), with the
// orientation, paper, resolution, minimum margins and copies that documents
// are laid out for. A document takes a copy of the set-up when it is made,
// so changing the printer later never changes a document already built.
//
// The set-up and print dialogs go through replaceable functions, so tests
// answer them without a window.

#include <QPageSize>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

enum TPrinterOrientation { poPortrait = 0, poLandscape = 1 };

// Left, top, right and bottom, in hundredths of a millimetre.
struct TMargins
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TMargins &) const = default;
};

struct TPrinterSetup
{
    QString Name;
    bool PdfFile = false; // prints into a PDF file rather than to a device
    QPageSize PageSize = QPageSize(QPageSize::A4);
    TPrinterOrientation Orientation = poPortrait;
    int DpiX = 600;
    int DpiY = 600;
    TMargins MinMargins; // what the printer cannot reach, from the paper edges
    int Copies = 1;
    bool Collate = true;

    // The whole sheet in printer pixels, turned by the orientation.
    QSize PaperPixels() const;
};

class TPrinter
{
public:
    static const QString PdfPrinterName; // "PDF file"

    // The system's printers (the system default selected) and "PDF file".
    static std::unique_ptr<TPrinter> FromSystem();
    // A fixed printer for repeatable tests: "Test printer", A4, 600 dpi,
    // minimum margins 4, 5, 4 and 7 mm (left, top, right, bottom); it
    // prints into PDF files. "PDF file" follows it.
    static std::unique_ptr<TPrinter> TestPrinter();

    QStringList Printers() const;
    int PrinterIndex() const { return m_index; }
    // Selects a printer and takes its paper, resolution and margins; the
    // orientation and copies stay. An index out of range is ignored.
    void SetPrinterIndex(int index);
    QString PrinterName() const { return m_setup.Name; }

    TPrinterOrientation Orientation() const { return m_setup.Orientation; }
    void SetOrientation(TPrinterOrientation orientation) { m_setup.Orientation = orientation; }
    QPageSize PageSize() const { return m_setup.PageSize; }
    void SetPageSize(const QPageSize &size);
    int Copies() const { return m_setup.Copies; }
    void SetCopies(int copies) { m_setup.Copies = copies < 1 ? 1 : copies; }
    const TPrinterSetup &Setup() const { return m_setup; }

    // Font families the printer can print (every installed one).
    QStringList Fonts() const;

    // The set-up dialog: printer, paper, orientation and copies. False when
    // the user cancels; nothing changes then.
    bool ExecuteSetupDialog(QWidget *parent = nullptr);

private:
    struct TEntry
    {
        TPrinterSetup Defaults;
        bool System = false;
    };
    std::vector<TEntry> m_entries;
    int m_index = 0;
    TPrinterSetup m_setup;
};

// The program's printer object; made from the system on first use.
TPrinter &Printer();
// Replaces it (tests put the test printer here). nullptr goes back to the
// system's printers on next use.
void SetPrinter(std::unique_ptr<TPrinter> printer);

// A QPrinter set up like `setup`: the same paper, orientation and
// resolution, no margins (documents place everything themselves), a PDF
// file for a PDF printer.
std::unique_ptr<QPrinter> MakeQPrinter(const TPrinterSetup &setup);

// The seam of the set-up dialog: edits the printer, true on OK.
using TPrinterSetupDialog = std::function<bool(TPrinter &printer, QWidget *parent)>;
// nullptr restores the built-in dialog.
void SetPrinterSetupDialog(TPrinterSetupDialog dialog);

// What the print dialog offers and what the user chose.
struct TPrintRequest
{
    int Copies = 1;
    bool Collate = true;
    int MinPage = 1;
    int MaxPage = 1;
    int FromPage = 0; // 0: all pages
    int ToPage = 0;
    QString OutputFile; // for a PDF printer: the file to write
};

// The seam of the print dialog: `printer` is the printer about to be used,
// `request` comes preset; true when the user confirms.
using TPrintDialog = std::function<bool(QPrinter &printer, TPrintRequest &request, QWidget *parent)>;
void SetPrintDialog(TPrintDialog dialog);
bool ExecutePrintDialog(QPrinter &printer, TPrintRequest &request, QWidget *parent);
