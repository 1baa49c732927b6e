#include "HttpClient.h"

#include <QSaveFile>
#include <QSocketNotifier>

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

static_assert(CURL_ERROR_SIZE <= 256, "libcurl's error buffer is larger than the one kept");

namespace {

bool IsHttps(const QUrl &url) { return url.scheme().toLower() == QLatin1String("https"); }

bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

int PortOf(const QUrl &url) { return url.port(IsHttps(url) ? 443 : 80); }

// Where a redirect may lead: the same origin, or the same host from http to https.
bool RedirectAllowed(const QUrl &from, const QUrl &to)
{
    if (!IsWebAddress(to) || from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    if (THttpClient::SameOrigin(from, to))
        return true;
    return from.scheme().toLower() == QLatin1String("http") && IsHttps(to);
}

// libcurl is set up once for the whole program, before its first handle.
bool CurlReady()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

// Failures that mean no server answered: nothing listening, no such host,
// no proxy, a handshake or certificate that failed, a connection that
// closed or broke before a status line came.
bool IsConnectionFailure(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_PROXY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return true;
    default:
        return false;
    }
}

// The values of the final answer's header `name`, as libcurl keeps them
// (the same header sent twice gives two values).
QList<QByteArray> HeaderValues(CURL *easy, const char *name)
{
    QList<QByteArray> values;
    curl_header *header = nullptr;
    for (size_t i = 0; curl_easy_header(easy, name, i, CURLH_HEADER, -1, &header) == CURLHE_OK; ++i) {
        values << QByteArray(header->value).trimmed();
        if (i + 1 >= header->amount)
            break;
    }
    return values;
}

bool IsDecimal(const QByteArray &text)
{
    return !text.isEmpty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

struct THttpClient::TCallbacks
{
    static size_t Refuse(char *, size_t, size_t, void *) { return 0; }
    static size_t Header(char *data, size_t size, size_t count, void *client)
    {
        return static_cast<THttpClient *>(client)->HeadLine(data, size * count) ? size * count : 0;
    }
    static size_t Write(char *data, size_t size, size_t count, void *client)
    {
        return static_cast<THttpClient *>(client)->BodyData(data, size * count) ? size * count : 0;
    }
    static int Progress(void *client, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<THttpClient *>(client)->PastDeadline() ? 1 : 0;
    }
    static int Socket(CURL *, curl_socket_t socket, int what, void *client, void *)
    {
        static_cast<THttpClient *>(client)->Watch(socket, what);
        return 0;
    }
    static int Timer(CURLM *, long ms, void *client)
    {
        QTimer &timer = static_cast<THttpClient *>(client)->m_curlTimer;
        // libcurl may not be called back from here: a time-out of 0 runs
        // from the event loop too.
        if (ms < 0)
            timer.stop();
        else
            timer.start(int(std::min<long>(ms, 24L * 3600 * 1000)));
        return 0;
    }
};

bool THttpClient::SameOrigin(const QUrl &a, const QUrl &b)
{
    return IsWebAddress(a) && IsWebAddress(b) && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && PortOf(a) == PortOf(b);
}

THttpClient::THttpClient(QObject *parent) : QObject(parent)
{
    m_deadline.SetOneShot(true);
    m_deadline.OnTimer = [this] {
        if (Connected())
            Fail(QStringLiteral("%1 did not end within %2 s").arg(m_origin.toDisplayString()).arg(m_deadline.Interval() / 1000.0));
    };
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, [this] {
        if (Connected())
            Fail(QStringLiteral("%1: nothing came for %2 s").arg(m_url.toDisplayString()).arg(m_timeout / 1000.0));
    });
    m_curlTimer.setSingleShot(true);
    connect(&m_curlTimer, &QTimer::timeout, this, [this] { Drive(CURL_SOCKET_TIMEOUT, 0); });

    if (!CurlReady())
        return; // every Get says so
    NewMulti();
    // Asked for by name: the body is written as it comes, so its size is
    // the size announced.
    m_headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
}

void THttpClient::NewMulti()
{
    m_multi = curl_multi_init();
    if (!m_multi)
        return;
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &TCallbacks::Socket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &TCallbacks::Timer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
}

THttpClient::~THttpClient()
{
    Drop();
    if (m_multi) {
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, nullptr);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, nullptr);
        curl_multi_cleanup(m_multi);
    }
    curl_slist_free_all(m_headers);
    ForgetSockets();
}

