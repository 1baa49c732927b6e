// The system's printers through CUPS. Every request goes over a connection
// of its own with a time limit, so a print server that accepts and never
// answers (a network whose print server is down) costs a few seconds, never
// the program.

#include "Printer.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

// How long a job may stall while it is handed over.
constexpr int SubmitTimeoutMs = 15000;

// A connection to the print server with a time limit.
//
// A question (the printers, their defaults) ends by one deadline: every wait
// for the server is cut into short steps, and once the deadline has passed
// the next step gives up, so a server that never answers costs the time
// given and a step for each request after that. A job being handed over
// may take as long as it needs while it moves, but gives up when the server
// stops taking it for as long as the limit.
class TConnection
{
public:
    enum TLimit { WholeQuestion, Stall };

    TConnection(int timeoutMs, TLimit limit) : m_deadline(timeoutMs)
    {
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr);
        if (!m_http)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
        else if (limit == WholeQuestion)
            httpSetTimeout(m_http, 0.25, KeepWaiting, &m_deadline);
        else
            httpSetTimeout(m_http, timeoutMs / 1000.0, GiveUp, nullptr);
    }
    ~TConnection()
    {
        if (m_http)
            httpClose(m_http);
    }
    TConnection(const TConnection &) = delete;
    TConnection &operator=(const TConnection &) = delete;

    http_t *Http() const { return m_http; }
    QString Error() const { return m_error; }

private:
    // Called each time a wait runs out: 1 waits on, 0 gives up.
    static int KeepWaiting(http_t *, void *deadline)
    {
        return static_cast<QDeadlineTimer *>(deadline)->hasExpired() ? 0 : 1;
    }
    static int GiveUp(http_t *, void *) { return 0; }

    QDeadlineTimer m_deadline;
    http_t *m_http = nullptr;
    QString m_error;
};

// The sheet of a CUPS size; invalid for a size of no extent.
QPageSize PaperOf(const cups_size_t &size)
{
    if (size.width <= 0 || size.length <= 0)
        return QPageSize();
    // A standard size within a fraction of a millimetre is that size.
    return QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}

QPageSize PageSizeOf(const cups_size_t &size)
{
    const QPageSize page = PaperOf(size);
    return page.isValid() ? page : QPageSize(QPageSize::A4);
}

// CUPS gives a paper's margins from the edges of the upright sheet, in
// hundredths of a millimetre, as the queue states them (the ImageableArea of
// a PPD's page size, or the printer's media database).
TMargins MarginsOf(const cups_size_t &size) { return {size.left, size.top, size.right, size.bottom}; }

