#include "Clock.h"
#include "HttpClient.h"
#include "TestHttpServer.h"
#include "SystemErrorText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// What one request told, in order.
struct TEvents
{
    QStringList Told; // "success", "failure", "connection"
    std::vector<std::pair<qint64, qint64>> Packets;
};

void Hook(THttpClient &client, TEvents &events)
{
    client.OnSuccess = [&] { events.Told << "success"; };
    client.OnFailure = [&](const QString &) { events.Told << "failure"; };
    client.OnConnectionFailed = [&](const QString &) { events.Told << "connection"; };
    client.OnPacketRecvd = [&](qint64 received, qint64 announced) { events.Packets.emplace_back(received, announced); };
}

// Spins the event loop until the client is idle (and a little longer, so
// that a late event would be seen), at most a few seconds.
void Settle(THttpClient &client, int extraMs = 50)
{
    QDeadlineTimer deadline(15000);
    while (client.Connected() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(extraMs);
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct TCase
{
    const char *Name;
    TScriptedResponse Response;
    QString Told;        // the single event expected
    bool Replaced;       // the body file holds the body afterwards
    qint64 Cap = THttpClient::kDefaultMaxBody;
    int TimeoutMs = 30000;
};

TScriptedResponse With(TScriptedResponse r, void (*change)(TScriptedResponse &))
{
    change(r);
    return r;
}

} // namespace

class HttpClientTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    TTestHttpServer Server;
    QString Body() const { return Dir.filePath("body.txt"); }
    // Starts afresh, serves path with response, fetches it into Body() and
    // returns what was told.
    QStringList Fetch(const QString &path, const TScriptedResponse &response)
    {
        SetUp();
        Server.Script(path, response);
        THttpClient client;
        TEvents events;
        Hook(client, events);
        client.Get(QUrl(Server.Url(path)), Body());
        Settle(client);
        return events.Told;
    }
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(Server.Listening());
        QFile old(Body());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
};

TEST_F(HttpClientTest, EachResponseTellsOneEventAndReplacesTheFileOnlyWhenWhole)
{
    const QByteArray big(200000, 'x');
    const TCase cases[] = {
        {"complete", TScriptedResponse::Ok("[version]\r\nMajor=2\r\n"), "success", true},
        {"empty", TScriptedResponse::Ok(""), "success", true},
        {"not announced", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.AnnounceLength = false; }),
         "success", true},
        {"chunked", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.Chunked = true; }), "success", true},
        {"404", TScriptedResponse::NotFound(), "failure", false},
        {"500 with a body", With(TScriptedResponse::Ok("oops"), [](TScriptedResponse &r) { r.Status = 500; }),
         "failure", false},
        {"cut", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.CutAfter = 1000; }), "failure", false},
        {"cut chunked",
         With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.Chunked = true; r.CutAfter = 5000; }),
         "failure", false},
        {"stall", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.Stall = true; r.CutAfter = 10; }),
         "failure", false, THttpClient::kDefaultMaxBody, 300},
        {"announced over the cap", TScriptedResponse::Ok(big), "failure", false, 100000},
        {"streamed over the cap",
         With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.AnnounceLength = false; }), "failure", false,
         100000},
        {"chunked over the cap", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.Chunked = true; }),
         "failure", false, 100000},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        Server.Script("/file", c.Response);
        THttpClient client;
        client.setTransferTimeout(c.TimeoutMs);
        TEvents events;
        Hook(client, events);
        client.Get(QUrl(Server.Url("/file")), Body(), c.Cap);
        EXPECT_TRUE(client.Connected());
        Settle(client);
        EXPECT_EQ(events.Told, QStringList{c.Told});
        EXPECT_FALSE(client.Connected());
        EXPECT_EQ(client.BodyFile(), Body());
        EXPECT_EQ(ReadAll(Body()), c.Replaced ? c.Response.Body : QByteArray("old"));
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"body.txt"});
    }
}

