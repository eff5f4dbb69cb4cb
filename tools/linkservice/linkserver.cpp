/*
 * Runs a loopback HTTP/1.1 server over QTcpServer or QSslServer that answers one request per
 * connection. Accept buffers a socket's bytes until the header ends and passes on only the request
 * line; other headers and any body are ignored. Answer routes the line through Route, records the
 * target, applies the configured misbehaviour and writes the reply with Connection: close, and the
 * socket deletes itself once disconnected. Start has to succeed before Port reports anything but
 * 0.
 */
#include "linkserver.h"

#include <QFile>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <cctype>
#include <memory>

namespace {

// Covers the codes Answer produces; any other code, including 500, reads Internal Server Error.
QByteArray StatusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    default:
        return "Internal Server Error";
    }
}

// Repeats one fixed day until the body passes 10 MB plus 1 KB, then drops the trailing comma so
// the array still parses.
QByteArray HugeArray() {
    const QByteArray day =
        R"({"date":"2025-04-01","in":{"time":"2025-04-01 08:00:00"},"out":{"time":"2025-04-01 17:00:00"}},)";
    QByteArray body = "[";
    while (body.size() < 10 * 1024 * 1024 + 1024)
        body += day;
    body.chop(1);
    return body + "]";
}

QByteArray Spoiled(TMisbehaviour how, const QByteArray& body) {
    switch (how) {
    case TMisbehaviour::BrokenJson:
        // Keeps the first half but at least one byte, so even a short body is cut; a 20-byte body
        // keeps 10 bytes.
        return body.left(std::max<qsizetype>(1, body.size() / 2));
    case TMisbehaviour::WrongShape:
        // An array is wrapped as the value of an object's "data", and an object becomes a
        // one-element array.
        return body.startsWith('[') ? "{\"data\":" + body + "}" : "[" + body + "]";
    case TMisbehaviour::HugeArray:
        return HugeArray();
    default:
        return body;
    }
}

QSslKey ReadKey(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray pem = file.readAll();
    // QSslKey needs the algorithm named, so EC and then RSA are tried; a missing file or a key of
    // neither kind gives a null key, and Start fails.
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Ec, QSsl::Rsa}) {
        QSslKey key(pem, algorithm, QSsl::Pem);
        if (!key.isNull()) return key;
    }
    return {};
}

} // namespace

// Matches exactly and case-sensitively, and leaves result untouched when it returns false.
bool ParseMisbehaviour(const QString& text, TMisbehaviour& result) {
    static const std::pair<const char*, TMisbehaviour> names[] = {
        {"none", TMisbehaviour::None},        {"status", TMisbehaviour::ErrorStatus},
        {"slow", TMisbehaviour::Slow},        {"broken", TMisbehaviour::BrokenJson},
        {"shape", TMisbehaviour::WrongShape}, {"huge", TMisbehaviour::HugeArray}};
    for (const auto& [name, value] : names)
        if (text == name) {
            result = value;
            return true;
        }
    return false;
}

TLinkServer::TLinkServer(TLinkServerOptions options, std::unique_ptr<TLinkContent> content, QObject* parent)
    : QObject(parent), FOptions(std::move(options)), FContent(std::move(content)) {}

TLinkServer::~TLinkServer() = default;

bool TLinkServer::Start() {
    if (FOptions.Plain) {
        FServer = new QTcpServer(this);
    } else {
        const QList<QSslCertificate> chain = QSslCertificate::fromPath(FOptions.CertFile, QSsl::Pem);
        const QSslKey key = ReadKey(FOptions.KeyFile);
        if (chain.isEmpty() || key.isNull()) {
            FError = "cannot read the certificate " + FOptions.CertFile + " or its key " + FOptions.KeyFile;
            return false;
        }
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificateChain(chain);
        conf.setPrivateKey(key);
        // Clients are not asked for a certificate.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        conf.setProtocol(FOptions.Tls11Only ? QSsl::TlsV1_1 : QSsl::TlsV1_2OrLater);
        QT_WARNING_POP
        auto* server = new QSslServer(this);
        server->setSslConfiguration(conf);
        FServer = server;
    }
    // Drains every pending connection per signal; a QSslServer queues a socket only after its
    // handshake, so both kinds of server hand over sockets ready for plain reads.
    connect(FServer, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = FServer->nextPendingConnection())
            Accept(socket);
    });
    // Binds to loopback only; port 0 lets the system choose, and Port reads the result.
    if (!FServer->listen(QHostAddress::LocalHost, FOptions.Port)) {
        FError = FServer->errorString();
        return false;
    }
    return true;
}

quint16 TLinkServer::Port() const {
    return FServer ? FServer->serverPort() : 0;
}

