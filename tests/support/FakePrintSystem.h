#pragma once
// Printing in tests. A print service with queues of the defaults a test
// gives them, a count of how often it was asked, and every job kept with a
// copy of its document, or refused with a reason (installed for the life of
// a scope with TFakePrintSystemScope); what poppler reads back from a PDF;
// and a print server that never answers, for CUPS itself.

#include "Printer.h"

#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

struct TFakeQueue
{
    QString Name;
    bool Default = false;
    TPrinterDefaults Defaults;
    // A reason makes the queue refuse every job with it.
    QString Refusal;
};

struct TFakeJob
{
    TPrintJob Job;
    QString Document; // the copy kept of the job's PDF file
};

class TFakePrintSystem : public TPrintSystem
{
public:
    std::vector<TFakeQueue> QueueList;
    int QueueRequests = 0;
    int DefaultsRequests = 0;
    std::vector<TFakeJob> Jobs;

    std::vector<TQueue> Queues(int) override
    {
        ++QueueRequests;
        std::vector<TQueue> queues;
        for (const TFakeQueue &q : QueueList)
            queues.push_back({q.Name, q.Default});
        return queues;
    }

    TPrinterDefaults Defaults(const QString &printer, int) override
    {
        ++DefaultsRequests;
        for (const TFakeQueue &q : QueueList)
            if (q.Name == printer)
                return q.Defaults;
        return {};
    }

    bool Submit(const TPrintJob &job, QString *reason) override
    {
        for (const TFakeQueue &q : QueueList) {
            if (q.Name != job.Printer)
                continue;
            if (!q.Refusal.isEmpty()) {
                *reason = q.Refusal;
                return false;
            }
            const QString copy = m_folder.filePath(QStringLiteral("job-%1.pdf").arg(Jobs.size() + 1));
            QFile::copy(job.File, copy);
            Jobs.push_back({job, copy});
            return true;
        }
        *reason = QStringLiteral("The printer or class does not exist.");
        return false;
    }

private:
    QTemporaryDir m_folder;
};

// Puts a fake print service in place (and forgets the printer made from the
// one before) for the life of the scope.
class TFakePrintSystemScope
{
public:
    TFakePrintSystemScope()
    {
        auto fake = std::make_unique<TFakePrintSystem>();
        System = fake.get();
        SetPrintSystem(std::move(fake));
        SetPrinter(nullptr);
    }
    ~TFakePrintSystemScope()
    {
        SetPrinter(nullptr);
        SetPrintSystem(nullptr);
    }
    TFakePrintSystemScope(const TFakePrintSystemScope &) = delete;
    TFakePrintSystemScope &operator=(const TFakePrintSystemScope &) = delete;

    TFakePrintSystem *System;
};

// What poppler reads back from a PDF: the size of its pages in points and
// the box of every word (the first one kept of words that repeat).
struct TPdfWord
{
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    double Width() const { return XMax - XMin; }
    double Height() const { return YMax - YMin; }
};

struct TPdfReadBack
{
    int Pages = 0;
    double PageWidth = 0;  // points, as the page is shown
    double PageHeight = 0;
    int Rotation = 0;
    std::map<QString, TPdfWord> Words;
};

inline QString RunPoppler(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline TPdfReadBack ReadPdf(const QString &file)
{
    TPdfReadBack pdf;
    const QString info = RunPoppler(QStringLiteral("pdfinfo"), {file});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    if (pages.hasMatch())
        pdf.Pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (size.hasMatch()) {
        pdf.PageWidth = size.captured(1).toDouble();
        pdf.PageHeight = size.captured(2).toDouble();
    }
    const auto rotation = QRegularExpression(QStringLiteral("Page rot:\\s+(\\d+)")).match(info);
    if (rotation.hasMatch())
        pdf.Rotation = rotation.captured(1).toInt();
    const QString boxes = RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"(-?[\\d.]+)\" yMin=\"(-?[\\d.]+)\" xMax=\"(-?[\\d.]+)\" yMax=\"(-?[\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        pdf.Words.emplace(m.captured(5), TPdfWord{m.captured(1).toDouble(), m.captured(2).toDouble(),
                                                  m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pdf;
}

// A print server that takes connections and never answers them, as on a
// network whose print server has hung. CUPS is pointed at it (CUPS_SERVER)
// for the life of the object; a test program using it links CUPS.
class THungPrintServer
{
public:
    THungPrintServer()
    {
        Path = m_folder.filePath("cups.sock");
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(Path).constData(), sizeof(address.sun_path) - 1);
        // Connections wait in the backlog: accepted by the system, never
        // answered by anyone.
        Listening = m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
                    listen(m_fd, 16) == 0;
        m_oldServer = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", QFile::encodeName(Path));
        cupsSetServer(nullptr); // read CUPS_SERVER again
    }
    ~THungPrintServer()
    {
        if (m_oldServer.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", m_oldServer);
        cupsSetServer(nullptr);
        if (m_fd >= 0)
            close(m_fd);
    }
    THungPrintServer(const THungPrintServer &) = delete;
    THungPrintServer &operator=(const THungPrintServer &) = delete;

    QString Path;
    bool Listening = false;

private:
    QTemporaryDir m_folder;
    QByteArray m_oldServer;
    int m_fd = -1;
};

