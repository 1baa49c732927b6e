#include "HttpClient.h"

#include <QSaveFile>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// A status line with its headers may not grow past this, nor a chunk's
// size line or a trailer line past kMaxLine: a server that sends no line
// end is not read into memory without end.
constexpr qsizetype kMaxHead = 64 * 1024;
constexpr qsizetype kMaxLine = 8 * 1024;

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

// The host as it goes on the wire: the ASCII form of a name, an IPv6
// address in brackets for the Host header.
QString WireHost(const QUrl &url) { return url.host(QUrl::EncodeUnicode); }

QByteArray HostHeader(const QUrl &url)
{
    QString host = WireHost(url);
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const int port = PortOf(url);
    if (port != (IsHttps(url) ? 443 : 80))
        host += QLatin1Char(':') + QString::number(port);
    return host.toLatin1();
}

// A decimal count of bytes with nothing else around it, -1 when it is not one.
qint64 ParseLength(QByteArray text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return text.toLongLong();
}

// The first line of buffer without its line end, and how much of the
// buffer it takes with it; -1 when no line end has come yet.
qsizetype LineEnd(const QByteArray &buffer, QByteArray &line)
{
    const qsizetype at = buffer.indexOf('\n');
    if (at < 0)
        return -1;
    line = buffer.left(at > 0 && buffer[at - 1] == '\r' ? at - 1 : at);
    return at + 1;
}

} // namespace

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
}

THttpClient::~THttpClient() { Drop(); }

void THttpClient::Get(const QUrl &url, const QString &bodyFile, qint64 maxBody, int deadlineMs)
{
    Drop();
    m_bodyFile = bodyFile;
    m_status = 0;
    if (!IsWebAddress(url))
        throw std::runtime_error("Not an http or https address: " + url.toDisplayString().toStdString());
    auto body = std::make_unique<QSaveFile>(bodyFile);
    // Unbuffered: every chunk reaches the file as it comes, and a write that
    // fails says why at once.
    if (!body->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw std::runtime_error("Cannot write " + bodyFile.toStdString() + ": " + body->errorString().toStdString());
    m_origin = url;
    m_maxBody = maxBody;
    m_written = 0;
    m_redirects = 0;
    m_body = std::move(body);
    Open(url);
    if (deadlineMs > 0) {
        m_deadline.SetInterval(deadlineMs);
        m_deadline.SetEnabled(true);
    }
}

void THttpClient::Open(const QUrl &url)
{
    ++m_connection;
    m_url = url;
    m_buffer.clear();
    m_stage = TStage::Head;
    m_answered = false;
    m_announced = -1;
    m_left = 0;
    if (m_timeout > 0)
        m_silence.start(m_timeout);
    QTcpSocket *socket = nullptr;
    if (IsHttps(url)) {
        // The peer's certificate is checked against the system's authorities
        // and the host name; any error ends the handshake.
        auto *tls = new QSslSocket(this);
        connect(tls, &QSslSocket::encrypted, this, &THttpClient::SendRequest);
        socket = tls;
    } else {
        socket = new QTcpSocket(this);
        connect(socket, &QTcpSocket::connected, this, &THttpClient::SendRequest);
    }
    m_socket = socket;
    connect(socket, &QTcpSocket::readyRead, this, &THttpClient::Read);
    connect(socket, &QTcpSocket::errorOccurred, this, &THttpClient::SocketError);
    connect(socket, &QTcpSocket::disconnected, this, &THttpClient::EndOfStream);
    if (auto *tls = qobject_cast<QSslSocket *>(socket))
        tls->connectToHostEncrypted(WireHost(url), quint16(PortOf(url)));
    else
        socket->connectToHost(WireHost(url), quint16(PortOf(url)));
}

void THttpClient::SendRequest()
{
    if (!m_socket)
        return;
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + HostHeader(m_url) +
                    "\r\nAccept-Encoding: identity\r\nConnection: close\r\nUser-Agent: Brivanto Pro\r\n\r\n");
}

void THttpClient::Disconnect() { Drop(); }

