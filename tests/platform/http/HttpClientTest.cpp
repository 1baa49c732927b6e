/*
 * Tests THttpClient against scripted local HTTP servers, self-signed TLS servers and a name
 * look-up that can be held open, checking that each request tells exactly one event on the
 * client's own thread. They also check that the body file is replaced only by a whole, accepted
 * body. Each test starts with body.txt holding "old" in a fresh temporary directory and every
 * proxy variable unset. Hook records the client's callbacks into a TEvents, and Settle spins the
 * event loop until the client stops being Connected. The checks then compare the events told,
 * their reasons, the file's bytes and what each server was asked for. Deadlines in one test run on
 * a manual clock, so time can jump without real waiting.
 */
#include "Clock.h"
#include "HttpClient.h"
#include "TestHttpServer.h"
#include "SystemErrorText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <dlfcn.h>
#include <netdb.h>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>

// Look-ups of names under kSlowName (".slow.invalid") wait until the test
// lets them end, and never find the name.
struct TSlowLookups
{
    // The test and the look-up both reach these fields, so every read or write of them holds Lock.
    std::mutex Lock;
    // Notified when Started rises and when the test sets Released, so a waiting look-up rechecks
    // Released.
    std::condition_variable Changed;
    // Started counts look-ups that entered the wait and Ended those that left it; the test resets
    // both before each round.
    int Started = 0;
    int Ended = 0;
    // Stays true once set, so any later slow look-up returns at once until the test resets it.
    bool Released = false;
};
// A function-local static is built on first use, so it exists even when getaddrinfo is called
// before other statics are ready.
TSlowLookups &SlowLookups()
{
    static TSlowLookups lookups;
    return lookups;
}

// The look-up of every name goes through here, in this test program: a
// name under ".slow.invalid" is a slow server of names; any other goes on
// to the C library.
extern "C" int getaddrinfo(const char *node, const char *service, const addrinfo *hints, addrinfo **found)
{
    // RTLD_NEXT finds the next definition in load order, the C library's, so names that are not
    // slow still resolve for real; it is looked up once, on the first call.
    static const auto next = reinterpret_cast<int (*)(const char *, const char *, const addrinfo *, addrinfo **)>(
        dlsym(RTLD_NEXT, "getaddrinfo"));
    // A null node, as in a passive look-up, skips the suffix test and goes straight on.
    if (node && QByteArrayView(node).endsWith(".slow.invalid")) {
        TSlowLookups &slow = SlowLookups();
        std::unique_lock lock(slow.Lock);
        ++slow.Started;
        slow.Changed.notify_all();
        // The wait gives up after 5 seconds even without a release, so a round that never sets
        // Released cannot block the look-up for good.
        slow.Changed.wait_for(lock, std::chrono::seconds(5), [&] { return slow.Released; });
        ++slow.Ended;
        // Released or timed out, the answer is always EAI_NONAME, so a slow name never resolves.
        return EAI_NONAME;
    }
    return next(node, service, hints, found);
}

