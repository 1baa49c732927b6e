/*
 * Records drawing into pages and paints them again on a painter, a PDF file or a system printer.
 * TPageCanvas appends each operation it emits to the open page; BeginPage and GotoPage open a
 * page, while EndPage and EndDoc close it, and drawing with no page open throws. RenderPage
 * replays one page scaled to any rectangle, and RenderPdf uses it to fill a PDF writer. ExportPdf
 * and Print go through WritePdf, which replaces the target file whole, or through a temporary PDF
 * handed to the print system as a job. Margins are stored as what they add to the printer's
 * minimum.
 */
#include "OVPrintout.h"

#include "AtomicFile.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <algorithm>

// A canvas that records instead of painting: every operation lands on the document's open page, at
// index m_current - 1 because pages count from 1.
class TOVPrintout::TPageCanvas : public TCanvas
{
public:
    explicit TPageCanvas(TOVPrintout &doc) : TCanvas(doc.m_setup.DpiX, doc.m_setup.DpiY), m_doc(doc) {}

protected:
    void Emit(const TDrawOp &op) override
    {
        if (m_doc.m_current == 0)
            throw std::runtime_error("No page available");
        m_doc.m_pages[m_doc.m_current - 1].Ops.push_back(op);
    }

private:
    // The document owns this canvas through m_canvas, so the reference never outlives it.
    TOVPrintout &m_doc;
};

// The pointers point into Ops, so they hold only until the page gets another operation.
std::vector<const TDrawOp *> TPage::Texts() const
{
    std::vector<const TDrawOp *> texts;
    for (const TDrawOp &op : Ops)
        if (op.Type == TDrawOp::Text)
            texts.push_back(&op);
    return texts;
}

// m_setup is declared before m_canvas, so the canvas is built from a setup that is already
// initialised and takes its resolutions.
TOVPrintout::TOVPrintout(const TPrinterSetup &setup)
    : Copies(setup.Copies), Collate(setup.Collate), m_setup(setup), m_canvas(std::make_unique<TPageCanvas>(*this))
{
}

// Defined here because TPageCanvas is complete only in this file, and the unique_ptr needs the
// complete type to delete it.
TOVPrintout::~TOVPrintout() = default;

// For example, a minimum left margin of 400 plus an added 100 gives a left margin of 500.
TMargins TOVPrintout::Margins() const
{
    const TMargins min = MinMargins();
    return {min.Left + m_added.Left, min.Top + m_added.Top, min.Right + m_added.Right, min.Bottom + m_added.Bottom};
}

// Only the excess over the minimum is kept, clamped at 0. Asking for a top margin of 300 under a
// minimum of 500 stores 0, so Margins still reports 500.
void TOVPrintout::SetMargins(const TMargins &margins)
{
    const TMargins min = MinMargins();
    m_added = {std::max(margins.Left - min.Left, 0), std::max(margins.Top - min.Top, 0),
               std::max(margins.Right - min.Right, 0), std::max(margins.Bottom - min.Bottom, 0)};
}

// Margins are in hundredths of a millimetre, and an inch holds 2540 of them, so MulDiv(m, dpi,
// 2540) gives pixels. For example, 400 at 600 dpi is about 94 pixels.
TRect TOVPrintout::PrintableRect() const
{
    const QSize paper = PaperSize();
    const TMargins margins = Margins();
    TRect r{MulDiv(margins.Left, m_setup.DpiX, 2540), MulDiv(margins.Top, m_setup.DpiY, 2540),
            paper.width() - MulDiv(margins.Right, m_setup.DpiX, 2540),
            paper.height() - MulDiv(margins.Bottom, m_setup.DpiY, 2540)};
    // Margins larger than the sheet leave an empty area, never a negative one.
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    return r;
}

void TOVPrintout::BeginDoc()
{
    m_pages.clear();
    m_current = 0;
}

void TOVPrintout::EndDoc() { m_current = 0; }