// An answer ends where its own framing says, not where the server happens
// to close the connection: a chunked body needs its closing chunk.
TEST_F(HttpClientTest, AnAnswerIsWholeOnlyByItsOwnFraming)
{
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const struct
    {
        const char *Name;
        QByteArray Raw;
        QString Told;
        QByteArray Body; // empty: the old file stays
    } cases[] = {
        {"chunks, an extension and a trailer", chunked + "5;name=x\r\nhello\r\n1\r\n!\r\n0\r\nX-Sum: 1\r\n\r\n",
         "success", "hello!"},
        {"chunked, cut after a whole chunk", chunked + "5\r\nhello\r\n", "failure", ""},
        {"chunked, cut after the last chunk's size", chunked + "5\r\nhello\r\n0\r\n", "failure", ""},
        {"chunked, cut inside a chunk", chunked + "5\r\nhel", "failure", ""},
        {"a chunk longer than its size", chunked + "3\r\nhello\r\n0\r\n\r\n", "failure", ""},
        {"a chunk size that is no number", chunked + "zz\r\nhello\r\n0\r\n\r\n", "failure", ""},
        {"another encoding", ok + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", "failure", ""},
        {"an interim answer first", "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nok", "success",
         "ok"},
        {"bare line ends", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", "success", "ok"},
        {"bytes past the announced length", ok + "Content-Length: 2\r\n\r\nok and more", "success", "ok"},
        {"two lengths", ok + "Content-Length: 2\r\nContent-Length: 3\r\n\r\nok!", "failure", ""},
        {"a length that is no number", ok + "Content-Length: 2x\r\n\r\nok", "failure", ""},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", "success", ""},
        {"not HTTP", "SSH-2.0-server\r\n\r\n", "failure", ""},
        {"a head without end", ok + QByteArray(70000, 'a'), "failure", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Fetch("/raw", TScriptedResponse::Bytes(c.Raw)), QStringList{c.Told});
        EXPECT_EQ(ReadAll(Body()), c.Told == "success" ? c.Body : QByteArray("old"));
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"body.txt"});
    }
}

TEST_F(HttpClientTest, ABodyThatCannotBeWrittenFailsAndKeepsTheOldFile)
{
    // The kernel refuses bytes past a file-size limit as a full disk refuses
    // them; the body is smaller than a buffered file's buffer.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    Server.Script("/file", TScriptedResponse::Ok(QByteArray(6000, 'x')));
    THttpClient client;
    TEvents events;
    Hook(client, events);
    QString why;
    client.OnFailure = [&](const QString &reason) {
        events.Told << "failure";
        why = reason;
    };
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    client.Get(QUrl(Server.Url("/file")), Body());
    Settle(client);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(events.Told, QStringList{"failure"});
    EXPECT_TRUE(why.endsWith(SystemErrorText(EFBIG))) << why.toStdString();
    EXPECT_EQ(ReadAll(Body()), QByteArray("old"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"body.txt"});
}

TEST_F(HttpClientTest, ProgressCountsTheBodyAgainstTheAnnouncedSize)
{
    const QByteArray big(300000, 'y');
    Server.Script("/big", TScriptedResponse::Ok(big));
    THttpClient client;
    TEvents events;
    Hook(client, events);
    client.Get(QUrl(Server.Url("/big")), Body());
    Settle(client);
    ASSERT_FALSE(events.Packets.empty());
    EXPECT_EQ(events.Packets.back(), std::make_pair(qint64(big.size()), qint64(big.size())));
    for (const auto &[received, announced] : events.Packets)
        EXPECT_EQ(announced, big.size());
    // The server was told not to encode the body.
    ASSERT_EQ(Server.Heads().size(), 1);
    EXPECT_TRUE(Server.Heads()[0].toLower().contains("accept-encoding: identity"));
}

