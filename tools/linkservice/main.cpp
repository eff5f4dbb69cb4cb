// orvane-linkservice: a substitute attendance service on 127.0.0.1 for the demo and the tests.
//   orvane-linkservice --cert FILE --key FILE [--port N]
//       [--data-file FILE | --drivers N] [--seed N] [--code CODE] [--account NAME]   generated answers
//       [--folder DIR]                                                               answers from JSON files
//       [--misbehave none|status|slow|broken|shape|huge] [--misbehave-path TEXT] [--delay MS]
//       [--plain] [--tls11]
//       [--settings FILE --ca FILE]   points a settings file of the program at this service (the demo)
//       [--ready-file FILE]           writes the port there once the service answers

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <iostream>

#include "app/localsetting.h"
#include "linkcontent.h"
#include "linkserver.h"

namespace {

struct TArguments {
    TLinkServerOptions Server;
    TGeneratedOptions Generated;
    QString DataFile, Folder, Settings, CAFile, ReadyFile;
    // Used only when neither --folder nor --data-file is given.
    int Drivers = 8;
};

bool ReadArguments(const QStringList& args, TArguments& a) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& name = args[i];
        // Only these two names take no value; every other name consumes the next argument even
        // when it looks like an option, so "--port --plain" fails as a number.
        const bool flag = name == "--plain" || name == "--tls11";
        if (!flag && i + 1 >= args.size()) return false;
        const QString value = flag ? QString() : args[++i];
        // Starts true, so text options cannot fail; number parses and unknown misbehaviour names
        // set it false.
        bool number = true;
        if (name == "--cert")
            a.Server.CertFile = value;
        else if (name == "--key")
            a.Server.KeyFile = value;
        else if (name == "--port")
            a.Server.Port = quint16(value.toUInt(&number));
        else if (name == "--data-file")
            a.DataFile = value;
        else if (name == "--drivers")
            a.Drivers = value.toInt(&number);
        else if (name == "--seed")
            a.Generated.Seed = value.toUInt(&number);
        else if (name == "--code")
            a.Generated.Code = value;
        else if (name == "--account")
            a.Generated.Account = value;
        else if (name == "--folder")
            a.Folder = value;
        else if (name == "--misbehave")
            number = ParseMisbehaviour(value, a.Server.Misbehave);
        else if (name == "--misbehave-path")
            a.Server.MisbehavePath = value;
        else if (name == "--delay")
            a.Server.DelayMs = value.toInt(&number);
        else if (name == "--plain")
            a.Server.Plain = true;
        else if (name == "--tls11")
            a.Server.Tls11Only = true;
        else if (name == "--settings")
            a.Settings = value;
        else if (name == "--ca")
            a.CAFile = value;
        else if (name == "--ready-file")
            a.ReadyFile = value;
        else
            return false;
        if (!number) return false;
    }
    // Requires --plain or both a certificate and a key; a repeated option keeps its last value.
    return a.Server.Plain || (!a.Server.CertFile.isEmpty() && !a.Server.KeyFile.isEmpty());
}

// A folder takes precedence over a data file, and a data file over made-up drivers;
// DriversOfDataFile can throw, which main reports with code 1.
std::unique_ptr<TLinkContent> MakeContent(TArguments& a) {
    if (!a.Folder.isEmpty()) return MakeFolderContent(a.Folder);
    a.Generated.Drivers =
        a.DataFile.isEmpty() ? MadeUpDrivers(a.Drivers, a.Generated.Seed) : DriversOfDataFile(a.DataFile);
    return MakeGeneratedContent(a.Generated);
}

// The program's settings file learns the service's address and its certificate authority.
void PointSettingsHere(const TArguments& a, quint16 port) {
    TLocalSetting settings(a.Settings.toStdString());
    // Uses the port actually bound, so --port 0 works with the settings file too.
    settings.Write(LocalKeys::Taldor::BaseURL, "https://127.0.0.1:" + std::to_string(port) + "/");
    // Stored as an absolute path so the program finds the file from any working directory.
    if (!a.CAFile.isEmpty())
        settings.Write(LocalKeys::Taldor::CAFile, QFileInfo(a.CAFile).absoluteFilePath().toStdString());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TArguments a;
    if (!ReadArguments(QCoreApplication::arguments(), a)) {
        std::cerr << "usage: orvane-linkservice --cert FILE --key FILE [--port N] [--data-file FILE | --drivers N] "
                     "[--seed N] [--code CODE] [--account NAME] [--folder DIR] [--misbehave KIND] "
                     "[--misbehave-path TEXT] [--delay MS] [--plain] [--tls11] [--settings FILE --ca FILE] "
                     "[--ready-file FILE]\n";
        return 2;
    }
    try {
        // The content is built before the server exists, so a data file that cannot be read stops
        // the program before it listens.
        TLinkServer server(a.Server, MakeContent(a));
        if (!server.Start()) {
            std::cerr << server.ErrorText().toStdString() << "\n";
            return 1;
        }
        // Written only after Start, when the bound port is known.
        if (!a.Settings.isEmpty()) PointSettingsHere(a, server.Port());
        // endl flushes, so a parent reading stdout sees the line at once.
        std::cout << "listening on https://127.0.0.1:" << server.Port() << "/" << std::endl;
        // Written last, once the server listens, so the file's appearance means requests can be
        // sent; a file that cannot be opened is ignored.
        if (!a.ReadyFile.isEmpty()) {
            QFile ready(a.ReadyFile);
            if (ready.open(QIODevice::WriteOnly)) ready.write(QByteArray::number(server.Port()) + "\n");
        }
        // Runs the event loop until the process is stopped; the server on the stack lives that
        // long.
        return QCoreApplication::exec();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