void THttpClient::CloseSocket()
{
    if (QTcpSocket *socket = m_socket) {
        m_socket = nullptr;
        // abort() may tell of the closing at once: cut every signal first.
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

void THttpClient::Drop()
{
    m_deadline.SetEnabled(false);
    m_silence.stop();
    CloseSocket();
    m_buffer.clear();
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

void THttpClient::Read()
{
    if (!m_socket)
        return;
    const QByteArray data = m_socket->readAll();
    if (data.isEmpty())
        return;
    if (m_timeout > 0)
        m_silence.start(m_timeout);
    m_buffer.append(data);
    Parse();
}

bool THttpClient::Parse()
{
    // Named only in a failure's reason: not worked out for every packet.
    const auto address = [this] { return m_url.toDisplayString(); };
    QByteArray line;
    for (;;) {
        switch (m_stage) {
        case TStage::Head: {
            qsizetype end = m_buffer.indexOf("\r\n\r\n");
            qsizetype skip = 4;
            const qsizetype bare = m_buffer.indexOf("\n\n");
            if (bare >= 0 && (end < 0 || bare < end)) {
                end = bare;
                skip = 2;
            }
            if (end < 0) {
                if (m_buffer.size() > kMaxHead) {
                    Fail(QStringLiteral("%1: the answer's head is longer than %2 bytes").arg(address()).arg(kMaxHead));
                    return false;
                }
                return true;
            }
            const QByteArray head = m_buffer.left(end);
            m_buffer.remove(0, end + skip);
            if (!ParseHead(head))
                return false;
            break;
        }
        case TStage::Length:
        case TStage::ChunkData: {
            const qint64 n = std::min<qint64>(m_left, m_buffer.size());
            if (n == 0)
                return true;
            if (!WriteBody(m_buffer.constData(), n))
                return false;
            m_buffer.remove(0, n);
            m_left -= n;
            if (m_left > 0)
                return true;
            if (m_stage == TStage::Length) {
                Complete();
                return false;
            }
            m_stage = TStage::ChunkEnd;
            break;
        }
        case TStage::UntilClose:
            if (!m_buffer.isEmpty() && !WriteBody(m_buffer.constData(), m_buffer.size()))
                return false;
            m_buffer.clear();
            return true;
        case TStage::ChunkSize: {
            if (const TLine taken = TakeLine(line); taken != TLine::Taken)
                return taken == TLine::NotYet;
            // Extensions after ';' carry nothing this client needs.
            const qsizetype semicolon = line.indexOf(';');
            const QByteArray digits = (semicolon >= 0 ? line.left(semicolon) : line).trimmed();
            bool ok = !digits.isEmpty() && digits.size() <= 15 &&
                      std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit((unsigned char)c); });
            const qint64 size = ok ? digits.toLongLong(&ok, 16) : 0;
            if (!ok) {
                Fail(QStringLiteral("%1: a chunk's size is not a number").arg(address()));
                return false;
            }
            if (size == 0) {
                m_stage = TStage::Trailer;
            } else {
                m_left = size;
                m_stage = TStage::ChunkData;
            }
            break;
        }
        case TStage::ChunkEnd: {
            const qsizetype used = LineEnd(m_buffer, line);
            if (used < 0 && m_buffer.size() <= 1)
                return true; // the line end may still be on its way
            if (used < 0 || !line.isEmpty()) {
                Fail(QStringLiteral("%1: a chunk is longer than it announced").arg(address()));
                return false;
            }
            m_buffer.remove(0, used);
            m_stage = TStage::ChunkSize;
            break;
        }
        case TStage::Trailer: {
            if (const TLine taken = TakeLine(line); taken != TLine::Taken)
                return taken == TLine::NotYet;
            if (line.isEmpty()) {
                Complete();
                return false;
            }
            break;
        }
        }
    }
}

THttpClient::TLine THttpClient::TakeLine(QByteArray &line)
{
    const qsizetype used = LineEnd(m_buffer, line);
    if (used >= 0) {
        m_buffer.remove(0, used);
        return TLine::Taken;
    }
    if (m_buffer.size() <= kMaxLine)
        return TLine::NotYet;
    Fail(QStringLiteral("%1: a line of the body's framing is longer than %2 bytes").arg(m_url.toDisplayString()).arg(kMaxLine));
    return TLine::Failed;
}

bool THttpClient::ParseHead(const QByteArray &head)
{
    const QString address = m_url.toDisplayString();
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // "HTTP/1.1 200 OK": the version, the status, a reason that may be empty.
    const QList<QByteArray> words = lines.value(0).split(' ');
    bool ok = words.size() >= 2 && words[0].startsWith("HTTP/1.") && words[1].size() == 3;
    const int status = ok ? words[1].toInt(&ok) : 0;
    if (!ok || status < 100) {
        Fail(QStringLiteral("%1: the answer is not HTTP").arg(address));
        return false;
    }
    m_answered = true;
    m_status = status;
    if (status < 200)
        return true; // an interim answer; the real one follows

    QByteArray length, encoding, location;
    bool twoLengths = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-length") {
            twoLengths = twoLengths || (!length.isNull() && length != value);
            length = value;
        } else if (name == "transfer-encoding") {
            encoding = encoding.isEmpty() ? value : encoding + ", " + value;
        } else if (name == "location") {
            location = value;
        }
    }

    if (status >= 300 && status <= 399 && status != 304 && !location.isEmpty()) {
        const QUrl to = m_url.resolved(QUrl::fromEncoded(location));
        if (!RedirectAllowed(m_origin, to)) {
            Fail(QStringLiteral("Refused redirect from %1 to %2").arg(m_origin.toDisplayString(), to.toDisplayString()));
            return false;
        }
        if (m_redirects >= kMaxRedirects) {
            Fail(QStringLiteral("%1: more than %2 redirects").arg(m_origin.toDisplayString()).arg(kMaxRedirects));
            return false;
        }
        ++m_redirects;
        CloseSocket();
        Open(to);
        return false;
    }
    if (status > 299) {
        Fail(QStringLiteral("%1: status %2").arg(address).arg(status));
        return false;
    }
    if (!encoding.isEmpty()) {
        // Chunked must be the last coding; any other was not asked for.
        if (encoding.toLower().replace(' ', "") != "chunked") {
            Fail(QStringLiteral("%1: the body comes in an encoding not asked for (%2)")
                     .arg(address, QString::fromLatin1(encoding)));
            return false;
        }
        m_stage = TStage::ChunkSize;
        return true;
    }
    if (!length.isNull()) {
        const qint64 announced = ParseLength(length);
        if (announced < 0 || twoLengths) {
            Fail(QStringLiteral("%1: the body's length is not one number").arg(address));
            return false;
        }
        if (announced > m_maxBody) {
            Fail(QStringLiteral("%1 announces %2 bytes, more than %3").arg(m_origin.toDisplayString()).arg(announced).arg(m_maxBody));
            return false;
        }
        m_announced = announced;
        m_left = announced;
        if (announced == 0) {
            Complete();
            return false;
        }
        m_stage = TStage::Length;
        return true;
    }
    if (status == 204) {
        Complete();
        return false;
    }
    m_stage = TStage::UntilClose;
    return true;
}

