/*
 * Fetches pages from the linked service over HTTPS with Qt and turns each failure into a
 * TTaldorFailure carrying a kind and a message that ends with the address. Get runs one request at
 * a time inside a local event loop and enforces a deadline, a byte limit and cancellation through
 * flags that the reply's handlers and Cancel set. ReadReply wraps Get with a parser and turns its
 * reply errors into failures. The public loaders build their addresses from the configured base
 * URL and, where needed, a checked account name.
 */
#include "link/taldorclient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {

const char* const AcceptedTypes = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

std::string WithAddress(const std::string& message, const std::string& address) {
    // The message and the address are joined by a CRLF line break.
    return message + "\r\n" + address;
}

std::string CertificateProblem(const QList<QSslError>& errors) {
    // The first error with a known kind decides the text; other kinds are skipped, and if no error
    // has a known kind, the generic text is used.
    for (const QSslError& e : errors) {
        switch (e.error()) {
        case QSslError::HostNameMismatch:
            return "証明書の名前が接続先のホスト名と一致しません";
        case QSslError::CertificateExpired:
            return "証明書の有効期限が切れています";
        case QSslError::CertificateNotYetValid:
            return "証明書の有効期間がまだ始まっていません";
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            return "信頼されていない証明書です";
        default:
            break;
        }
    }
    return "証明書を検証できませんでした";
}

// The system's authorities, read once (reading them takes a noticeable moment).
const QList<QSslCertificate>& SystemAuthorities() {
    // A function-local static is initialised only once, on first use.
    static const QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    return authorities;
}

QSslConfiguration VerifyingConfiguration(const TTaldorClientOptions& options) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    // Requires TLS 1.2 or later and verification of the server's certificate.
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // With no CAFile, the default configuration's authorities are used unchanged; a given file
    // adds to the system authorities rather than replacing them.
    if (!options.CAFile.empty()) {
        const QList<QSslCertificate> extra =
            QSslCertificate::fromPath(QString::fromStdString(options.CAFile), QSsl::Pem);
        // A file that yields no certificates fails the setup instead of connecting without the
        // extra authorities.
        if (extra.isEmpty())
            throw TTaldorFailure(TTaldorFailure::fkSetup, "認証局の証明書ファイルを読み込めません: " + options.CAFile);
        conf.setCaCertificates(SystemAuthorities() + extra);
    }
    return conf;
}

} // namespace

std::string CheckTaldorBaseUrl(const std::string& baseUrl) {
    if (baseUrl.empty()) return "連携サービスのアドレスが設定されていません（設定ファイルの Taldor/BaseURL）";
    const QUrl url(QString::fromStdString(baseUrl), QUrl::StrictMode);
    const bool usable = url.isValid() && url.scheme().compare("https", Qt::CaseInsensitive) == 0 &&
                        !url.host().isEmpty() && url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
                        url.path().endsWith('/');
    if (usable) return {};
    return "連携サービスのアドレスが正しくありません（https:// で始まり / で終わるアドレスを設定してください）: " +
           baseUrl;
}

TTaldorClient::TTaldorClient(TTaldorClientOptions options, QObject* parent)
    : QObject(parent), FOptions(std::move(options)), FManager(new QNetworkAccessManager(this)) {}

TTaldorClient::~TTaldorClient() {
    // Aborts any request still running when the client goes away.
    Cancel();
}

void TTaldorClient::Cancel() {
    if (!FReply) return;
    // The flag is set before abort, because abort ends the loop in Get, which then reads the flag
    // to report a cancellation.
    FCancelled = true;
    FReply->abort();
}