namespace {

// What one request told, in order.
struct TEvents
{
    // Entries are appended as callbacks fire; tests compare the whole list, which checks both the
    // kind and that only one event came.
    QStringList Told; // "success", "failure", "connection"
    // One entry per failure or connection event; a success adds none.
    QStringList Reasons;
    // One (received, announced) pair per progress callback.
    std::vector<std::pair<qint64, qint64>> Packets;
    bool OnOtherThread = false; // an event came on a thread other than the client's
};

// All four handlers are replaced; a test that assigns a handler afterwards overrides Hook's one
// for that event. The lambdas hold events by reference, so events must stay alive while the client
// can call them.
void Hook(THttpClient &client, TEvents &events)
{
    // The client's thread is read once, here; each handler compares the current thread with it,
    // and once OnOtherThread is true it stays true.
    const auto here = [&events, thread = client.thread()] {
        events.OnOtherThread = events.OnOtherThread || QThread::currentThread() != thread;
    };
    client.OnSuccess = [&, here] {
        here();
        events.Told << "success";
    };
    client.OnFailure = [&, here](const QString &reason) {
        here();
        events.Told << "failure";
        events.Reasons << reason;
    };
    client.OnConnectionFailed = [&, here](const QString &reason) {
        here();
        events.Told << "connection";
        events.Reasons << reason;
    };
    client.OnPacketRecvd = [&, here](qint64 received, qint64 announced) {
        here();
        events.Packets.emplace_back(received, announced);
    };
}

// Environment variables set (or unset, for an empty value) for a scope and
// put back as they were.
class TEnvironment
{
public:
    TEnvironment() = default;
    // Copying is deleted because two copies would each restore the same variables on destruction.
    TEnvironment(const TEnvironment &) = delete;
    TEnvironment &operator=(const TEnvironment &) = delete;
    // Restores in reverse order, so a name set twice ends with the value it had before the first
    // Set.
    ~TEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            // An empty optional means the variable was not set before, so it is unset again rather
            // than set to an empty value.
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    // The prior state is saved on every call, repeated names included. An empty value unsets the
    // variable, so this class cannot set one to an empty string.
    void Set(const QByteArray &name, const QByteArray &value)
    {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name.constData())
                                       ? std::optional<QByteArray>(qgetenv(name.constData()))
                                       : std::nullopt);
        if (value.isEmpty())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }

private:
    // Name paired with its earlier value, or nullopt when it was unset.
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// A TLS server on 127.0.0.1 with a certificate that no authority signed,
// made afresh for each server: every handshake with a client that checks
// certificates fails. It counts the handshakes begun.
class TSelfSignedTlsServer
{
public:
    // Builds a fresh P-256 key and self-signed certificate with OpenSSL, hands both to Qt as PEM,
    // then listens on a free loopback port. If the key or certificate cannot be made, nothing
    // listens and Listening() is false.
    TSelfSignedTlsServer()
    {
        EVP_PKEY *key = EVP_EC_gen("P-256");
        X509 *cert = X509_new();
        if (key && cert) {
            // X.509 versions count from zero, so 2 marks a version 3 certificate.
            X509_set_version(cert, 2);
            ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
            // Valid from an hour before now to a day after, so the certificate is in date and a
            // checking client fails on its signer alone.
            X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
            X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
            X509_set_pubkey(cert, key);
            X509_NAME *name = X509_get_subject_name(cert);
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"),
                                       -1, -1, 0);
            // Issuer equal to subject, signed with its own key below, makes the certificate
            // self-signed.
            X509_set_issuer_name(cert, name);
            X509_sign(cert, key, EVP_sha256());
            QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
            // Pem returns an empty array on failure, which gives a null certificate here.
            conf.setLocalCertificate(QSslCertificate(Pem([&](BIO *out) { return PEM_write_bio_X509(out, cert); })));
            conf.setPrivateKey(QSslKey(
                Pem([&](BIO *out) { return PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr); }),
                QSsl::Ec));
            m_server.setSslConfiguration(conf);
            // Counts each handshake begun; tests expect 1 where a client reached this server and 0
            // where a proxy stopped it first.
            QObject::connect(&m_server, &QSslServer::startedEncryptionHandshake, &m_server, [this] { ++m_handshakes; });
            // Port 0 lets the system choose a free port; Port() and Url() read it back.
            m_server.listen(QHostAddress::LocalHost, 0);
        }
        // Qt keeps its own PEM-built copies, so the OpenSSL objects are freed on both paths; both
        // free calls accept null.
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    bool Listening() const { return m_server.isListening(); }
    quint16 Port() const { return m_server.serverPort(); }
    QString Url(const QString &path) const { return QStringLiteral("https://127.0.0.1:%1").arg(Port()) + path; }
    int Handshakes() const { return m_handshakes; }

