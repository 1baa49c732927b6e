#pragma once
// A small HTTP client that fetches one address at a time into a named file,
// with progress, success and failure events on the thread that made it.
// libcurl speaks the protocol; its multi interface is driven by this
// thread's event loop (a socket notifier per socket libcurl watches and a
// timer for its time-outs), so a transfer never blocks the window and
// Disconnect ends it at once. libcurl knows where a body ends: a chunked
// body whose closing chunk never came, or a body shorter than its announced
// length, is a cut body, whatever moment the server closed the connection at.
//
// The body is streamed into a temporary file beside the body file and
// renamed over it only when the whole body has arrived with a 2xx status:
// a failed, cut or refused transfer leaves the old body file untouched.
// Every event is told once per request, never from inside libcurl; a
// request dropped by Disconnect or replaced by the next Get tells nothing
// more.
//
// Redirects are followed at most 5 times and only to the same scheme, host
// and port, or from http to https on the same host. The body may not grow
// beyond the cap given with Get (announced or streamed); beyond is a
// failure. Encodings are refused (Accept-Encoding: identity), so the size
// announced is the size written. The proxy settings of the environment
// (http_proxy, https_proxy, no_proxy) are honoured as libcurl honours them;
// a server's certificate is checked against the system's authorities.
//
// Besides the time-out on silence a request may be given a deadline for
// the whole transfer, on the program's clock: a server that sends a byte
// now and then cannot keep it open for longer.

#include "Clock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QSaveFile;
class QSocketNotifier;

// libcurl's own handle types, without its header.
typedef void CURL;
typedef void CURLM;
struct curl_slist;

class THttpClient : public QObject
{
public:
    static constexpr qint64 kDefaultMaxBody = 512ll * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;

    explicit THttpClient(QObject *parent = nullptr);
    ~THttpClient() override;

    // Starts a GET of url into bodyFile, dropping a request still under
    // way; a deadlineMs above 0 fails it when it has not ended that many
    // milliseconds later. Throws std::runtime_error when it cannot start:
    // an address that is not http or https with a host, or a body file
    // that cannot be written.
    void Get(const QUrl &url, const QString &bodyFile, qint64 maxBody = kDefaultMaxBody, int deadlineMs = 0);
    // Whether two http or https addresses have the same scheme, host and
    // port (a missing port is the scheme's own).
    static bool SameOrigin(const QUrl &a, const QUrl &b);
    // Drops the request under way, if any; no event follows for it.
    void Disconnect();
    // A request is under way.
    bool Connected() const { return m_body != nullptr; }
    // The body file of the last Get (also while its events are told).
    QString BodyFile() const { return m_bodyFile; }
    // The HTTP status of the last Get's answer; 0 until one has come.
    int Status() const { return m_status; }

    // Milliseconds without data after which a transfer fails (30000).
    int TransferTimeout() const { return m_timeout; }
    void setTransferTimeout(int ms) { m_timeout = ms; }

    // Body bytes received so far and announced (-1 when not announced).
    std::function<void(qint64 received, qint64 announced)> OnPacketRecvd;
    // The whole body is in the body file.
    std::function<void()> OnSuccess;
    // The request failed after the connection was made (status, cut body,
    // cap, refused redirect, time-out, deadline); the reason for the log.
    std::function<void(const QString &reason)> OnFailure;
    // No connection could be made (nothing listening, unknown host, a
    // certificate that does not check out).
    std::function<void(const QString &reason)> OnConnectionFailed;

private:
    // How a transfer was ended from one of libcurl's callbacks, told once
    // libcurl has let go of it.
    enum class TEnd
    {
        None,
        Redirect, // to m_next
        Failure,  // m_reason
    };
    struct TWatch
    {
        QSocketNotifier *Read = nullptr;
        QSocketNotifier *Write = nullptr;
    };

    // Starts one transfer: the first of a request or the next after a redirect.
    void Start(const QUrl &url);
    // Lets libcurl act on a socket (or on its time-out), then tells what came of it.
    void Drive(qintptr socket, int events);
    void Finished(int code);
    // Ends the transfer under way in libcurl, if any, without a word.
    void EndTransfer();
    // Ends the request under way without a word.
    void Drop();
    void Fail(const QString &reason, bool connectionFailed = false);
    void Complete();
    void NewMulti();
    void ForgetSockets();
    void Watch(qintptr socket, int what);
    void WatchFor(QSocketNotifier *&notifier, qintptr socket, bool wanted, bool read);

    // What the callbacks of the transfer under way do.
    bool HeadLine(const char *data, size_t size);
    bool BodyData(const char *data, size_t size);
    bool PastDeadline();
    void EndFromCallback(const QString &reason);

    // libcurl's callbacks, with its own types.
    struct TCallbacks;
    friend struct TCallbacks;

    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
    curl_slist *m_headers = nullptr;
    std::map<qintptr, TWatch> m_watched;
    QTimer m_curlTimer; // libcurl's own time-outs
    std::unique_ptr<QSaveFile> m_body;
    TTimer m_deadline;
    qint64 m_deadlineAt = -1; // on the program's clock; -1: none
    QTimer m_silence;
    QUrl m_origin;
    QUrl m_url;
    QUrl m_next;
    QString m_bodyFile;
    QString m_reason;
    TEnd m_end = TEnd::None;
    std::array<char, 256> m_error{}; // libcurl's words for the last failure
    quint64 m_request = 0; // counts the requests ended, to tell them apart
    bool m_answered = false; // a status line has come in this transfer
    bool m_headDone = false; // the final answer's head is in
    bool m_progress = false; // body bytes came that were not told yet
    int m_redirects = 0;
    qint64 m_maxBody = kDefaultMaxBody;
    qint64 m_written = 0;
    qint64 m_announced = -1;
    int m_status = 0;
    int m_timeout = 30000;
};
