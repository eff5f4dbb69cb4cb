#pragma once
// The substitute attendance service in the test's own process: certificates made once per test run by the
// service's certificate script, a server on 127.0.0.1 answering from generated content or from a folder of JSON
// files the test writes, and a client that trusts the test authority.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "link/taldorclient.h"
#include "linkserver.h"

// ca.pem, server.pem, otherhost.pem, expired.pem, selfsigned.pem (each with its .key): those ctest made for the run
// (ORVANE_TEST_CERTS), or made now for this process.
inline QString TestCert(const QString& name) {
    static QTemporaryDir own;
    static const QString folder = qEnvironmentVariable("ORVANE_TEST_CERTS", own.path());
    static const bool made = [] {
        if (QFile::exists(folder + "/ca.pem")) return true;
        QProcess script;
        script.start("sh", {ORVANE_MAKE_CERTS, folder});
        return script.waitForFinished(60000) && script.exitCode() == 0;
    }();
    if (!made) ADD_FAILURE() << "the test certificates could not be made (is openssl installed?)";
    return folder + "/" + name;
}

// A folder of answers: accounts.json, drivers.json, attendances/<id>.json.
class TAnswerFolder {
public:
    TAnswerFolder() { QDir(FDir.path()).mkpath("attendances"); }
    QString Path() const { return FDir.path(); }
    void Write(const QString& name, const QByteArray& json) {
        QFile f(FDir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }

private:
    QTemporaryDir FDir;
};

// A running substitute service; certificate "server" unless told otherwise.
struct TTestService {
    std::unique_ptr<TLinkServer> Server;

    explicit TTestService(std::unique_ptr<TLinkContent> content, TLinkServerOptions options = {},
                          const QString& cert = "server") {
        if (options.CertFile.isEmpty()) {
            options.CertFile = TestCert(cert + ".pem");
            options.KeyFile = TestCert(cert + ".key");
        }
        Server = std::make_unique<TLinkServer>(options, std::move(content));
        EXPECT_TRUE(Server->Start()) << Server->ErrorText().toStdString();
    }
    std::string BaseUrl(const char* scheme = "https") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(Server->Port()) + "/";
    }
};

// A client of the service that trusts the test authority.
inline TTaldorClientOptions ClientOptions(const std::string& baseUrl, int timeoutMs = 10000) {
    TTaldorClientOptions o;
    o.BaseUrl = baseUrl;
    o.CAFile = TestCert("ca.pem").toStdString();
    o.TimeoutMs = timeoutMs;
    return o;
}

// With ORVANE_SHOT_DIR set, saves a picture of the widget there for a person to look at.
inline void Shot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("ORVANE_SHOT_DIR");
    if (!dir.isEmpty()) widget->grab().save(dir + "/" + name + ".png");
}

// Runs the action once ready() holds, checking every 10 ms without blocking (a request may be waiting in a local
// event loop below the caller); after about five seconds it fails the test and runs the action all the same.
inline void WhenReady(std::function<bool()> ready, std::function<void()> action, int tries = 500) {
    QTimer::singleShot(10, [ready, action, tries] {
        if (ready() || tries <= 0) {
            EXPECT_TRUE(ready()) << "not ready in time";
            action();
        } else {
            WhenReady(ready, action, tries - 1);
        }
    });
}