// The page is opened before the handler runs, so the handler draws on it. m_inBeginPage stops a
// handler's own BeginPage from calling the handler again.
void TOVPrintout::BeginPage()
{
    m_pages.emplace_back();
    m_current = int(m_pages.size());
    // A begin-page handler that begins a page itself would never end.
    if (OnBeginPage && !m_inBeginPage) {
        m_inBeginPage = true;
        try {
            OnBeginPage(*this);
        } catch (...) {
            // Cleared before rethrowing, so that later pages still run the handler.
            m_inBeginPage = false;
            throw;
        }
        m_inBeginPage = false;
    }
}

void TOVPrintout::EndPage() { m_current = 0; }

void TOVPrintout::GotoPage(int n)
{
    if (n < 1 || n > PageCount())
        throw std::out_of_range("No such page");
    m_current = n;
}

const TPage &TOVPrintout::Page(int n) const
{
    if (n < 1 || n > PageCount())
        throw std::out_of_range("No such page");
    return m_pages[n - 1];
}

TCanvas &TOVPrintout::GetCanvas()
{
    if (m_current == 0)
        throw std::runtime_error("No page available");
    return *m_canvas;
}

// Measuring draws nothing, so it uses the canvas directly and works without an open page; every
// other mode goes through GetCanvas and throws when no page is open.
int TOVPrintout::TextOutEx(TRect &rect, const QString &text, int length, int mode, int hAlign, int lastLineAlign,
                           int vAlign)
{
    TCanvas &canvas = mode == OVPrintout::tmMeasure ? *m_canvas : GetCanvas();
    return OVPrintout::TextOutEx(canvas, rect, text, length, mode, hAlign, lastLineAlign, vAlign);
}

// The sample has a tall letter and a descending one, so the height spans the full line.
int TOVPrintout::TextHeight() const { return m_canvas->TextHeight(QStringLiteral("Wg")); }