void THttpClient::ForgetSockets()
{
    for (auto &[socket, watch] : m_watched)
        for (QSocketNotifier *notifier : {watch.Read, watch.Write})
            if (notifier) {
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
    m_watched.clear();
}

void THttpClient::Get(const QUrl &url, const QString &bodyFile, qint64 maxBody, int deadlineMs)
{
    Drop();
    m_bodyFile = bodyFile;
    m_status = 0;
    if (!IsWebAddress(url))
        throw std::runtime_error("Not an http or https address: " + url.toDisplayString().toStdString());
    if (!m_multi || !m_headers)
        throw std::runtime_error("libcurl could not be set up");
    auto body = std::make_unique<QSaveFile>(bodyFile);
    // Unbuffered: every piece reaches the file as it comes, and a write that
    // fails says why at once.
    if (!body->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw std::runtime_error("Cannot write " + bodyFile.toStdString() + ": " + body->errorString().toStdString());
    m_origin = url;
    m_maxBody = maxBody;
    m_written = 0;
    m_redirects = 0;
    m_body = std::move(body);
    Start(url);
    if (Connected() && deadlineMs > 0) {
        m_deadlineAt = Clock().NowMs() + deadlineMs;
        m_deadline.SetInterval(deadlineMs);
        m_deadline.SetEnabled(true);
    }
}

void THttpClient::Start(const QUrl &url)
{
    m_url = url;
    m_next.clear();
    m_reason.clear();
    m_end = TEnd::None;
    m_error[0] = '\0';
    m_answered = false;
    m_headDone = false;
    m_progress = false;
    m_announced = -1;
    CURL *easy = curl_easy_init();
    if (!easy) {
        Fail(QStringLiteral("%1: libcurl could not start a transfer").arg(url.toDisplayString()));
        return;
    }
    const QByteArray address = url.toEncoded(QUrl::RemoveFragment);
    curl_easy_setopt(easy, CURLOPT_URL, address.constData()); // libcurl keeps its own copy
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are this client's to follow, by its own rule.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Brivanto Pro");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The connection closes with the transfer: nothing stays open after
    // the request has ended.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    // A proxy's answer to CONNECT is not the server's head.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_maxBody));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_error.data());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TCallbacks::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TCallbacks::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &TCallbacks::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    if (const CURLMcode added = curl_multi_add_handle(m_multi, easy); added != CURLM_OK) {
        curl_easy_cleanup(easy);
        Fail(QStringLiteral("%1: %2").arg(url.toDisplayString(), QString::fromUtf8(curl_multi_strerror(added))));
        return;
    }
    m_easy = easy;
    if (m_timeout > 0)
        m_silence.start(m_timeout);
}

void THttpClient::Disconnect() { Drop(); }

void THttpClient::EndTransfer()
{
    CURL *easy = std::exchange(m_easy, nullptr);
    if (!easy)
        return;
    curl_off_t lookedUp = 0;
    curl_easy_getinfo(easy, CURLINFO_NAMELOOKUP_TIME_T, &lookedUp);
    if (lookedUp > 0) {
        // Closes the connection; the socket's notifiers go with it.
        curl_multi_remove_handle(m_multi, easy);
        curl_easy_cleanup(easy);
        return;
    }
    // A transfer still looking up its host (or its proxy) is removed only
    // once the lookup has ended, which may take seconds: that wait is left
    // to a thread of its own, with the multi handle, and this client goes on
    // with a new one. Nothing of the client's is touched from there.
    CURLM *multi = std::exchange(m_multi, nullptr);
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, nullptr);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, nullptr);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TCallbacks::Refuse);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TCallbacks::Refuse);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 1L);
    m_curlTimer.stop();
    ForgetSockets();
    std::thread([multi, easy] {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
    }).detach();
    NewMulti();
}