private:
    // Runs write into a memory BIO and copies out what it produced; returns empty when the BIO
    // cannot be made or write does not return 1, the OpenSSL PEM writers' success value.
    template <typename Write> static QByteArray Pem(Write write)
    {
        QByteArray pem;
        BIO *out = BIO_new(BIO_s_mem());
        if (out && write(out) == 1) {
            char *data = nullptr;
            // data points into the BIO's own buffer, which BIO_free releases, so the bytes are
            // copied into pem before that.
            const long size = BIO_get_mem_data(out, &data);
            pem = QByteArray(data, size);
        }
        BIO_free(out);
        return pem;
    }

    QSslServer m_server;
    int m_handshakes = 0;
};

// Names under this one are looked up until the test lets the look-up end.
constexpr char kSlowName[] = ".slow.invalid";

// A port on 127.0.0.1 where nothing listens.
quint16 ClosedPort()
{
    // The server takes a free port and closes when it goes out of scope, leaving a port nothing
    // listens on; 0 when listen fails, which tests assert against.
    QTcpServer closed;
    return closed.listen(QHostAddress::LocalHost, 0) ? closed.serverPort() : 0;
}

// Spins the event loop until the client is idle (and a little longer, so
// that a late event would be seen), at most a few seconds.
void Settle(THttpClient &client, int extraMs = 50)
{
    // Bounded at 15 seconds so a client that never goes idle cannot hang the test.
    QDeadlineTimer deadline(15000);
    while (client.Connected() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // qWait keeps processing events while it waits, so an event told after Connected turned false
    // is still recorded.
    QTest::qWait(extraMs);
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // "<missing>" tells an absent file apart from any body the tests serve.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct TCase
{
    const char *Name;
    TScriptedResponse Response;
    QString Told;  // the single event expected
    // Empty for a success, where no reason is expected.
    QString Why;   // its reason, %1 the address
    bool Replaced; // the body file holds the body afterwards
    // Passed to Get as the largest body accepted.
    qint64 Cap = THttpClient::kDefaultMaxBody;
    // Passed to setTransferTimeout; the stall case sets 300 ms, which its reason reports as 0.3 s.
    int TimeoutMs = 30000;
};

// Copies r, applies change and returns the copy; the tests pass capture-less lambdas, which
// convert to this function pointer.
TScriptedResponse With(TScriptedResponse r, void (*change)(TScriptedResponse &))
{
    change(r);
    return r;
}

} // namespace

class HttpClientTest : public ::testing::Test
{
protected:
    // One temporary directory per test; checks expect body.txt to be the only file in it after
    // each request.
    QTemporaryDir Dir;
    TTestHttpServer Server;
    // libcurl takes its proxy from the environment: these tests reach
    // their servers directly unless they set one.
    TEnvironment NoProxy;
    QString Body() const { return Dir.filePath("body.txt"); }
    // Starts afresh, serves path with response, fetches it into Body() and
    // returns what was told.
    QStringList Fetch(const QString &path, const TScriptedResponse &response, QStringList *reasons = nullptr)
    {
        // SetUp is rerun so every call starts from a body file holding "old", whatever the
        // previous case wrote.
        SetUp();
        Server.Script(path, response);
        THttpClient client;
        TEvents events;
        Hook(client, events);
        client.Get(QUrl(Server.Url(path)), Body());
        Settle(client);
        if (reasons)
            *reasons = events.Reasons;
        return events.Told;
    }
    // Unsets both spellings of most proxy variables for the whole test.
    HttpClientTest()
    {
        for (const char *name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                                 "NO_PROXY"})
            NoProxy.Set(name, QByteArray());
    }
    // Runs before each test and again at the start of each case; opening write-only truncates, so
    // the file holds exactly "old".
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
    // 200000 bytes exceed the 100000 cap used by the last three cases, and cutting after 1000
    // bytes leaves the 199000 that the "cut" reason names.
    const QByteArray big(200000, 'x');
    const TCase cases[] = {
        {"complete", TScriptedResponse::Ok("[version]\r\nMajor=2\r\n"), "success", "", true},
        {"empty", TScriptedResponse::Ok(""), "success", "", true},
        {"not announced", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.AnnounceLength = false; }),
         "success", "", true},
        {"chunked", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.Chunked = true; }), "success", "",
         true},
        {"404", TScriptedResponse::NotFound(), "failure", "%1: status 404", false},
        {"500 with a body", With(TScriptedResponse::Ok("oops"), [](TScriptedResponse &r) { r.Status = 500; }),
         "failure", "%1: status 500", false},
        {"cut", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.CutAfter = 1000; }), "failure",
         "%1: transfer closed with 199000 bytes remaining to read", false},
        {"cut chunked",
         With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.Chunked = true; r.CutAfter = 5000; }),
         "failure", "%1: transfer closed with outstanding read data remaining", false},
        {"stall", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.Stall = true; r.CutAfter = 10; }),
         "failure", "%1: nothing came for 0.3 s", false, THttpClient::kDefaultMaxBody, 300},
        {"announced over the cap", TScriptedResponse::Ok(big), "failure", "%1 announces 200000 bytes, more than 100000",
         false, 100000},
        {"streamed over the cap",
         With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.AnnounceLength = false; }), "failure",
         "The body of %1 is larger than 100000 bytes", false, 100000},
        {"chunked over the cap", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.Chunked = true; }),
         "failure", "The body of %1 is larger than 100000 bytes", false, 100000},
    };
    // Each case gets a fresh body file and a fresh client.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        Server.Script("/file", c.Response);
        THttpClient client;
        client.setTransferTimeout(c.TimeoutMs);
        TEvents events;
        Hook(client, events);
        client.Get(QUrl(Server.Url("/file")), Body(), c.Cap);
        // Still connected straight after Get, before the event loop runs: the transfer goes on in
        // the background.
        EXPECT_TRUE(client.Connected());
        Settle(client);
        EXPECT_EQ(events.Told, QStringList{c.Told});
        EXPECT_FALSE(events.OnOtherThread);
        // The address is named in a failure's reason only.
        EXPECT_EQ(events.Reasons.join('|').toStdString(),
                  c.Why.isEmpty() ? "" : c.Why.arg(Server.Url("/file")).toStdString());
        EXPECT_FALSE(client.Connected());
        // BodyFile still names the target path after the transfer has ended.
        EXPECT_EQ(client.BodyFile(), Body());
        // A replaced file holds exactly the served body; otherwise "old" is untouched.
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
    // Raw is sent byte for byte, so the response can break HTTP framing in ways the scripted
    // fields cannot.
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
        {"a status line only", ok, "failure", ""},
        {"a body until the server closes", "HTTP/1.0 200 OK\r\n\r\nuntil close", "success", "until close"},
        {"a chunk size that never ends", chunked + QByteArray(20000, '0'), "failure", ""},
        {"a redirect without an address", "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n", "failure", ""},
        {"not modified", "HTTP/1.1 304 Not Modified\r\nLocation: /raw\r\n\r\n", "failure", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Fetch resets the body file, so each case is judged alone.
        EXPECT_EQ(Fetch("/raw", TScriptedResponse::Bytes(c.Raw)), QStringList{c.Told});
        // A success is compared with Body even when it is empty, so the 204 case expects an
        // emptied file.
        EXPECT_EQ(ReadAll(Body()), c.Told == "success" ? c.Body : QByteArray("old"));
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"body.txt"});
    }
}

