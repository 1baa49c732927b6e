#pragma once
// A small HTTP/1.1 client that fetches one address at a time into a named
// file, with progress, success and failure events on the thread that made
// it. It speaks the protocol itself over a TCP (or TLS) socket, so that it
// knows for certain where a body ends: a chunked body whose closing chunk
// never came, or a body shorter than its announced length, is a cut body,
// whatever moment the server closed the connection at.
//
// The body is streamed into a temporary file beside the body file and
// renamed over it only when the whole body has arrived with a 2xx status:
// a failed, cut or refused transfer leaves the old body file untouched.
// Every event is told once per request; a request dropped by Disconnect or
// replaced by the next Get tells nothing more.
//
// Redirects are followed at most 5 times and only to the same scheme, host
// and port, or from http to https on the same host. The body may not grow
// beyond the cap given with Get (announced or streamed); beyond is a
// failure. Encodings are refused (Accept-Encoding: identity), so the size
// announced is the size written. A body without announced size and not
// chunked is complete when the server closes the connection.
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

#include <functional>
#include <memory>

class QSaveFile;
class QTcpSocket;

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
    // No connection could be made (nothing listening, unknown host).
    std::function<void(const QString &reason)> OnConnectionFailed;

private:
    // Where the reading of the answer stands.
    enum class TStage
    {
        Head,       // the status line and the headers
        Length,     // a body of announced length
        UntilClose, // a body that ends when the connection does
        ChunkSize,  // the size line of the next chunk
        ChunkData,  // the bytes of a chunk
        ChunkEnd,   // the line end after a chunk's bytes
        Trailer,    // the trailer lines after the last chunk
    };

    void Open(const QUrl &url);
    void SendRequest();
    void Read();
    // Reads what the buffer holds; false once the request has ended.
    bool Parse();
    bool ParseHead(const QByteArray &head);
    enum class TLine
    {
        Taken,
        NotYet,
        Failed, // longer than a framing line may be; the request has ended
    };
    // Takes a chunk's size line or a trailer line, without its line end,
    // off the front of the buffer.
    TLine TakeLine(QByteArray &line);
    bool WriteBody(const char *data, qint64 size);
    void EndOfStream();
    void SocketError();
    void Complete();
    // Ends the request under way without a word.
    void Drop();
    void CloseSocket();
    void Fail(const QString &reason, bool connectionFailed = false);

    QTcpSocket *m_socket = nullptr;
    std::unique_ptr<QSaveFile> m_body;
    TTimer m_deadline;
    QTimer m_silence;
    QUrl m_origin;
    QUrl m_url;
    QString m_bodyFile;
    QByteArray m_buffer;
    TStage m_stage = TStage::Head;
    bool m_answered = false; // a status line has come on this connection
    quint64 m_connection = 0; // counts the connections opened, to tell them apart
    int m_redirects = 0;
    qint64 m_maxBody = kDefaultMaxBody;
    qint64 m_written = 0;
    qint64 m_announced = -1;
    qint64 m_left = 0; // bytes still due of the body or of the chunk
    int m_status = 0;
    int m_timeout = 30000;
};
