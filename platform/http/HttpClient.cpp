#include "HttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <stdexcept>

namespace {

bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

int PortOf(const QUrl &url) { return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80); }

// Where a redirect may lead: the same origin, or the same host from http to https.
bool RedirectAllowed(const QUrl &from, const QUrl &to)
{
    if (!IsWebAddress(to) || from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    if (THttpClient::SameOrigin(from, to))
        return true;
    return from.scheme().toLower() == QLatin1String("http") && to.scheme().toLower() == QLatin1String("https");
}

} // namespace

bool THttpClient::SameOrigin(const QUrl &a, const QUrl &b)
{
    return IsWebAddress(a) && IsWebAddress(b) && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && PortOf(a) == PortOf(b);
}

THttpClient::THttpClient(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_deadline.SetOneShot(true);
    m_deadline.OnTimer = [this] {
        if (m_reply)
            Fail(QStringLiteral("%1 did not end within %2 s").arg(m_origin.toDisplayString()).arg(m_deadline.Interval() / 1000.0));
    };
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

    QNetworkRequest request(url);
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_timeout);
    m_origin = url;
    m_maxBody = maxBody;
    m_written = 0;
    m_body = std::move(body);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &THttpClient::ReadBody);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &THttpClient::Progress);
    connect(m_reply, &QNetworkReply::redirected, this, &THttpClient::Redirected);
    connect(m_reply, &QNetworkReply::finished, this, &THttpClient::Finished);
    if (deadlineMs > 0) {
        m_deadline.SetInterval(deadlineMs);
        m_deadline.SetEnabled(true);
    }
}

void THttpClient::Disconnect() { Drop(); }

void THttpClient::Drop()
{
    m_deadline.SetEnabled(false);
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        // abort() tells finished at once: cut every signal first.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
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

void THttpClient::ReadBody()
{
    if (!m_reply || !m_body || !m_reply->isOpen())
        return;
    const QByteArray chunk = m_reply->readAll();
    m_written += chunk.size();
    if (m_written > m_maxBody) {
        Fail(QStringLiteral("The body of %1 is larger than %2 bytes").arg(m_origin.toDisplayString()).arg(m_maxBody));
        return;
    }
    // A short write is tried again for the rest: the write that then fails
    // is the one that tells why (a full disk, a file-size limit).
    for (qint64 at = 0; at < chunk.size();) {
        const qint64 n = m_body->write(chunk.constData() + at, chunk.size() - at);
        if (n <= 0) {
            Fail(QStringLiteral("Cannot write %1: %2").arg(m_bodyFile, m_body->errorString()));
            return;
        }
        at += n;
    }
}

void THttpClient::Progress(qint64 received, qint64 total)
{
    if (!m_reply)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 announced = length.isValid() ? length.toLongLong() : -1;
    if (announced > m_maxBody) {
        Fail(QStringLiteral("%1 announces %2 bytes, more than %3").arg(m_origin.toDisplayString()).arg(announced).arg(m_maxBody));
        return;
    }
    if (OnPacketRecvd)
        OnPacketRecvd(received, announced >= 0 ? announced : total);
}

void THttpClient::Redirected(const QUrl &target)
{
    if (!m_reply)
        return;
    const QUrl to = m_reply->url().resolved(target);
    if (!RedirectAllowed(m_origin, to)) {
        Fail(QStringLiteral("Refused redirect from %1 to %2").arg(m_origin.toDisplayString(), to.toDisplayString()));
        return;
    }
    emit m_reply->redirectAllowed();
}

void THttpClient::Finished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    ReadBody();
    if (!m_reply)
        return; // the last bytes broke the cap or could not be written
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_status = status;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const QString address = m_origin.toDisplayString();
    if (error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError ||
        (error != QNetworkReply::NoError && status == 0 && m_written == 0 &&
         error != QNetworkReply::OperationCanceledError && error != QNetworkReply::TimeoutError)) {
        Fail(QStringLiteral("No connection to %1: %2").arg(address, reply->errorString()), true);
        return;
    }
    if (error != QNetworkReply::NoError) {
        Fail(QStringLiteral("%1: %2").arg(address, reply->errorString()));
        return;
    }
    if (status < 200 || status > 299) {
        Fail(QStringLiteral("%1: status %2").arg(address).arg(status));
        return;
    }
    if (length.isValid() && length.toLongLong() != m_written) {
        Fail(QStringLiteral("%1: %2 of %3 bytes").arg(address).arg(m_written).arg(length.toLongLong()));
        return;
    }
    // Complete: the body file is replaced now, and only now.
    m_deadline.SetEnabled(false);
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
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