TEST_F(HttpClientTest, ABodyThatCannotBeWrittenFailsAndKeepsTheOldFile)
{
    // The kernel refuses bytes past a file-size limit as a full disk refuses
    // them; the body is smaller than a buffered file's buffer.
    std::signal(SIGXFSZ, SIG_IGN);
    // The soft limit drops to 4096 bytes against a 6000-byte body; with SIGXFSZ ignored the write
    // fails with EFBIG instead of ending the process.
    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    Server.Script("/file", TScriptedResponse::Ok(QByteArray(6000, 'x')));
    THttpClient client;
    TEvents events;
    Hook(client, events);
    QString why;
    // Overrides Hook's failure handler to keep the single reason for the check below.
    client.OnFailure = [&](const QString &reason) {
        events.Told << "failure";
        why = reason;
    };
    // Lowered only after the fixture wrote body.txt and restored right after Settle, so the file
    // reads and writes around the request are not limited.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    client.Get(QUrl(Server.Url("/file")), Body());
    Settle(client);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(events.Told, QStringList{"failure"});
    // The reason ends with the system's own text for EFBIG.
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
    // The last progress event reports the whole body against the announced length, 300000 of
    // 300000.
    EXPECT_EQ(events.Packets.back(), std::make_pair(qint64(big.size()), qint64(big.size())));
    for (const auto &[received, announced] : events.Packets)
        EXPECT_EQ(announced, big.size());
    // The server was told not to encode the body.
    ASSERT_EQ(Server.Heads().size(), 1);
    // Lower-cased first so the header name matches whatever its case.
    EXPECT_TRUE(Server.Heads()[0].toLower().contains("accept-encoding: identity"));
}

