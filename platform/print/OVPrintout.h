#pragma once
// A printed document: pages of recorded drawing operations, laid out in the
// pixels of the printer it was made for, with margins in hundredths of a
// millimetre. Every position on a page counts from the top left corner of
// the printable area (inside the margins); a negative y lies in the top
// margin. Pages are painted again on the preview, a printer or a PDF at any
// resolution, and tests read their operations.
//
// Documents are shared (std::shared_ptr): a preview keeps the document it
// shows alive, so it never shows a freed one.

#include "Canvas.h"
#include "Printer.h"
#include "TextOut.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;
class QPainter;
class QRectF;
class QWidget;

class TPage
{
public:
    std::vector<TDrawOp> Ops;

    // The texts on the page, in drawing order (for tests and checks).
    std::vector<const TDrawOp *> Texts() const;
};

enum TPrintResult { prPrinted, prCancelled, prFailed };

class TOVPrintout
{
public:
    explicit TOVPrintout(const TPrinterSetup &setup = Printer().Setup());
    ~TOVPrintout();
    TOVPrintout(const TOVPrintout &) = delete;
    TOVPrintout &operator=(const TOVPrintout &) = delete;

    const TPrinterSetup &PrinterSetup() const { return m_setup; }

    // Margins from the edges of the sheet as the page is laid out, in
    // hundredths of a millimetre. The minimum is what the printer cannot
    // reach on the document's paper, turned with the sheet
    // (MarginsAsLaidOut); the margins are never less. What a document's
    // margins add to the minimum belongs to the page as laid out: turning
    // the document turns the minimum with the sheet and keeps each addition
    // on its side of the page.
    TMargins MinMargins() const { return m_setup.MinMargins(); }
    TMargins Margins() const;
    void SetMargins(const TMargins &margins);

    TPrinterOrientation Orientation() const { return m_setup.Orientation; }
    void SetOrientation(TPrinterOrientation orientation) { m_setup.Orientation = orientation; }

    int PixelsPerInchX() const { return m_setup.DpiX; }
    int PixelsPerInchY() const { return m_setup.DpiY; }
    // The whole sheet, and the printable area inside the margins in sheet
    // pixels. Horizontal distances use the horizontal resolution and
    // vertical ones the vertical resolution.
    QSize PaperSize() const { return m_setup.PaperPixels(); }
    TRect PrintableRect() const;
    int PageWidth() const { return PrintableRect().Width(); }
    int PageHeight() const { return PrintableRect().Height(); }

    int Copies = 1;
    bool Collate = true;
    QString Title; // the job name a printer shows

    // Runs right after a new page has been opened (BeginPage).
    std::function<void(TOVPrintout &)> OnBeginPage;

    // Starts a new document: every page is dropped.
    void BeginDoc();
    // Closes the open page; the pages stay.
    void EndDoc();
    // Opens a new page after the last one and runs OnBeginPage.
    void BeginPage();
    void EndPage();
    // Reopens page n (1-based) for drawing; out of range throws.
    void GotoPage(int n);
    int PageCount() const { return int(m_pages.size()); }
    // The open page (1-based), 0 when none is open.
    int CurrentPage() const { return m_current; }
    const TPage &Page(int n) const;

    // The canvas of the open page; drawing without an open page throws
    // std::runtime_error("No page available"). The canvas keeps its pen,
    // brush and font from page to page.
    TCanvas &GetCanvas();
    // Word-wrapped text on the open page (measuring needs no page).
    int TextOutEx(TRect &rect, const QString &text, int length, int mode, int hAlign, int lastLineAlign,
                  int vAlign);
    // The height of a line of text in the canvas's current font.
    int TextHeight() const;

    // Paints page n (1-based) so that the whole sheet fills `paper`.
    void RenderPage(QPainter &painter, int n, const QRectF &paper) const;
    // Writes every page into a PDF file at the document's resolution. The
    // file is replaced only when it has been written whole.
    bool ExportPdf(const QString &fileName, QString *error = nullptr) const;
    // The print dialog (copies, collation, page range) for the printer the
    // document was laid out for, then printing: into a PDF file (`pdfFile`
    // is the one the dialog offers), or to a system printer as a job that
    // carries the document's paper and orientation, so that the sheets come
    // out as the preview shows them. The document takes over the chosen
    // copies and collation. A job the system refuses is a failure with its
    // reason.
    TPrintResult Print(QWidget *parent = nullptr, QString *error = nullptr, const QString &pdfFile = QString());

private:
    class TPageCanvas;
    friend class TPageCanvas;

    bool WritePdf(const QString &fileName, const std::vector<int> &order, QString *error) const;
    // The pages in `order` as a PDF into an open device.
    bool RenderPdf(QIODevice &device, const std::vector<int> &order, bool *started) const;

    TPrinterSetup m_setup;
    TMargins m_added; // the margins beyond the minimum
    std::vector<TPage> m_pages;
    int m_current = 0;
    bool m_inBeginPage = false;
    std::unique_ptr<TPageCanvas> m_canvas;
};

using TOVPrintoutPtr = std::shared_ptr<TOVPrintout>;