// The painter is moved to the corner of `paper`, scaled from sheet pixels to its size, and then
// moved to the corner of the printable area, because operations count from there. For example, an
// A4 sheet 4961 pixels wide painted into 500 pixels scales by about 0.1.
void TOVPrintout::RenderPage(QPainter &painter, int n, const QRectF &paper) const
{
    const TPage &page = Page(n);
    const QSize size = PaperSize();
    const TRect area = PrintableRect();
    painter.save();
    painter.translate(paper.topLeft());
    painter.scale(paper.width() / size.width(), paper.height() / size.height());
    painter.translate(area.Left, area.Top);
    // A page's clip rectangle narrows whatever clip the caller has set (the
    // sheet on the preview) and lifting it goes back to that one.
    const bool baseClipping = painter.hasClipping();
    const QPainterPath baseClip = painter.clipPath();
    for (const TDrawOp &op : page.Ops) {
        if (op.Type != TDrawOp::Clip) {
            PaintOp(painter, op, m_setup.DpiX, m_setup.DpiY);
            continue;
        }
        // Each Clip operation first returns to the caller's clip, so page clips replace each other
        // instead of narrowing one another.
        if (baseClipping)
            painter.setClipPath(baseClip);
        else
            painter.setClipping(false);
        if (op.ClipOn)
            painter.setClipRect(op.Rect.ToQRect(), baseClipping ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    // Undoes the transform and any clip, leaving the caller's painter as it was.
    painter.restore();
}

namespace {

// The order in which pages are sent: every copy whole (collated) or each
// page as many times as there are copies.
std::vector<int> PageOrder(int from, int to, int copies, bool collate)
{
    // For pages 1 to 3 and two copies, collated order is 1,2,3,1,2,3 and uncollated is
    // 1,1,2,2,3,3. A copy count below 1 counts as 1.
    std::vector<int> order;
    copies = std::max(1, copies);
    if (collate)
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p)
                order.push_back(p);
    else
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c)
                order.push_back(p);
    return order;
}

// The error output is optional; a null pointer discards the text.
void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool TOVPrintout::ExportPdf(const QString &fileName, QString *error) const
{
    if (PageCount() == 0) {
        SetError(error, QStringLiteral("The document has no pages."));
        return false;
    }
    return WritePdf(fileName, PageOrder(1, PageCount(), 1, true), error);
}

// started turns false only when the painter cannot begin on the writer, so the caller can tell
// that case apart from a failed write. The writer starts with one page, so newPage comes before
// every page except the first.
bool TOVPrintout::RenderPdf(QIODevice &device, const std::vector<int> &order, bool *started) const
{
    QPdfWriter writer(&device);
    writer.setTitle(Title);
    writer.setResolution(m_setup.DpiX);
    // The sheet of the document, turned as it is laid out: a landscape page
    // is as wide as the paper is long.
    writer.setPageLayout(QPageLayout(m_setup.PageSize,
                                     Orientation() == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) {
        *started = false;
        return false;
    }
    // The sheet in writer pixels; RenderPage stretches the document's paper size over it.
    const QRectF sheet = writer.pageLayout().fullRectPixels(writer.resolution());
    bool first = true;
    for (int n : order) {
        if (!first)
            writer.newPage();
        first = false;
        RenderPage(painter, n, QRectF(0, 0, sheet.width(), sheet.height()));
    }
    return painter.end();
}

bool TOVPrintout::WritePdf(const QString &fileName, const std::vector<int> &order, QString *error) const
{
    // Through a temporary file that replaces the old one only when every
    // write has reached the disk.
    bool started = true;
    QString why;
    const bool written = WriteFileAtomically(
        fileName, [&](QIODevice &file) { return RenderPdf(file, order, &started); }, &why);
    // When the PDF never started, a fixed message replaces the reason from WriteFileAtomically.
    if (!written) {
        SetError(error, started ? why : QStringLiteral("The PDF file could not be started."));
        return false;
    }
    return true;
}

// FromPage 0 means every page, and a ToPage below FromPage means up to the last page. With 5
// pages, 2..0 gives 2..5, 4..9 gives 4..5, and 7 gives 7..5, which fails as an empty range.
TPrintResult TOVPrintout::Print(QWidget *parent, QString *error, const QString &pdfFile)
{
    if (PageCount() == 0) {
        SetError(error, QStringLiteral("There is no page to print."));
        return prFailed;
    }
    TPrintRequest request;
    request.Copies = Copies;
    request.Collate = Collate;
    request.MinPage = 1;
    request.MaxPage = PageCount();
    // Only a PDF printer offers a file in the dialog.
    if (m_setup.PdfFile)
        request.OutputFile = pdfFile;
    if (!ExecutePrintDialog(m_setup, request, parent))
        return prCancelled;
    // The document keeps the dialog's copies and collation for its next Print call.
    Copies = std::max(1, request.Copies);
    Collate = request.Collate;
    const int from = std::max(1, request.FromPage > 0 ? request.FromPage : 1);
    const int to = std::min(PageCount(), request.FromPage > 0 && request.ToPage >= request.FromPage
                                             ? request.ToPage
                                             : PageCount());
    if (from > to) {
        SetError(error, QStringLiteral("There is no page to print."));
        return prFailed;
    }
    if (m_setup.PdfFile) {
        if (request.OutputFile.trimmed().isEmpty()) {
            SetError(error, QStringLiteral("No file was named for the PDF."));
            return prFailed;
        }
        return WritePdf(request.OutputFile.trimmed(), PageOrder(from, to, Copies, Collate), error) ? prPrinted
                                                                                                 : prFailed;
    }

    // The printer gets exactly the sheets of the preview, each page once;
    // the job asks for the copies.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("brivanto-print-XXXXXX.pdf")));
    bool started = true;
    // The flush puts every byte into the file before it is closed and its name is handed to the
    // print system.
    if (!file.open() || !RenderPdf(file, PageOrder(from, to, 1, true), &started) || !file.flush()) {
        SetError(error, QStringLiteral("The document for \"%1\" could not be written: %2")
                            .arg(m_setup.Name, file.errorString()));
        return prFailed;
    }
    file.close();
    TPrintJob job;
    job.Printer = m_setup.Name;
    job.File = file.fileName();
    // A job without a usable title gets the program's name.
    job.Title = Title.trimmed().isEmpty() ? QStringLiteral("Brivanto Pro") : Title.trimmed();
    job.PageSize = m_setup.PageSize;
    job.Orientation = Orientation();
    job.Copies = Copies;
    job.Collate = Collate;
    QString reason;
    if (!PrintSystem().Submit(job, &reason)) {
        SetError(error, QStringLiteral("The document could not be printed on \"%1\": %2").arg(m_setup.Name, reason));
        return prFailed;
    }
    return prPrinted;
}