TEST_F(HttpClientTest, ATricklingBodyFailsAtItsDeadlineOnly)
{
    TManualClock time;
    // While scope lives, the client's deadline runs on time, which moves only through Advance.
    TClockScope scope(time);
    TScriptedResponse trickle = TScriptedResponse::Ok("[version]\r\nMajor=2\r\nMinor=6\r\nRelease=0\r\n");
    // The body arrives in pieces 100 ms apart, so at least two progress events come and the
    // silence timeout never fires.
    trickle.TrickleMs = 100;
    Server.Script("/slow", trickle);
    // With 60000 the request fails at exactly 60000 ms of manual time; with 0 it never does, so 0
    // means no deadline.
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
        // One millisecond short of the deadline: still running and nothing told.
        time.Advance(59999);
        EXPECT_TRUE(client.Connected());
        EXPECT_TRUE(events.Told.isEmpty());
        // The last millisecond reaches 60000; the transfer is still trickling in real time, so
        // only the deadline can end it here.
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
    const quint16 port = ClosedPort();
    ASSERT_NE(port, 0);
    THttpClient client;
    TEvents events;
    Hook(client, events);
    // The refused port yields a connection event, not a failure.
    client.Get(QUrl(QStringLiteral("http://127.0.0.1:%1/updates").arg(port)), Body());
    Settle(client);
    EXPECT_EQ(events.Told, QStringList{"connection"});
    EXPECT_EQ(ReadAll(Body()), "old");
}

// Each failure libcurl reports is told with libcurl's own words after the
// address: a connection that could not be made as a failed connection, a
// cut body as a failed request.
TEST_F(HttpClientTest, LibcurlsFailuresAreToldInItsWords)
{
    TSelfSignedTlsServer tls;
    ASSERT_TRUE(tls.Listening());
    // Closed port for the refused-connection case.
    const quint16 closed = ClosedPort();
    ASSERT_NE(closed, 0);
    const QByteArray big(200000, 'c');
    Server.Script("/cut", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) { r.CutAfter = 1000; }));
    Server.Script("/cutchunked", With(TScriptedResponse::Ok(big), [](TScriptedResponse &r) {
                      r.Chunked = true;
                      r.CutAfter = 5000;
                  }));
    const struct
    {
        const char *Name;
        QString Url;
        QString Told;
        QString Words; // libcurl's, in the reason
    } cases[] = {
        {"refused connection", QStringLiteral("http://127.0.0.1:%1/updates").arg(closed), "connection",
         "Couldn't connect to server"},
        {"unknown host", "http://nobody.invalid/updates", "connection", "Could not resolve host: nobody.invalid"},
        {"TLS failure", tls.Url("/updates"), "connection", "SSL certificate problem: self-signed certificate"},
        {"cut body", Server.Url("/cut"), "failure", "transfer closed with 199000 bytes remaining to read"},
        {"cut chunked body", Server.Url("/cutchunked"), "failure",
         "transfer closed with outstanding read data remaining"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        THttpClient client;
        TEvents events;
        Hook(client, events);
        client.Get(QUrl(c.Url), Body());
        Settle(client);
        EXPECT_EQ(events.Told, QStringList{c.Told});
        ASSERT_EQ(events.Reasons.size(), 1);
        const QString reason = events.Reasons[0];
        // A connection event's reason begins "No connection to " before the address; a failure's
        // begins with the address itself.
        const QString lead = (c.Told == "connection" ? "No connection to " : "") + c.Url + ": ";
        EXPECT_TRUE(reason.startsWith(lead)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(c.Words)) << reason.toStdString();
        EXPECT_EQ(ReadAll(Body()), "old");
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"body.txt"});
    }
    // Only the TLS case reaches this server, so exactly one handshake.
    EXPECT_EQ(tls.Handshakes(), 1);
}

