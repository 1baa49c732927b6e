#pragma once
// The printer object: the system's printers and a "PDF file" printer that is
// always there (and the default when the system has none), with the
// orientation, paper, resolution, minimum margins and copies that documents
// are laid out for. A document takes a copy of the set-up when it is made,
// so changing the printer later never changes a document already built.
//
// The system's printers come from its print service (TPrintSystem). They are
// asked for when the printer object is first needed, never on the way to
// the main window: a print server that does not answer within a few seconds
// counts as one without printers.
//
// The set-up and print dialogs go through replaceable functions, so tests
// answer them without a window.

#include <QPageSize>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// The margins of a sheet as a page is laid out on it, from the margins of
// the upright sheet (the paper as it goes through the printer, which is how
// a printer states what it cannot reach). A landscape page is read with the
// upright sheet turned a quarter turn clockwise: its print lies a quarter
// turn anticlockwise on the paper, as the orientation "landscape" that every
// job names asks of the print service. So the page's top lies along the
// paper's left edge, its left along the paper's bottom, its bottom along the
// paper's right and its right along the paper's top. Every document takes
// its minimum margins through this one rule, so that reports, label sheets
// and the preview agree with the printer.
TMargins MarginsAsLaidOut(const TMargins &upright, TPrinterOrientation orientation);

struct TPrinterSetup
{
    QString Name;
    bool PdfFile = false; // prints into a PDF file rather than to a device
    QPageSize PageSize = QPageSize(QPageSize::A4);
    TPrinterOrientation Orientation = poPortrait;
    int DpiX = 600;
    int DpiY = 600;
    // What the printer cannot reach on this paper, from the edges of the
    // upright sheet.
    TMargins PaperMargins;
    int Copies = 1;
    bool Collate = true;

    // The whole sheet in printer pixels, turned by the orientation.
    QSize PaperPixels() const;
    // What the printer cannot reach, from the edges of the sheet as it is
    // laid out (turned by the orientation).
    TMargins MinMargins() const { return MarginsAsLaidOut(PaperMargins, Orientation); }
};

// One paper a printer takes and what it cannot reach on it, from the edges
// of the upright sheet.
struct TPaperMargins
{
    QPageSize PageSize;
    TMargins Margins;
};

// What a printer starts with when it is chosen.
struct TPrinterDefaults
{
    QPageSize PageSize = QPageSize(QPageSize::A4);
    int Dpi = 600;
    // What the printer cannot reach on the default paper, from the edges of
    // the upright sheet; also taken for a paper that the printer does not
    // list.
    TMargins MinMargins;
    // The printer's own default orientation, when it states one.
    std::optional<TPrinterOrientation> Orientation;
    // Every paper the printer lists, with its own margins.
    std::vector<TPaperMargins> Papers;

    // What the printer cannot reach on `paper`, from the edges of the
    // upright sheet.
    TMargins MarginsOf(const QPageSize &paper) const;
};

// One document for a system printer: a PDF file holding the pages once, in
// the order they are printed, laid out for the paper and orientation given.
struct TPrintJob
{
    QString Printer;
    QString File;
    QString Title;
    QPageSize PageSize = QPageSize(QPageSize::A4);
    TPrinterOrientation Orientation = poPortrait;
    int Copies = 1;
    bool Collate = true;
};

// How long the print service may take to answer before it counts as absent.
constexpr int PrintServiceTimeoutMs = 3000;

// The system's print service: CUPS in the program, a stand-in in tests.
class TPrintSystem
{
public:
    struct TQueue
    {
        QString Name;
        bool Default = false;
    };

    virtual ~TPrintSystem() = default;
    // The printers; none when the service does not answer in time.
    virtual std::vector<TQueue> Queues(int timeoutMs) = 0;
    // What one printer starts with, and the margins of every paper it
    // lists; the built-in defaults when it does not answer in time.
    virtual TPrinterDefaults Defaults(const QString &printer, int timeoutMs) = 0;
    // Hands a job over. The job always names its paper and orientation, so
    // that a printer's own defaults never turn or scale the pages. False,
    // with the service's reason, when the job is refused or does not reach
    // the service.
    virtual bool Submit(const TPrintJob &job, QString *reason) = 0;
};

// The print service in use: CUPS unless SetPrintSystem put another.
TPrintSystem &PrintSystem();
// nullptr goes back to CUPS.
void SetPrintSystem(std::unique_ptr<TPrintSystem> system);
std::unique_ptr<TPrintSystem> MakeCupsPrintSystem();

class TPrinter
{
public:
    static const QString PdfPrinterName; // "PDF file"

    // The print service's printers (its default selected) and "PDF file".
    static std::unique_ptr<TPrinter> FromSystem();
    // A fixed printer for repeatable tests: "Test printer", A4, 600 dpi,
    // minimum margins 4, 5, 4 and 7 mm (left, top, right, bottom of the
    // upright sheet, on every paper); it
    // prints into PDF files. "PDF file" follows it.
    static std::unique_ptr<TPrinter> TestPrinter();

    QStringList Printers() const;
    int PrinterIndex() const { return m_index; }
    // Selects a printer and takes its paper, resolution and margins, and its
    // orientation when it states one (else the orientation stays); the
    // copies stay. An index out of range is ignored.
    void SetPrinterIndex(int index);
    // What printer `index` starts with (the service is asked once a printer).
    TPrinterDefaults DefaultsOf(int index);
    QString PrinterName() const { return m_setup.Name; }

    TPrinterOrientation Orientation() const { return m_setup.Orientation; }
    void SetOrientation(TPrinterOrientation orientation) { m_setup.Orientation = orientation; }
    QPageSize PageSize() const { return m_setup.PageSize; }
    // Takes the paper with the printer's margins for it.
    void SetPageSize(const QPageSize &size);
    int Copies() const { return m_setup.Copies; }
    void SetCopies(int copies) { m_setup.Copies = copies < 1 ? 1 : copies; }
    const TPrinterSetup &Setup() const { return m_setup; }

    // Font families the printers can print (every installed one); needs no
    // printer, so it never asks the print service.
    static QStringList Fonts();

    // The set-up dialog: printer, paper, orientation and copies. False when
    // the user cancels; nothing changes then.
    bool ExecuteSetupDialog(QWidget *parent = nullptr);

private:
    struct TEntry
    {
        QString Name;
        bool System = false;  // one of the print service's printers
        bool PdfFile = false;
        std::optional<TPrinterDefaults> Defaults; // asked for when first needed
    };
    // The "PDF file" printer that every list of printers ends with.
    static TEntry PdfEntry();
    std::vector<TEntry> m_entries;
    int m_index = 0;
    TPrinterSetup m_setup;
};

// The program's printer object; made from the print service on first use.
TPrinter &Printer();
// Whether the printer object has been made, without making it: nothing that
// runs before a printer is needed asks the print service.
bool PrinterKnown();
// Replaces it (tests put the test printer here). nullptr goes back to the
// system's printers on next use.
void SetPrinter(std::unique_ptr<TPrinter> printer);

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

// The seam of the print dialog. It prints on the printer the document was
// laid out for (`printer`) and offers no other; `request` comes preset;
// true when the user confirms.
using TPrintDialog = std::function<bool(const TPrinterSetup &printer, TPrintRequest &request, QWidget *parent)>;
// nullptr restores the built-in dialog.
void SetPrintDialog(TPrintDialog dialog);
bool ExecutePrintDialog(const TPrinterSetup &printer, TPrintRequest &request, QWidget *parent);