void THttpClient::Drop()
{
    ++m_request;
    m_deadline.SetEnabled(false);
    m_deadlineAt = -1;
    m_silence.stop();
    EndTransfer();
    m_progress = false;
    if (m_body) {
        m_body->cancelWriting();
        m_body.reset();
    }
}

void THttpClient::Fail(const QString &reason, bool connectionFailed)
{
    Drop();
    const auto &event = connectionFailed ? OnConnectionFailed : OnFailure;
    if (event)
        event(reason);
}

void THttpClient::Watch(qintptr socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        const auto found = m_watched.find(socket);
        if (found == m_watched.end())
            return;
        // A notifier may be the one whose signal is being told: it goes
        // once that is over.
        for (QSocketNotifier *notifier : {found->second.Read, found->second.Write})
            if (notifier) {
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        m_watched.erase(found);
        return;
    }
    TWatch &watch = m_watched[socket];
    WatchFor(watch.Read, socket, what == CURL_POLL_IN || what == CURL_POLL_INOUT, true);
    WatchFor(watch.Write, socket, what == CURL_POLL_OUT || what == CURL_POLL_INOUT, false);
}

void THttpClient::WatchFor(QSocketNotifier *&notifier, qintptr socket, bool wanted, bool read)
{
    if (!notifier) {
        if (!wanted)
            return;
        notifier = new QSocketNotifier(socket, read ? QSocketNotifier::Read : QSocketNotifier::Write, this);
        connect(notifier, &QSocketNotifier::activated, this,
                [this, socket, read] { Drive(socket, read ? CURL_CSELECT_IN : CURL_CSELECT_OUT); });
    }
    notifier->setEnabled(wanted);
}

void THttpClient::Drive(qintptr socket, int events)
{
    if (!m_multi)
        return;
    int running = 0;
    curl_multi_socket_action(m_multi, curl_socket_t(socket), events, &running);
    // libcurl has let go: what came of it is told now, so that a handler
    // may drop the request or start the next.
    if (m_progress && Connected()) {
        m_progress = false;
        const quint64 request = m_request;
        if (OnPacketRecvd)
            OnPacketRecvd(m_written, m_announced);
        if (request != m_request)
            return;
    }
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy && m_easy) {
            Finished(message->data.result);
            return;
        }
    }
}

bool THttpClient::HeadLine(const char *data, size_t size)
{
    if (m_headDone)
        return true; // the trailer of a chunked body
    if (m_end != TEnd::None)
        return false;
    m_answered = true;
    if (m_timeout > 0)
        m_silence.start(m_timeout);
    const QByteArrayView line(data, qsizetype(size));
    if (line != "\r\n" && line != "\n")
        return true;
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200)
        return true; // an interim answer; the real one follows
    m_headDone = true;
    m_status = int(status);
    const QList<QByteArray> location = HeaderValues(m_easy, "Location");
    if (status >= 300 && status <= 399 && status != 304 && !location.isEmpty() && !location[0].isEmpty()) {
        const QUrl to = m_url.resolved(QUrl::fromEncoded(location[0]));
        if (!RedirectAllowed(m_origin, to)) {
            EndFromCallback(QStringLiteral("Refused redirect from %1 to %2").arg(m_origin.toDisplayString(), to.toDisplayString()));
        } else if (m_redirects >= kMaxRedirects) {
            EndFromCallback(QStringLiteral("%1: more than %2 redirects").arg(m_origin.toDisplayString()).arg(kMaxRedirects));
        } else {
            m_end = TEnd::Redirect;
            m_next = to;
        }
        return false;
    }
    if (status > 299) {
        EndFromCallback(QStringLiteral("%1: status %2").arg(m_url.toDisplayString()).arg(status));
        return false;
    }
    // libcurl takes chunked and passes any other coding on as it came: a
    // body in a coding not asked for is not the body.
    const QByteArray coding = HeaderValues(m_easy, "Transfer-Encoding").join(", ");
    if (!coding.isEmpty() && coding.toLower() != "chunked") {
        EndFromCallback(QStringLiteral("%1: the body comes in an encoding not asked for (%2)")
                            .arg(m_url.toDisplayString(), QString::fromLatin1(coding)));
        return false;
    }
    // Two lengths, or one that is not a plain number, leave open where
    // the body ends.
    const QList<QByteArray> lengths = HeaderValues(m_easy, "Content-Length");
    if (coding.isEmpty() && !lengths.isEmpty() &&
        (!IsDecimal(lengths[0]) || std::any_of(lengths.begin(), lengths.end(), [&](const QByteArray &l) { return l != lengths[0]; }))) {
        EndFromCallback(QStringLiteral("%1: the body's length is not one number").arg(m_url.toDisplayString()));
        return false;
    }
    curl_off_t announced = -1;
    curl_easy_getinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    m_announced = announced;
    if (announced > m_maxBody) {
        EndFromCallback(QStringLiteral("%1 announces %2 bytes, more than %3").arg(m_origin.toDisplayString()).arg(announced).arg(m_maxBody));
        return false;
    }
    return true;
}

