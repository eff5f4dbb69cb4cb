// The HTTPS client against the substitute service on 127.0.0.1: what it asks for, the verified connections it
// accepts and refuses, and the replies it refuses.
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "linkfixture.h"

namespace {

// Every test here shares this content: the code CODE-1 for the account acme, and drivers 11 and
// 12, the second with an empty third field. Today is set explicitly rather than taken from the
// clock.
std::unique_ptr<TLinkContent> TwoDrivers() {
    TGeneratedOptions o;
    o.Code = "CODE-1";
    o.Account = "acme";
    o.Drivers = {{11, "佐藤 健太", "第一営業所"}, {12, "鈴木 陽子", ""}};
    o.Today = QDate(2025, 4, 30);
    return MakeGeneratedContent(o);
}

// The failure of a request, or none.
std::optional<TTaldorFailure> FailureOf(const std::function<void()>& request) {
    // Only TTaldorFailure is caught. Any other exception reaches the test, and a request that
    // returns normally gives nullopt, so callers can assert on the optional before reading Kind or
    // what().
    try {
        request();
    } catch (const TTaldorFailure& f) {
        return f;
    }
    return std::nullopt;
}

TEST(TaldorClient, AsksTheThreeAddressesAndReadsTheReplies) {
    TTestService service(TwoDrivers());
    TTaldorClient client(ClientOptions(service.BaseUrl()));

    // An unknown code is not a failure: CODE-1 gives account id 1, while "code-1" comes back with
    // id 0 instead of throwing.
    const TTaldorAccount account = client.CheckCode("CODE-1");
    EXPECT_EQ(account.id, 1);
    EXPECT_EQ(account.name, "acme");
    EXPECT_EQ(client.CheckCode("code-1").id, 0);

    const auto drivers = client.LoadDrivers("acme");
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_EQ(drivers[0].driver_id, 11);
    EXPECT_EQ(drivers[1].name, "鈴木 陽子");

    // The range is given as whole days. Each returned day must lie within it inclusively and have
    // its in punch before its out punch.
    const auto days = client.LoadTimecards("acme", 11, EncodeDate(2025, 4, 1), EncodeDate(2025, 4, 7));
    ASSERT_FALSE(days.empty());
    for (const TTaldorTimecard& d : days) {
        const TDateTime day = ReadTaldorDateTime(d.date);
        EXPECT_GE(day, EncodeDate(2025, 4, 1));
        EXPECT_LE(day, EncodeDate(2025, 4, 7));
        EXPECT_LT(ReadTaldorDateTime(d.in.time), ReadTaldorDateTime(d.out.time));
    }
    // The recorded paths show the exact request forms: one request per call, the token sent as
    // given, and the range sent as yyyy-MM-dd start and end parameters.
    EXPECT_EQ(service.Server->Requests(),
              QStringList({"/accounts.php?token=CODE-1", "/accounts.php?token=code-1", "/acme/api/drivers",
                           "/acme/api/driver/11/attendances?start=2025-04-01&end=2025-04-07"}));
}

TEST(TaldorClient, AnAccountThatIsNoPlainNameNeverReachesTheAddress) {
    TTestService service(TwoDrivers());
    TTaldorClient client(ClientOptions(service.BaseUrl()));
    // A name with "..", a query character, or nothing at all must be refused as fkSetup before any
    // request is made. The check after the loop proves the service recorded none.
    for (const char* account : {"../x", "a?b", ""}) {
        const auto failure = FailureOf([&] { client.LoadDrivers(account); });
        ASSERT_TRUE(failure) << account;
        EXPECT_EQ(failure->Kind, TTaldorFailure::fkSetup);
    }
    EXPECT_TRUE(service.Server->Requests().isEmpty());
}

TEST(TaldorClient, UnreachableServiceFailsWithTheAddress) {
    // Listening and then closing yields a local port with no listener, so the connection is
    // refused at once rather than left to time out.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const std::string base = "https://127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
    closed.close();
    TTaldorClient client(ClientOptions(base));
    const auto failure = FailureOf([&] { client.LoadDrivers("acme"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Kind, TTaldorFailure::fkConnection);
    // The message is the fixed first line, then CRLF, then the full address: the base followed by
    // the relative path of the request.
    EXPECT_EQ(std::string(failure->what()), "サーバーに接続できませんでした\r\n" + base + "acme/api/drivers");
}

// Whether a TLS 1.1-only server can be made here at all (OpenSSL may refuse TLS 1.1 on both ends).
bool ServesTls11(quint16 port) {
    // Reports whether a handshake pinned to TLS 1.1 completes within one second. Peer verification
    // is off because only the protocol is being probed.
    QSslSocket probe;
    QSslConfiguration conf = probe.sslConfiguration();
    // Naming TLS 1.1 is deprecated in Qt, so the warning is silenced around this one call only.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    conf.setProtocol(QSsl::TlsV1_1);
    QT_WARNING_POP
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    probe.setSslConfiguration(conf);
    probe.connectToHostEncrypted("127.0.0.1", port);
    return probe.waitForEncrypted(1000);
}

// A server that can speak no more than TLS 1.1, made without the machine's TLS library (which may refuse to be
// one): it answers every client hello with a TLS 1.1 server hello, so the client must end the handshake itself.
class TRawTls11Server {
public:
    TRawTls11Server() {
        EXPECT_TRUE(FServer.listen(QHostAddress::LocalHost));
        // nextPendingConnection is drained in a loop because one newConnection signal may stand
        // for several sockets. Each socket discards what it reads and writes the same fixed record
        // on every readyRead.
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = FServer.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    QByteArray hello;
                    hello += QByteArray::fromHex("160302002a"); // handshake record, TLS 1.1, 42 bytes
                    hello += QByteArray::fromHex("02000026");   // server hello, 38 bytes
                    hello += QByteArray::fromHex("0302");       // the version it chooses: TLS 1.1
                    hello += QByteArray(32, '\x5a');            // random
                    hello += QByteArray::fromHex("00002f00");   // no session, TLS_RSA_WITH_AES_128_CBC_SHA, no compression
                    socket->write(hello);
                });
            }
        });
    }
    // Built in the same form as the service's base URL, so the test derives the expected address
    // suffix the same way for both servers.
    std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(FServer.serverPort()) + "/"; }

