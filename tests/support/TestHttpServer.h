#pragma once
// An HTTP server for tests, on 127.0.0.1 and a port the system picks, served
// by the test's own thread (responses go out while the test spins the event
// loop). Each path has a scripted response; every request is logged.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

struct TScriptedResponse
{
    int Status = 200;
    QByteArray Body;
    QList<std::pair<QByteArray, QByteArray>> Headers;
    // Content-Length is sent unless the body goes chunked or unannounced.
    bool Chunked = false;
    bool AnnounceLength = true;
    // A length to announce in place of the body's own (-1: the body's).
    qint64 AnnouncedLength = -1;
    // Closes the connection after this many body bytes (-1: whole body).
    qint64 CutAfter = -1;
    // Sends the head and CutAfter bytes (or none), then nothing more and
    // keeps the connection open.
    bool Stall = false;
    // Sends the head at once, then one body byte every TrickleMs (real
    // time), then closes; 0 sends the body at once.
    int TrickleMs = 0;
    // A redirect (status 302 unless another 3xx is set) to this address.
    QString RedirectTo;
    // When set, these bytes are the whole answer, sent as they are before
    // the connection is closed.
    QByteArray Raw;

    static TScriptedResponse Ok(const QByteArray &body)
    {
        TScriptedResponse r;
        r.Body = body;
        return r;
    }
    static TScriptedResponse Bytes(const QByteArray &raw)
    {
        TScriptedResponse r;
        r.Raw = raw;
        return r;
    }
    static TScriptedResponse NotFound()
    {
        TScriptedResponse r;
        r.Status = 404;
        r.Body = "<html>Not found</html>";
        return r;
    }
    static TScriptedResponse Redirect(const QString &to)
    {
        TScriptedResponse r;
        r.Status = 302;
        r.RedirectTo = to;
        return r;
    }
};

class TTestHttpServer
{
public:
    TTestHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                Serve(socket);
        });
    }
    ~TTestHttpServer()
    {
        for (const QPointer<QTcpSocket> &socket : m_sockets)
            if (socket)
                socket->abort();
    }

    bool Listening() const { return m_server.isListening(); }
    quint16 Port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>" followed by path.
    QString Url(const QString &path = QString()) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(Port()) + path;
    }

    void Script(const QString &path, const TScriptedResponse &response) { m_responses[path] = response; }
    void Forget(const QString &path) { m_responses.remove(path); }
    // Paths requested, in order.
    const QStringList &Requests() const { return m_requests; }
    // The raw head (request line and headers) of every request.
    const QList<QByteArray> &Heads() const { return m_heads; }
    // Connections accepted and not yet closed by either side.
    int OpenConnections() const
    {
        int open = 0;
        for (const QPointer<QTcpSocket> &socket : m_sockets)
            open += socket && socket->state() == QAbstractSocket::ConnectedState;
        return open;
    }
    void ClearLog()
    {
        m_requests.clear();
        m_heads.clear();
    }

private:
    void Serve(QTcpSocket *socket)
    {
        m_sockets << socket;
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            buffer->clear();
            const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
            const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
            m_requests << path;
            m_heads << head;
            Respond(socket, m_responses.value(path, TScriptedResponse::NotFound()));
        });
    }

    static QByteArray Reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
        }
    }

    static void Respond(QTcpSocket *socket, const TScriptedResponse &r)
    {
        if (!r.Raw.isEmpty()) {
            socket->write(r.Raw);
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        const int status = !r.RedirectTo.isEmpty() && (r.Status < 300 || r.Status > 399) ? 302 : r.Status;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + Reason(status) + "\r\n";
        head += "Connection: close\r\n";
        if (!r.RedirectTo.isEmpty())
            head += "Location: " + r.RedirectTo.toLatin1() + "\r\n";
        if (r.Chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (r.AnnounceLength)
            head += "Content-Length: " +
                    QByteArray::number(r.AnnouncedLength >= 0 ? r.AnnouncedLength : r.Body.size()) + "\r\n";
        for (const auto &[name, value] : r.Headers)
            head += name + ": " + value + "\r\n";
        head += "\r\n";

        QByteArray body = r.Body;
        if (r.CutAfter >= 0)
            body = body.left(r.CutAfter);
        else if (r.Stall)
            body.clear();
        if (r.Chunked) {
            QByteArray chunked;
            for (qsizetype at = 0; at < body.size(); at += 1000) {
                const QByteArray piece = body.mid(at, 1000);
                chunked += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
            }
            if (r.CutAfter < 0 && !r.Stall)
                chunked += "0\r\n\r\n";
            body = chunked;
        }
        if (r.TrickleMs > 0) {
            socket->write(head);
            auto *timer = new QTimer(socket);
            auto rest = std::make_shared<QByteArray>(body);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, rest] {
                if (rest->isEmpty()) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(rest->left(1));
                rest->remove(0, 1);
            });
            timer->start(r.TrickleMs);
            return;
        }
        socket->write(head + body);
        if (r.Stall)
            return;
        socket->flush();
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QString, TScriptedResponse> m_responses;
    QStringList m_requests;
    QList<QByteArray> m_heads;
    QList<QPointer<QTcpSocket>> m_sockets;
};