// Every paper the queue lists, with the margins CUPS prints it with: one
// paper may be listed more than once (a borderless or a two-sided variant),
// and CUPS's own choice for a job on that paper is the one that counts.
std::vector<TPaperMargins> ListedPapers(http_t *http, cups_dest_t *dest, cups_dinfo_t *info)
{
    std::vector<TPaperMargins> papers;
    const int count = cupsGetDestMediaCount(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
    std::set<std::pair<int, int>> seen; // width and length of each paper taken
    for (int i = 0; i < count; ++i) {
        cups_size_t listed;
        if (!cupsGetDestMediaByIndex(http, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &listed))
            continue;
        if (!seen.insert({listed.width, listed.length}).second)
            continue;
        cups_size_t chosen = listed;
        if (!cupsGetDestMediaBySize(http, dest, info, listed.width, listed.length, CUPS_MEDIA_FLAGS_DEFAULT, &chosen))
            chosen = listed;
        const QPageSize paper = PaperOf(chosen);
        if (paper.isValid())
            papers.push_back({paper, MarginsOf(chosen)});
    }
    return papers;
}

// The media name of a sheet: its PWG name, which every CUPS queue knows.
QByteArray MediaName(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    if (pwg_media_t *pwg = pwgMediaForSize(int(std::lround(mm.width() * 100)), int(std::lround(mm.height() * 100))))
        if (pwg->pwg)
            return QByteArray(pwg->pwg);
    return size.key().toUtf8();
}

std::optional<TPrinterOrientation> StatedOrientation(const cups_dest_t &dest)
{
    // 3 portrait, 4 landscape, 5 reverse landscape, 6 reverse portrait.
    if (const char *value = cupsGetOption("orientation-requested", dest.num_options, dest.options)) {
        const int code = std::atoi(value);
        if (code == 4 || code == 5)
            return poLandscape;
        if (code == 3 || code == 6)
            return poPortrait;
    }
    if (const char *value = cupsGetOption("landscape", dest.num_options, dest.options))
        return std::strcmp(value, "false") && std::strcmp(value, "no") && std::strcmp(value, "off") ? poLandscape
                                                                                                   : poPortrait;
    return std::nullopt;
}

class TCupsPrintSystem : public TPrintSystem
{
public:
    std::vector<TQueue> Queues(int timeoutMs) override
    {
        std::vector<TQueue> queues;
        const TConnection connection(timeoutMs, TConnection::WholeQuestion);
        if (!connection.Http())
            return queues;
        cups_dest_t *dests = nullptr;
        const int count = cupsGetDests2(connection.Http(), &dests);
        for (int i = 0; i < count; ++i) {
            // An instance is a set of options of its printer, not a printer.
            if (dests[i].instance)
                continue;
            queues.push_back({QString::fromUtf8(dests[i].name), dests[i].is_default != 0});
        }
        cupsFreeDests(count, dests);
        return queues;
    }

    TPrinterDefaults Defaults(const QString &printer, int timeoutMs) override
    {
        TPrinterDefaults defaults;
        const TConnection connection(timeoutMs, TConnection::WholeQuestion);
        if (!connection.Http())
            return defaults;
        http_t *http = connection.Http();
        cups_dest_t *dest = cupsGetNamedDest(http, printer.toUtf8().constData(), nullptr);
        if (!dest)
            return defaults;
        defaults.Orientation = StatedOrientation(*dest);
        if (cups_dinfo_t *info = cupsCopyDestInfo(http, dest)) {
            cups_size_t size;
            if (cupsGetDestMediaDefault(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
                defaults.PageSize = PageSizeOf(size);
                defaults.MinMargins = MarginsOf(size);
            }
            // The media database comes with the destination's information:
            // listing it asks the server nothing more.
            defaults.Papers = ListedPapers(http, dest, info);
            if (ipp_attribute_t *resolution = cupsFindDestDefault(http, dest, info, "printer-resolution")) {
                ipp_res_t units = IPP_RES_PER_INCH;
                int y = 0;
                int x = ippGetResolution(resolution, 0, &y, &units);
                if (units == IPP_RES_PER_CM)
                    x = int(std::lround(x * 2.54));
                if (x >= 72 && x <= 9600)
                    defaults.Dpi = x;
            }
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, dest);
        return defaults;
    }

    bool Submit(const TPrintJob &job, QString *reason) override
    {
        const TConnection connection(SubmitTimeoutMs, TConnection::Stall);
        if (!connection.Http()) {
            *reason = QStringLiteral("The print server could not be reached (%1).").arg(connection.Error());
            return false;
        }
        cups_option_t *options = nullptr;
        int count = 0;
        count = cupsAddOption("media", MediaName(job.PageSize).constData(), count, &options);
        // Always named: a printer whose own default is landscape would
        // otherwise turn a portrait document.
        count = cupsAddOption("orientation-requested", job.Orientation == poLandscape ? "4" : "3", count, &options);
        const int copies = std::max(1, job.Copies);
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
        if (copies > 1)
            count = cupsAddOption("multiple-document-handling",
                                  job.Collate ? "separate-documents-collated-copies"
                                              : "separate-documents-uncollated-copies",
                                  count, &options);
        const int id = cupsPrintFile2(connection.Http(), job.Printer.toUtf8().constData(),
                                      QFile::encodeName(job.File).constData(), job.Title.toUtf8().constData(), count,
                                      options);
        cupsFreeOptions(count, options);
        if (id > 0)
            return true;
        *reason = QString::fromUtf8(cupsLastErrorString());
        if (reason->isEmpty())
            *reason = QStringLiteral("The print server did not take the job.");
        return false;
    }
};

} // namespace

std::unique_ptr<TPrintSystem> MakeCupsPrintSystem() { return std::make_unique<TCupsPrintSystem>(); }