TEST_F(HttpClientTest, ATricklingBodyFailsAtItsDeadlineOnly)
{
    TManualClock time;
    TClockScope scope(time);
    TScriptedResponse trickle = TScriptedResponse::Ok("[version]\r\nMajor=2\r\nMinor=6\r\nRelease=0\r\n");
    trickle.TrickleMs = 100;
    Server.Script("/slow", trickle);
    for (const int deadline : {60000, 0}) {
        SCOPED_TRACE(deadline);
        SetUp();
        THttpClient client;
        TEvents events;
        Hook(client, events);
        client.Get(QUrl(Server.Url("/slow")), Body(), THttpClient::kDefaultMaxBody, deadline);
        QDeadlineTimer wait(5000);
        while (events.Packets.size() < 2 && !wait.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_GE(events.Packets.size(), 2u); // bytes keep coming: no silence
        time.Advance(59999);
        EXPECT_TRUE(client.Connected());
        EXPECT_TRUE(events.Told.isEmpty());
        time.Advance(1);
        EXPECT_EQ(client.Connected(), deadline == 0);
        EXPECT_EQ(events.Told, deadline == 0 ? QStringList() : QStringList{"failure"});
        EXPECT_EQ(ReadAll(Body()), "old");
        // A later Get starts without the old deadline.
        client.Disconnect();
        EXPECT_EQ(time.ArmedCount(), 0);
    }
}

TEST_F(HttpClientTest, NothingListeningIsAFailedConnection)
{
    quint16 port;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        port = closed.serverPort();
    }
    THttpClient client;
    TEvents events;
    Hook(client, events);
    client.Get(QUrl(QStringLiteral("http://127.0.0.1:%1/updates").arg(port)), Body());
    Settle(client);
    EXPECT_EQ(events.Told, QStringList{"connection"});
    EXPECT_EQ(ReadAll(Body()), "old");
}

TEST_F(HttpClientTest, RedirectsStayOnTheSameHostAndPort)
{
    TTestHttpServer other;
    ASSERT_TRUE(other.Listening());
    other.Script("/elsewhere", TScriptedResponse::Ok("foreign"));
    Server.Script("/here", TScriptedResponse::Ok("moved body"));
    struct
    {
        const char *Name;
        QString Location;
        QString Told;
    } cases[] = {
        {"same host, relative", "/here", "success"},
        {"same host, absolute", Server.Url("/here"), "success"},
        {"localhost", QStringLiteral("http://localhost:%1/here").arg(Server.Port()), "failure"},
        {"another port", other.Url("/elsewhere"), "failure"},
        {"another scheme", QStringLiteral("ftp://127.0.0.1:%1/here").arg(Server.Port()), "failure"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Fetch("/start", TScriptedResponse::Redirect(c.Location)), QStringList{c.Told});
        EXPECT_EQ(ReadAll(Body()), c.Told == "success" ? QByteArray("moved body") : QByteArray("old"));
    }
    EXPECT_TRUE(other.Requests().isEmpty());
}

TEST_F(HttpClientTest, EndlessRedirectsFail)
{
    Server.Script("/loop", TScriptedResponse::Redirect("/loop"));
    THttpClient client;
    TEvents events;
    Hook(client, events);
    client.Get(QUrl(Server.Url("/loop")), Body());
    Settle(client);
    // It ends, and as a failure (how many tries the network layer makes
    // when a connection closes early is its own affair).
    EXPECT_EQ(events.Told, QStringList{"failure"});
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(ReadAll(Body()), "old");
}

