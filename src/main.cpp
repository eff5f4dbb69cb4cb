// orvane: the attendance and payroll program.
//   orvane                          start with the settings file and data file beside the program
//   orvane --settings FILE          use FILE as the settings file
//   orvane --data-file FILE         use FILE as the data file of this run
//   orvane --create-data-file FILE  write a new empty data file and end (what an installer does)
//   orvane --help                   print this usage and end

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <iostream>
#include <memory>

#include "app/formmain.h"
#include "screens/connectscreens.h"
#include "store/appdata.h"

namespace {

// The program's path with another extension: the settings file and the default data file lie beside it.
QString BesideProgram(const QString& program, const QString& extension) {
    const QFileInfo info(program);
    return info.absolutePath() + "/" + info.completeBaseName() + extension;
}

const char* const Usage =
    "使い方: orvane [--settings FILE] [--data-file FILE]\n"
    "        orvane --create-data-file FILE\n"
    "        orvane --help\n"
    "\n"
    "  --settings FILE          設定ファイルとして FILE を使います (既定: プログラムと同じ場所の orvane.ini)\n"
    "  --data-file FILE         今回の起動で FILE をデータファイルとして開きます\n"
    "  --create-data-file FILE  空のデータファイル FILE を作成して終了します\n"
    "  --help, -h               この使い方を表示して終了します\n";

int CreateEmptyDataFile(const QString& path) {
    try {
        CreateDataFile(path.toStdString());
        std::cout << "created " << path.toStdString() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    // The usage and making a data file need no window system.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::cout << Usage;
            return 0;
        }
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--create-data-file")
            return CreateEmptyDataFile(QString::fromLocal8Bit(argv[i + 1]));

    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane");
    QApplication::setApplicationDisplayName("Orvane");
    // The toolkit's own dialogs (file choice, message buttons) in Japanese, when its translations are installed.
    QTranslator toolkitTexts;
    if (toolkitTexts.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);
    // A light look whatever the desktop's theme.
    if (QStyle* style = QStyleFactory::create("Fusion")) QApplication::setStyle(style);
    QApplication::setPalette(QApplication::style()->standardPalette());

    const QString program = QApplication::applicationFilePath();
    TStartupPaths paths{program, BesideProgram(program, ".ini"), BesideProgram(program, ".sqlite3"), {}};
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        if (args[i] == "--settings" && !value.isEmpty()) {
            paths.SettingFileName = QFileInfo(value).absoluteFilePath();
            ++i;
        } else if (args[i] == "--data-file" && !value.isEmpty()) {
            paths.DataFileOverride = QFileInfo(value).absoluteFilePath();
            ++i;
        } else {
            std::cerr << Usage;
            return 2;
        }
    }

    bool restart = false;
    {
        auto form = std::make_unique<TFormMain>(paths);
        ConnectScreens(*form, form->PanelMain());
        if (!form->FormCreate()) return 1;
        // Maximised; where no window manager maximises (a bare X server), the screen's size all the same.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) form->setGeometry(screen->availableGeometry());
        form->showMaximized();
        app.exec();
        restart = form->RestartRequested();
    } // the data file is closed here, before a new start opens it
#ifndef Q_OS_WIN
    if (restart) QProcess::startDetached(program, args.mid(1));
#else
    (void)restart; // the restart batch file starts the program again
#endif
    return 0;
}