// libcurl takes its proxy from the environment as it always does.
TEST_F(HttpClientTest, TheEnvironmentsProxyIsUsed)
{
    // A second test server acts as the proxy; it is scripted by the full address, since a request
    // through an HTTP proxy names the whole URL.
    TTestHttpServer proxy;
    ASSERT_TRUE(proxy.Listening());
    TSelfSignedTlsServer tls;
    ASSERT_TRUE(tls.Listening());
    const QString direct = Server.Url("/updates");
    const QString secure = tls.Url("/updates");
    // host:port that a tunnel request through the proxy asks for.
    const QString tunnel = QStringLiteral("127.0.0.1:%1").arg(tls.Port());
    const struct
    {
        const char *Name;
        QList<std::pair<QByteArray, QByteArray>> Environment;
        QString Url;
        QString Told;
        QByteArray Body;        // empty: the old file stays
        QStringList ByProxy;    // what the proxy was asked for
        QStringList ByServer;   // what the server was asked for itself
    } cases[] = {
        {"http_proxy", {{"http_proxy", proxy.Url().toLatin1()}}, direct, "success", "by the proxy", {direct}, {}},
        {"no_proxy", {{"http_proxy", proxy.Url().toLatin1()}, {"no_proxy", "127.0.0.1"}}, direct, "success",
         "direct", {}, {"/updates"}},
        {"https_proxy for an http address", {{"https_proxy", proxy.Url().toLatin1()}}, direct, "success", "direct",
         {}, {"/updates"}},
        // The proxy refuses the tunnel, so the server is never reached.
        {"https_proxy", {{"https_proxy", proxy.Url().toLatin1()}}, secure, "connection", "", {tunnel}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        // Scoped to the iteration, so each case's variables are undone before the next one sets
        // its own.
        TEnvironment environment;
        for (const auto &[name, value] : c.Environment)
            environment.Set(name, value);
        // Logs are cleared so ByProxy and ByServer count only this case's requests.
        proxy.ClearLog();
        Server.ClearLog();
        proxy.Script(direct, TScriptedResponse::Ok("by the proxy"));
        Server.Script("/updates", TScriptedResponse::Ok("direct"));
        THttpClient client;
        TEvents events;
        Hook(client, events);
        client.Get(QUrl(c.Url), Body());
        Settle(client);
        EXPECT_EQ(events.Told, QStringList{c.Told}) << events.Reasons.join('|').toStdString();
        EXPECT_EQ(ReadAll(Body()), c.Body.isEmpty() ? QByteArray("old") : c.Body);
        EXPECT_EQ(proxy.Requests(), c.ByProxy);
        EXPECT_EQ(Server.Requests(), c.ByServer);
    }
    // No handshake at all: the refused tunnel kept every request away from the TLS server.
    EXPECT_EQ(tls.Handshakes(), 0);
}

TEST_F(HttpClientTest, RedirectsStayOnTheSameHostAndPort)
{
    TTestHttpServer other;
    ASSERT_TRUE(other.Listening());
    TSelfSignedTlsServer tls;
    ASSERT_TRUE(tls.Listening());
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
        // Followed: the certificate of the test's server is what fails.
        {"to https on the same host", tls.Url("/here"), "connection"},
        {"to https on another host", QStringLiteral("https://localhost:%1/here").arg(tls.Port()), "failure"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList reasons;
        // The first request gets a redirect to Location; only the same scheme, host and port are
        // followed, plus https on the same host.
        EXPECT_EQ(Fetch("/start", TScriptedResponse::Redirect(c.Location), &reasons), QStringList{c.Told});
        EXPECT_EQ(ReadAll(Body()), c.Told == "success" ? QByteArray("moved body") : QByteArray("old"));
        if (c.Told == "failure") {
            // A refused redirect names both the starting address and the Location as given.
            EXPECT_EQ(reasons, QStringList{"Refused redirect from " + Server.Url("/start") + " to " + c.Location});
        }
    }
    // The server on another port was never asked.
    EXPECT_TRUE(other.Requests().isEmpty());
    // One handshake, from the https case on the same host; the one on localhost is refused before
    // connecting.
    EXPECT_EQ(tls.Handshakes(), 1);
}

TEST_F(HttpClientTest, EndlessRedirectsFail)
{
    Server.Script("/loop", TScriptedResponse::Redirect("/loop"));
    THttpClient client;
    TEvents events;
    Hook(client, events);
    client.Get(QUrl(Server.Url("/loop")), Body());
    Settle(client);
    // It ends, as a failure, after the first request and five redirects.
    EXPECT_EQ(events.Told, QStringList{"failure"});
    EXPECT_EQ(events.Reasons, QStringList{Server.Url("/loop") + ": more than 5 redirects"});
    EXPECT_EQ(Server.Requests().size(), 1 + THttpClient::kMaxRedirects);
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(ReadAll(Body()), "old");
}

TEST_F(HttpClientTest, ADroppedRequestTellsNothingMore)
{
    const QByteArray big(200000, 'z');
    TScriptedResponse stalled = TScriptedResponse::Ok(big);
    // Stalling after 100 bytes keeps the connection open without ever finishing the body.
    stalled.Stall = true;
    stalled.CutAfter = 100;
    Server.Script("/slow", stalled);
    Server.Script("/next", TScriptedResponse::Ok("next body"));

    THttpClient client;
    TEvents events;
    Hook(client, events);
    client.Get(QUrl(Server.Url("/slow")), Body());
    QDeadlineTimer deadline(5000);
    // Waits until the request reaches the server, then 100 ms more so body bytes are flowing
    // before the drop.
    while (Server.Requests().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qWait(100);
    ASSERT_TRUE(client.Connected());
    ASSERT_EQ(Server.OpenConnections(), 1);
    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    // The connection is closed at once: the server sees it go within a
    // tenth of a second.
    QDeadlineTimer closing(100);
    while (Server.OpenConnections() > 0 && !closing.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(Server.OpenConnections(), 0);
    // A longer settle so any event told late by the dropped transfer would be seen.
    Settle(client, 200);
    EXPECT_TRUE(events.Told.isEmpty());
    EXPECT_EQ(ReadAll(Body()), "old");

    // The next Get drops the one under way the same way.
    const QString second = Dir.filePath("second.txt");
    // Started again into Body() and then replaced by the Get below while the server still holds
    // its connection.
    client.Get(QUrl(Server.Url("/slow")), Body());
    deadline = QDeadlineTimer(5000);
    while (Server.OpenConnections() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(Server.OpenConnections(), 1);
    client.Get(QUrl(Server.Url("/next")), second);
    Settle(client);
    // Replacing the transfer closed the first connection as well.
    EXPECT_EQ(Server.OpenConnections(), 0);
    EXPECT_EQ(events.Told, QStringList{"success"});
    EXPECT_EQ(client.BodyFile(), second);
    EXPECT_EQ(ReadAll(second), "next body");
    // The replaced transfer never completed, so Body() keeps "old".
    EXPECT_EQ(ReadAll(Body()), "old");
}

TEST_F(HttpClientTest, ARequestThatCannotStartThrows)
{
    THttpClient client;
    TEvents events;
    Hook(client, events);
    // Each address is refused at once with an exception, before any event or request.
    for (const char *bad : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "http:///nohost", "not an address"})
        EXPECT_THROW(client.Get(QUrl(QString::fromLatin1(bad)), Body()), std::runtime_error) << bad;
    // The target's folder does not exist, which Get also refuses at once.
    EXPECT_THROW(client.Get(QUrl(Server.Url("/x")), Dir.filePath("no/such/folder/file")), std::runtime_error);
    EXPECT_FALSE(client.Connected());
    Settle(client);
    EXPECT_TRUE(events.Told.isEmpty());
    // None of the refused calls reached the server.
    EXPECT_TRUE(Server.Requests().isEmpty());
}

TEST_F(HttpClientTest, ASuccessHandlerMayStartTheNextRequest)
{
    Server.Script("/one", TScriptedResponse::Ok("one"));
    Server.Script("/two", TScriptedResponse::Ok("two"));
    const QString second = Dir.filePath("two.txt");
    THttpClient client;
    QStringList told;
    // The handler reads BodyFile, which still names the file just completed when it is called.
    client.OnSuccess = [&] {
        told << QFileInfo(client.BodyFile()).fileName();
        // Only the first success starts another request, so the chain ends at two.
        if (told.size() == 1)
            client.Get(QUrl(Server.Url("/two")), second);
    };
    client.Get(QUrl(Server.Url("/one")), Body());
    Settle(client);
    // Settled twice so the request started from inside the handler gets a full wait of its own.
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
            // Replaces Hook's progress handler and acts only on the first packet, in the middle of
            // a 300000-byte body.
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
            // A drop tells nothing; starting /two instead tells only that request's success.
            EXPECT_EQ(events.Told, next ? QStringList{"success"} : QStringList());
            // The first body is never written in either case, since its transfer ends before it is
            // whole.
            EXPECT_EQ(ReadAll(Body()), "old");
            // Removed before each round, so "<missing>" shows the second request never ran.
            EXPECT_EQ(ReadAll(second), next ? QByteArray("two") : QByteArray("<missing>"));
        }
    }
}

// A transfer dropped while its host's name is still being looked up: the
// look-up may take seconds, and the window waits for none of them.
TEST_F(HttpClientTest, ADropDuringANameLookupDoesNotWaitForIt)
{
    THttpClient client;
    TEvents events;
    Hook(client, events);
    Server.Script("/next", TScriptedResponse::Ok("next body"));
    TSlowLookups &slow = SlowLookups();
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by the next Get" : "disconnected");
        SetUp();
        // One client serves both rounds, so its events are cleared here.
        events = {};
        {
            // Counters reset under the lock the look-up uses.
            std::lock_guard lock(slow.Lock);
            slow.Started = slow.Ended = 0;
            slow.Released = false;
        }
        // The host ends with kSlowName, so its look-up blocks in the override above.
        client.Get(QUrl(QStringLiteral("http://updates") + kSlowName), Body());
        QDeadlineTimer wait(5000);
        // Polls until the look-up has begun or 5 seconds pass; it is checked under the lock on
        // each turn.
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::lock_guard lock(slow.Lock);
            if (slow.Started > 0 || wait.hasExpired())
                break;
        }
        if (replaced)
            client.Get(QUrl(Server.Url("/next")), Body());
        else
            client.Disconnect();
        {
            std::lock_guard lock(slow.Lock);
            EXPECT_EQ(slow.Started, 1);
            EXPECT_EQ(slow.Ended, 0); // it did not wait for the look-up
            // Released here so the blocked look-up returns rather than waiting out its 5 seconds
            // into the next round.
            slow.Released = true;
            slow.Changed.notify_all();
        }
        Settle(client);
        EXPECT_EQ(events.Told, replaced ? QStringList{"success"} : QStringList());
        // Only the replacing Get writes the file; a plain drop leaves "old".
        EXPECT_EQ(ReadAll(Body()), replaced ? QByteArray("next body") : QByteArray("old"));
    }
}
