#pragma once
// TLinkServer: the substitute attendance service on a loopback port. HTTPS with the certificate it is given
// (or plain HTTP, or a TLS 1.1-only server, for the tests of refused connections); answers
// GET /accounts.php?token=CODE, GET /ACCOUNT/api/drivers and GET /ACCOUNT/api/driver/ID/attendances?start=&end=
// from its content, and misbehaves on request.

#include <QObject>
#include <QString>
#include <memory>

#include "linkcontent.h"

class QTcpServer;
class QTcpSocket;

enum class TMisbehaviour {
    None,
    ErrorStatus, // 500 Internal Server Error
    Slow,        // the reply after DelayMs
    BrokenJson,  // the reply cut in the middle
    WrongShape,  // an object where an array belongs, an array where an object belongs
    HugeArray,   // an array of more than 10 MB
};

struct TLinkServerOptions {
    QString CertFile; // PEM certificate (chain) of the server
    QString KeyFile;  // PEM private key
    bool Plain = false;
    bool Tls11Only = false;
    quint16 Port = 0; // 0: any free port
    TMisbehaviour Misbehave = TMisbehaviour::None;
    QString MisbehavePath; // misbehave only where the path contains this (empty: everywhere)
    int DelayMs = 5000;
};

// Reads "none", "status", "slow", "broken", "shape", "huge"; false for any other text.
bool ParseMisbehaviour(const QString& text, TMisbehaviour& result);

class TLinkServer : public QObject {
    Q_OBJECT
public:
    TLinkServer(TLinkServerOptions options, std::unique_ptr<TLinkContent> content, QObject* parent = nullptr);
    ~TLinkServer() override;

    // Listens on 127.0.0.1; false with ErrorText() when the certificate or the port cannot be used.
    bool Start();
    quint16 Port() const;
    QString ErrorText() const { return FError; }
    // The requests answered so far (the tests read which addresses were asked for).
    const QStringList& Requests() const { return FRequests; }

private:
    TLinkServerOptions FOptions;
    std::unique_ptr<TLinkContent> FContent;
    QTcpServer* FServer = nullptr;
    QString FError;
    QStringList FRequests;

    void Accept(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const QByteArray& requestLine);
    // The status and body of a request path with its query.
    std::pair<int, QByteArray> Route(const QString& target) const;
    bool MisbehavesOn(const QString& path) const;
};