std::string TTaldorClient::Get(const std::string& address) {
    // Get waits in a nested event loop, so another call can arrive while a request runs; such a
    // call is refused.
    if (Busy()) throw TTaldorFailure(TTaldorFailure::fkSetup, "前の通信が終わっていません");
    // This checks the configured base URL, not the address passed in.
    if (const std::string why = CheckTaldorBaseUrl(FOptions.BaseUrl); !why.empty())
        throw TTaldorFailure(TTaldorFailure::fkSetup, why);
    QNetworkRequest request(QUrl(QString::fromStdString(address), QUrl::StrictMode));
    request.setRawHeader("Accept", AcceptedTypes);
    // Redirects are not followed, so a 3xx reply fails the status check below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setSslConfiguration(VerifyingConfiguration(FOptions));

    // The flags are reset for each request so that an earlier abort does not mark this one.
    FCancelled = FTimedOut = FTooLarge = false;
    // The deleter disconnects every handler so none runs after Get returns, and it defers deletion
    // to the event loop.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(FManager->get(request), [](QNetworkReply* r) {
        r->disconnect();
        r->deleteLater();
    });
    // FReply lets Cancel reach the reply while the loop runs.
    FReply = reply.get();
    QList<QSslError> sslErrors;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply.get(), [this, r = reply.get()] {
        FTimedOut = true;
        r->abort();
    });
    connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
            [this, r = reply.get()](qint64 received, qint64 total) {
                // Both the bytes received and the announced total are checked, so a reply
                // announced as too large is aborted before its body arrives.
                if (received > FOptions.MaxBytes || total > FOptions.MaxBytes) {
                    FTooLarge = true;
                    r->abort();
                }
            });
    connect(reply.get(), &QNetworkReply::sslErrors, reply.get(),
            [&sslErrors](const QList<QSslError>& errors) { sslErrors += errors; });
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(FOptions.TimeoutMs);
    if (OnBusyChange) OnBusyChange(true);
    // A reply that has already finished will not emit finished again, so the loop would otherwise
    // never end.
    if (!reply->isFinished()) loop.exec();
    deadline.stop();
    // FReply is cleared before the busy flag is reported off, so a Cancel after this point does
    // nothing.
    FReply = nullptr;
    if (OnBusyChange) OnBusyChange(false);

    // The flags are checked before the reply's error, because each of these aborts would otherwise
    // look like the same cancelled request.
    if (FCancelled) throw TTaldorFailure(TTaldorFailure::fkCancelled, WithAddress("通信を中止しました", address));
    if (FTimedOut)
        throw TTaldorFailure(TTaldorFailure::fkTimeout,
                             WithAddress("サーバーから時間内に応答がありませんでした", address));
    if (FTooLarge) throw TTaldorFailure(TTaldorFailure::fkTooLarge, WithAddress("応答が大きすぎます", address));
    if (reply->error() == QNetworkReply::SslHandshakeFailedError)
        throw TTaldorFailure(TTaldorFailure::fkCertificate,
                             WithAddress(sslErrors.isEmpty() ? "安全な接続（TLS 1.2以上）を確立できませんでした"
                                                             : "サーバーの証明書を確認できませんでした: " +
                                                                   CertificateProblem(sslErrors),
                                         address));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP status was received, so those cases fall through to Fail.
    if (status != 0 && status != 200)
        throw TTaldorFailure(
            TTaldorFailure::fkStatus,
            WithAddress("サーバーがエラーを返しました（HTTP " + std::to_string(status) + "）", address));
    // Fail always throws, so the body is read only after a reply without errors.
    if (reply->error() != QNetworkReply::NoError) Fail(reply.get(), address);
    const QByteArray body = reply->readAll();
    // The size of the body actually read is checked as well.
    if (body.size() > FOptions.MaxBytes)
        throw TTaldorFailure(TTaldorFailure::fkTooLarge, WithAddress("応答が大きすぎます", address));
    return body.toStdString();
}

void TTaldorClient::Fail(QNetworkReply* reply, const std::string& address) const {
    switch (reply->error()) {
    case QNetworkReply::TimeoutError:
        throw TTaldorFailure(TTaldorFailure::fkTimeout,
                             WithAddress("サーバーから時間内に応答がありませんでした", address));
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        throw TTaldorFailure(TTaldorFailure::fkConnection, WithAddress("サーバーに接続できませんでした", address));
    default:
        throw TTaldorFailure(
            TTaldorFailure::fkConnection,
            WithAddress("通信に失敗しました（エラー番号 " + std::to_string(int(reply->error())) + "）", address));
    }
}

// Only a TTaldorReplyError from the parser becomes a reply failure; other exceptions pass through
// unchanged.
template <class T, class Reader> T TTaldorClient::ReadReply(const std::string& address, Reader reader) {
    const std::string body = Get(address);
    try {
        return reader(body);
    } catch (const TTaldorReplyError& e) {
        throw TTaldorFailure(TTaldorFailure::fkReply, WithAddress(e.what(), address));
    }
}

std::string TTaldorClient::AccountAddress(const std::string& account) const {
    // The account name is checked before it becomes part of an address.
    if (!IsPlainAccountName(account))
        throw TTaldorFailure(TTaldorFailure::fkSetup, "連携アカウントの設定が正しくありません");
    return TaldorAccountAddress(FOptions.BaseUrl, account);
}

TTaldorAccount TTaldorClient::CheckCode(const std::string& code) {
    // Code checks use the base URL directly, with no account path.
    return ReadReply<TTaldorAccount>(TaldorCheckAddress(FOptions.BaseUrl, code), ParseTaldorAccount);
}

std::vector<TTaldorDriver> TTaldorClient::LoadDrivers(const std::string& account) {
    return ReadReply<std::vector<TTaldorDriver>>(TaldorDriversAddress(AccountAddress(account)), ParseTaldorDrivers);
}

std::vector<TTaldorTimecard> TTaldorClient::LoadTimecards(const std::string& account, int driverID, TDateTime start,
                                                          TDateTime end) {
    return ReadReply<std::vector<TTaldorTimecard>>(
        TaldorTimecardsAddress(AccountAddress(account), driverID, start, end), ParseTaldorTimecards);
}