bool THttpClient::WriteBody(const char *data, qint64 size)
{
    m_written += size;
    if (m_written > m_maxBody) {
        Fail(QStringLiteral("The body of %1 is larger than %2 bytes").arg(m_origin.toDisplayString()).arg(m_maxBody));
        return false;
    }
    // A short write is tried again for the rest: the write that then fails
    // is the one that tells why (a full disk, a file-size limit).
    for (qint64 at = 0; at < size;) {
        const qint64 n = m_body->write(data + at, size - at);
        if (n <= 0) {
            Fail(QStringLiteral("Cannot write %1: %2").arg(m_bodyFile, m_body->errorString()));
            return false;
        }
        at += n;
    }
    if (OnPacketRecvd) {
        const quint64 connection = m_connection;
        OnPacketRecvd(m_written, m_announced);
        // The handler may have dropped the request or started another.
        return Connected() && connection == m_connection;
    }
    return true;
}

void THttpClient::EndOfStream()
{
    if (!m_socket)
        return;
    // What came before the close is read first; it may end the request
    // or, as a redirect, go on on another connection.
    if (m_socket->bytesAvailable() > 0) {
        const quint64 connection = m_connection;
        Read();
        if (!m_socket || connection != m_connection)
            return;
    }
    const QString address = m_url.toDisplayString();
    switch (m_stage) {
    case TStage::UntilClose:
        Complete();
        return;
    case TStage::Head:
        if (!m_answered)
            Fail(QStringLiteral("No connection to %1: the server closed the connection without an answer").arg(address),
                 true);
        else
            Fail(QStringLiteral("%1: the answer ended before its head did").arg(address));
        return;
    case TStage::Length:
        Fail(QStringLiteral("%1: %2 of %3 bytes").arg(address).arg(m_written).arg(m_announced));
        return;
    default:
        Fail(QStringLiteral("%1: the body ended before its last chunk, after %2 bytes").arg(address).arg(m_written));
        return;
    }
}

void THttpClient::SocketError()
{
    if (!m_socket)
        return;
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        EndOfStream();
        return;
    }
    const QString reason = m_socket->errorString();
    if (!m_answered)
        Fail(QStringLiteral("No connection to %1: %2").arg(m_url.toDisplayString(), reason), true);
    else
        Fail(QStringLiteral("%1: %2").arg(m_url.toDisplayString(), reason));
}

void THttpClient::Complete()
{
    // Complete: the body file is replaced now, and only now.
    m_deadline.SetEnabled(false);
    m_silence.stop();
    CloseSocket();
    m_buffer.clear();
    const bool committed = m_body->commit();
    const QString why = m_body->errorString();
    m_body.reset();
    if (!committed) {
        if (OnFailure)
            OnFailure(QStringLiteral("Cannot write %1: %2").arg(m_bodyFile, why));
        return;
    }
    if (OnSuccess)
        OnSuccess();
}