TEST_F(HttpClientTest, ADroppedRequestTellsNothingMore)
{
    const QByteArray big(200000, 'z');
    TScriptedResponse stalled = TScriptedResponse::Ok(big);
    stalled.Stall = true;
    stalled.CutAfter = 100;
    Server.Script("/slow", stalled);
    Server.Script("/next", TScriptedResponse::Ok("next body"));

    THttpClient client;
    TEvents events;
    Hook(client, events);
    client.Get(QUrl(Server.Url("/slow")), Body());
    QDeadlineTimer deadline(5000);
    while (Server.Requests().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(100);
    ASSERT_TRUE(client.Connected());
    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    Settle(client, 200);
    EXPECT_TRUE(events.Told.isEmpty());
    EXPECT_EQ(ReadAll(Body()), "old");

    // The next Get drops the one under way the same way.
    const QString second = Dir.filePath("second.txt");
    client.Get(QUrl(Server.Url("/slow")), Body());
    client.Get(QUrl(Server.Url("/next")), second);
    Settle(client);
    EXPECT_EQ(events.Told, QStringList{"success"});
    EXPECT_EQ(client.BodyFile(), second);
    EXPECT_EQ(ReadAll(second), "next body");
    EXPECT_EQ(ReadAll(Body()), "old");
}

TEST_F(HttpClientTest, ARequestThatCannotStartThrows)
{
    THttpClient client;
    TEvents events;
    Hook(client, events);
    for (const char *bad : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "http:///nohost", "not an address"})
        EXPECT_THROW(client.Get(QUrl(QString::fromLatin1(bad)), Body()), std::runtime_error) << bad;
    EXPECT_THROW(client.Get(QUrl(Server.Url("/x")), Dir.filePath("no/such/folder/file")), std::runtime_error);
    EXPECT_FALSE(client.Connected());
    Settle(client);
    EXPECT_TRUE(events.Told.isEmpty());
    EXPECT_TRUE(Server.Requests().isEmpty());
}

TEST_F(HttpClientTest, ASuccessHandlerMayStartTheNextRequest)
{
    Server.Script("/one", TScriptedResponse::Ok("one"));
    Server.Script("/two", TScriptedResponse::Ok("two"));
    const QString second = Dir.filePath("two.txt");
    THttpClient client;
    QStringList told;
    client.OnSuccess = [&] {
        told << QFileInfo(client.BodyFile()).fileName();
        if (told.size() == 1)
            client.Get(QUrl(Server.Url("/two")), second);
    };
    client.Get(QUrl(Server.Url("/one")), Body());
    Settle(client);
    Settle(client);
    EXPECT_EQ(told, QStringList({"body.txt", "two.txt"}));
    EXPECT_EQ(ReadAll(Body()), "one");
    EXPECT_EQ(ReadAll(second), "two");
}

TEST_F(HttpClientTest, AProgressHandlerMayDropTheRequestOrStartTheNext)
{
    Server.Script("/one", TScriptedResponse::Ok(QByteArray(300000, 'a')));
    Server.Script("/chunked", With(TScriptedResponse::Ok(QByteArray(300000, 'b')),
                                   [](TScriptedResponse &r) { r.Chunked = true; }));
    Server.Script("/two", TScriptedResponse::Ok("two"));
    const QString second = Dir.filePath("two.txt");
    for (const char *first : {"/one", "/chunked"}) {
        for (const bool next : {false, true}) {
            SCOPED_TRACE(std::string(first) + (next ? " then the next" : " dropped"));
            SetUp();
            QFile::remove(second);
            THttpClient client;
            TEvents events;
            Hook(client, events);
            client.OnPacketRecvd = [&](qint64, qint64) {
                events.Packets.emplace_back(0, 0);
                if (events.Packets.size() != 1)
                    return;
                if (next)
                    client.Get(QUrl(Server.Url("/two")), second);
                else
                    client.Disconnect();
            };
            client.Get(QUrl(Server.Url(first)), Body());
            Settle(client);
            EXPECT_EQ(events.Told, next ? QStringList{"success"} : QStringList());
            EXPECT_EQ(ReadAll(Body()), "old");
            EXPECT_EQ(ReadAll(second), next ? QByteArray("two") : QByteArray("<missing>"));
        }
    }
}