bool THttpClient::BodyData(const char *data, size_t size)
{
    if (m_end != TEnd::None || !m_body)
        return false;
    if (m_timeout > 0)
        m_silence.start(m_timeout);
    if (size == 0)
        return true;
    m_written += qint64(size);
    if (m_written > m_maxBody) {
        EndFromCallback(QStringLiteral("The body of %1 is larger than %2 bytes").arg(m_origin.toDisplayString()).arg(m_maxBody));
        return false;
    }
    // A short write is tried again for the rest: the write that then fails
    // is the one that tells why (a full disk, a file-size limit).
    for (qint64 at = 0; at < qint64(size);) {
        const qint64 n = m_body->write(data + at, qint64(size) - at);
        if (n <= 0) {
            EndFromCallback(QStringLiteral("Cannot write %1: %2").arg(m_bodyFile, m_body->errorString()));
            return false;
        }
        at += n;
    }
    m_progress = true;
    return true;
}

bool THttpClient::PastDeadline()
{
    if (m_end != TEnd::None)
        return true;
    if (m_deadlineAt < 0 || Clock().NowMs() < m_deadlineAt)
        return false;
    EndFromCallback(QStringLiteral("%1 did not end within %2 s").arg(m_origin.toDisplayString()).arg(m_deadline.Interval() / 1000.0));
    return true;
}

void THttpClient::EndFromCallback(const QString &reason)
{
    m_end = TEnd::Failure;
    m_reason = reason;
}

void THttpClient::Finished(int result)
{
    const auto code = CURLcode(result);
    const QList<QByteArray> lengths = HeaderValues(m_easy, "Content-Length");
    const QString words = QString::fromUtf8(m_error[0] ? m_error.data() : curl_easy_strerror(code)).trimmed();
    EndTransfer();
    switch (m_end) {
    case TEnd::Redirect:
        ++m_redirects;
        Start(QUrl(m_next)); // a copy: Start clears m_next
        return;
    case TEnd::Failure:
        Fail(m_reason);
        return;
    case TEnd::None:
        break;
    }
    if (code == CURLE_OK && m_headDone) {
        Complete();
        return;
    }
    const QString address = m_url.toDisplayString();
    if (code == CURLE_OK)
        Fail(QStringLiteral("%1: the answer ended before its head did").arg(address));
    else if (code == CURLE_FILESIZE_EXCEEDED)
        Fail(QStringLiteral("%1 announces %2 bytes, more than %3")
                 .arg(m_origin.toDisplayString(), QString::fromLatin1(lengths.value(0, "more")))
                 .arg(m_maxBody));
    else if (!m_answered && IsConnectionFailure(code))
        Fail(QStringLiteral("No connection to %1: %2").arg(address, words), true);
    else
        Fail(QStringLiteral("%1: %2").arg(address, words));
}

void THttpClient::Complete()
{
    // Complete: the body file is replaced now, and only now.
    m_deadline.SetEnabled(false);
    m_deadlineAt = -1;
    m_silence.stop();
    const bool committed = m_body->commit();
    const QString why = m_body->errorString();
    m_body.reset();
    ++m_request;
    if (!committed) {
        if (OnFailure)
            OnFailure(QStringLiteral("Cannot write %1: %2").arg(m_bodyFile, why));
        return;
    }
    if (OnSuccess)
        OnSuccess();
}
