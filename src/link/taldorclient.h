#pragma once
// TTaldorClient: the HTTPS GET requests to the attendance service. The server's certificate and host name are
// verified against the system's certificate authorities and an optional extra authority file; TLS 1.2 or later;
// no redirects. Every request has a time limit and a size limit and can be cancelled while it runs. A request
// waits in a local event loop, so the program's windows keep repainting. A failure is a TTaldorFailure whose
// message is a Japanese description, a line break (CR LF) and the full address requested.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/taldorwire.h"

class QNetworkAccessManager;
class QNetworkReply;

class TTaldorFailure : public std::runtime_error {
public:
    enum TKind { fkConnection, fkCertificate, fkStatus, fkTimeout, fkCancelled, fkTooLarge, fkReply, fkSetup };
    TTaldorFailure(TKind kind, const std::string& message) : std::runtime_error(message), Kind(kind) {}
    TKind Kind;
};

struct TTaldorClientOptions {
    std::string BaseUrl;   // "https://host[:port]/path/" (HTTPS only, ends in "/")
    std::string CAFile;    // an extra certificate authority (PEM), trusted beside the system's; may be empty
    int TimeoutMs = 30000; // for the whole request
    qint64 MaxBytes = 4 * 1024 * 1024;
};

// Why a base address cannot be used (an empty text when it can).
std::string CheckTaldorBaseUrl(const std::string& baseUrl);

class TTaldorClient : public QObject {
    Q_OBJECT
public:
    explicit TTaldorClient(TTaldorClientOptions options, QObject* parent = nullptr);
    ~TTaldorClient() override;

    const TTaldorClientOptions& Options() const { return FOptions; }

    // The link code check; the code travels percent-encoded. Fails as every request does.
    TTaldorAccount CheckCode(const std::string& code);
    std::vector<TTaldorDriver> LoadDrivers(const std::string& account);
    std::vector<TTaldorTimecard> LoadTimecards(const std::string& account, int driverID, TDateTime start,
                                               TDateTime end);

    // One GET: the reply body, or a TTaldorFailure.
    std::string Get(const std::string& address);
    // Ends the running request (it fails as cancelled); nothing when none runs.
    void Cancel();
    bool Busy() const { return !FReply.isNull(); }

    // Runs when a request starts and when it ends (a progress dialog shows and hides with it).
    std::function<void(bool running)> OnBusyChange;

private:
    TTaldorClientOptions FOptions;
    QNetworkAccessManager* FManager;
    QPointer<QNetworkReply> FReply;
    bool FCancelled = false;
    bool FTimedOut = false;
    bool FTooLarge = false;

    std::string AccountAddress(const std::string& account) const;
    [[noreturn]] void Fail(QNetworkReply* reply, const std::string& address) const;
    // The reader's result, or a failure naming the address.
    template <class T, class Reader> T ReadReply(const std::string& address, Reader reader);
};