void TLinkServer::Accept(QTcpSocket* socket) {
    // Deletion is tied to disconnect, so it happens whichever path closed the socket.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Shared so the buffer survives between readyRead calls of the copied lambda.
    auto received = std::make_shared<QByteArray>();
    auto read = [this, socket, received] {
        received->append(socket->readAll());
        // Every HTTP method starts with an uppercase letter, whereas a TLS record starts with byte
        // 0x16; the empty request line makes Answer reply 400.
        if (!received->isEmpty() && !std::isupper(static_cast<unsigned char>(received->at(0)))) {
            // Not an HTTP request (a TLS greeting sent to the plain server): answered as a plain server would.
            disconnect(socket, &QIODevice::readyRead, this, nullptr);
            Answer(socket, {});
            return;
        }
        // More than 16 KB without a header end is dropped unanswered and unrecorded; the check
        // comes first, so a complete but larger request is dropped too.
        if (received->size() > 16 * 1024) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        if (!received->contains("\r\n\r\n")) return;
        // Disconnected before answering so later bytes cannot start a second answer.
        disconnect(socket, &QIODevice::readyRead, this, nullptr);
        Answer(socket, received->left(received->indexOf("\r\n")));
    };
    connect(socket, &QIODevice::readyRead, this, read);
    // Runs once at once in case bytes were already buffered before the connect.
    read();
}

void TLinkServer::Answer(QTcpSocket* socket, const QByteArray& requestLine) {
    // "GET /x HTTP/1.1" splits into three parts; any other count gives 400 with an empty target.
    const QList<QByteArray> parts = requestLine.split(' ');
    const QString target = parts.size() == 3 ? QString::fromLatin1(parts[1]) : QString();
    auto [status, body] = parts.size() != 3   ? std::pair<int, QByteArray>{400, R"({"error":"bad request"})"}
                          : parts[0] == "GET" ? Route(target)
                                              : std::pair<int, QByteArray>{405, R"({"error":"method not allowed"})"};
    // Every answered request is recorded, including 400 and 405 replies.
    FRequests << target;
    // Judged on the path without its query, so MisbehavePath cannot pick out a query.
    const bool misbehave = MisbehavesOn(target.section('?', 0, 0));
    if (misbehave && FOptions.Misbehave == TMisbehaviour::ErrorStatus) {
        status = 500;
        body = R"({"error":"internal error"})";
    } else if (misbehave) {
        body = Spoiled(FOptions.Misbehave, body);
    }
    // Content-Length counts the spoiled body, so a client reads a cut body in full.
    const QByteArray reply =
        "HTTP/1.1 " + QByteArray::number(status) + " " + StatusText(status) +
        "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size()) +
        "\r\nConnection: close\r\n\r\n" + body;
    auto send = [socket, reply] {
        socket->write(reply);
        socket->disconnectFromHost();
    };
    // The timer's context is the socket, so if the socket is gone first, the reply is never sent.
    if (misbehave && FOptions.Misbehave == TMisbehaviour::Slow)
        QTimer::singleShot(FOptions.DelayMs, socket, send);
    else
        send();
}

std::pair<int, QByteArray> TLinkServer::Route(const QString& target) const {
    const QString path = target.section('?', 0, 0);
    // Gives an empty query when the target has no '?'.
    const QUrlQuery query(target.section('?', 1));
    static const QRegularExpression drivers("^/([^/?]+)/api/drivers$");
    // An account segment is any text without a slash; the driver ID has one to nine digits, so
    // toInt cannot overflow.
    static const QRegularExpression attendances("^/([^/?]+)/api/driver/(\\d{1,9})/attendances$");
    const QByteArray notFound = R"({"error":"not found"})";
    // An unknown token still gets 200, with the id 0 account.
    if (path == "/accounts.php") return {200, FContent->Account(query.queryItemValue("token", QUrl::FullyDecoded))};
    if (auto m = drivers.match(path); m.hasMatch()) {
        // The account is percent-decoded, so "my%20team" asks for "my team".
        const auto body = FContent->Drivers(QUrl::fromPercentEncoding(m.captured(1).toLatin1()));
        return body ? std::pair{200, *body} : std::pair{404, notFound};
    }
    if (auto m = attendances.match(path); m.hasMatch()) {
        const QDate start = QDate::fromString(query.queryItemValue("start"), "yyyy-MM-dd");
        const QDate end = QDate::fromString(query.queryItemValue("end"), "yyyy-MM-dd");
        // Both dates are required in exactly this form; "2025-4-1" is refused with 400.
        if (!start.isValid() || !end.isValid()) return {400, R"({"error":"start and end are yyyy-MM-dd"})"};
        const auto body = FContent->Attendances(QUrl::fromPercentEncoding(m.captured(1).toLatin1()),
                                                m.captured(2).toInt(), start, end);
        return body ? std::pair{200, *body} : std::pair{404, notFound};
    }
    return {404, notFound};
}

// An empty MisbehavePath matches every path, and otherwise any path containing it; "attendances"
// hits only attendance requests.
bool TLinkServer::MisbehavesOn(const QString& path) const {
    return FOptions.Misbehave != TMisbehaviour::None &&
           (FOptions.MisbehavePath.isEmpty() || path.contains(FOptions.MisbehavePath));
}