private:
    QTcpServer FServer;
};

TEST(TaldorClient, OnlyAVerifiedTls12ConnectionIsAccepted) {
    const struct {
        const char* Case;
        const char* Cert; // server certificate; "" for a plain HTTP server
        bool Tls11;
        const char* Scheme;
        TTaldorFailure::TKind Kind; // ignored for the accepted case
        const char* Message;        // the first line; "" for the accepted case
    } cases[] = {
        {"trusted", "server", false, "https", {}, ""},
        {"self-signed", "selfsigned", false, "https", TTaldorFailure::fkCertificate,
         "サーバーの証明書を確認できませんでした: 信頼されていない証明書です"},
        {"another host name", "otherhost", false, "https", TTaldorFailure::fkCertificate,
         "サーバーの証明書を確認できませんでした: 証明書の名前が接続先のホスト名と一致しません"},
        {"expired", "expired", false, "https", TTaldorFailure::fkCertificate,
         "サーバーの証明書を確認できませんでした: 証明書の有効期限が切れています"},
        {"plain HTTP behind an https address", "", false, "https", TTaldorFailure::fkCertificate,
         "安全な接続（TLS 1.2以上）を確立できませんでした"},
        {"an http address", "", false, "http", TTaldorFailure::fkSetup,
         "連携サービスのアドレスが正しくありません（https:// で始まり / で終わるアドレスを設定してください）"},
        {"TLS 1.1 only", "server", true, "https", TTaldorFailure::fkCertificate,
         "安全な接続（TLS 1.2以上）を確立できませんでした"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TLinkServerOptions options;
        // An empty certificate name selects the plain HTTP server. That server is still
        // constructed with the "server" certificate name.
        options.Plain = *c.Cert == 0;
        options.Tls11Only = c.Tls11;
        TTestService service(TwoDrivers(), options, options.Plain ? "server" : c.Cert);
        // Where this machine's TLS library will not serve TLS 1.1, a server that only claims it does stands in.
        std::unique_ptr<TRawTls11Server> raw;
        // The probe runs against the real service, which was started TLS-1.1-only. The raw server
        // is created only when that probe fails, and the base address then points to the raw
        // server instead.
        if (c.Tls11 && !ServesTls11(service.Server->Port())) raw = std::make_unique<TRawTls11Server>();
        const std::string base = raw ? raw->BaseUrl() : service.BaseUrl(c.Scheme);
        TTaldorClient client(ClientOptions(base));
        const auto failure = FailureOf([&] { client.LoadDrivers("acme"); });
        // An empty message marks the accepted case. The failure text is streamed only when the
        // expectation fails, which is when the failure is present.
        if (*c.Message == 0) {
            EXPECT_FALSE(failure) << failure->what();
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->Kind, c.Kind);
        const std::string text = failure->what();
        // A find result of 0 means the expected text is a prefix. For certificate failures the
        // reason follows a colon on the same first line.
        EXPECT_EQ(text.find(c.Message), 0u) << text;
        // Setup failures are raised before any address is contacted. Only the other kinds are
        // checked for ending with the request address.
        if (c.Kind != TTaldorFailure::fkSetup) {
            const std::string address = base + "acme/api/drivers";
            EXPECT_EQ(text.substr(text.size() - address.size()), address);
        }
    }
}

TEST(TaldorClient, BadRepliesFailWithAClearMessage) {
    const struct {
        const char* Case;
        TMisbehaviour How;
        TTaldorFailure::TKind Kind;
        const char* Message;
    } cases[] = {
        {"error status", TMisbehaviour::ErrorStatus, TTaldorFailure::fkStatus,
         "サーバーがエラーを返しました（HTTP 500）"},
        {"not JSON", TMisbehaviour::BrokenJson, TTaldorFailure::fkReply, "応答をJSONとして読めません"},
        {"an object where an array belongs", TMisbehaviour::WrongShape, TTaldorFailure::fkReply,
         "応答の形式が正しくありません"},
        {"a 10 MB array", TMisbehaviour::HugeArray, TTaldorFailure::fkTooLarge, "応答が大きすぎます"},
        {"no reply in time", TMisbehaviour::Slow, TTaldorFailure::fkTimeout,
         "サーバーから時間内に応答がありませんでした"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TLinkServerOptions options;
        options.Misbehave = c.How;
        // The delay is set for every case but only matters to Slow. There the 400 passed to
        // ClientOptions is below the 3000 ms delay, so the reply arrives too late. Every other
        // case gets 10000, leaving the misbehaviour alone to decide the failure.
        options.DelayMs = 3000;
        TTestService service(TwoDrivers(), options);
        TTaldorClient client(ClientOptions(service.BaseUrl(), c.How == TMisbehaviour::Slow ? 400 : 10000));
        const auto failure =
            FailureOf([&] { client.LoadTimecards("acme", 11, EncodeDate(2025, 4, 1), EncodeDate(2025, 4, 30)); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->Kind, c.Kind);
        const std::string text = failure->what();
        const std::string address =
            "\r\n" + service.BaseUrl() + "acme/api/driver/11/attendances?start=2025-04-01&end=2025-04-30";
        EXPECT_EQ(text.find(c.Message), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - address.size()), address);
    }
}

TEST(TaldorClient, ARunningRequestCanBeCancelled) {
    TLinkServerOptions options;
    options.Misbehave = TMisbehaviour::Slow;
    options.DelayMs = 5000;
    TTestService service(TwoDrivers(), options);
    TTaldorClient client(ClientOptions(service.BaseUrl()));
    bool wasBusy = false;
    // The timer fires on the event loop that LoadDrivers runs while it waits. Busy is therefore
    // read, and Cancel called, from inside the running request, 100 ms into a reply delayed by
    // 5000 ms.
    QTimer::singleShot(100, [&] {
        wasBusy = client.Busy();
        client.Cancel();
    });
    const auto failure = FailureOf([&] { client.LoadDrivers("acme"); });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(wasBusy);
    EXPECT_EQ(failure->Kind, TTaldorFailure::fkCancelled);
    // Once the cancelled call has thrown, the client is no longer busy.
    EXPECT_FALSE(client.Busy());
}

} // namespace
