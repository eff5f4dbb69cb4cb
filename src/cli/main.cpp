// orvane-cli: the month's work of Orvane without the window. "orvane-cli <command> [options]"; each command
// has --help. Exit status 0 on success; otherwise a message on stderr and a non-zero status.

#include <QApplication>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "store/datafilecheck.h"

namespace {

void PrintCommands(std::ostream& out) {
    out << "使い方: orvane-cli <コマンド> [オプション]\n\nコマンド:\n";
    for (const auto& command : AllCommands())
        out << "  " << command->Name() << std::string(12 - command->Name().size(), ' ') << command->Help() << "\n";
    out << "\n各コマンドの説明: orvane-cli <コマンド> --help\n";
}

// Messages carry the program's CR LF line breaks; a terminal takes LF.
std::string Lines(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// The toolkit's notes (no runtime folder, fonts looked up) are not the command's output: only its failures are
// shown, unless ORVANE_CLI_DEBUG is set.
void ToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg || qEnvironmentVariableIsSet("ORVANE_CLI_DEBUG"))
        std::cerr << message.toStdString() << "\n";
}

} // namespace

int main(int argc, char* argv[]) {
    // Printing needs a platform; without a display the command line draws offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(ToolkitMessage);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Orvane");

    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "help") {
        PrintCommands(words.empty() ? std::cerr : std::cout);
        return words.empty() ? 2 : 0;
    }
    for (auto& command : AllCommands()) {
        if (command->Name() != words[0]) continue;
        try {
            const TCliArgs args = command->Parse({words.begin() + 1, words.end()});
            if (args.Has("help")) {
                std::cout << command->Usage();
                return 0;
            }
            TCliOutput out(std::cout, std::cerr, args.Has("quiet"), args.Has("json"));
            return command->Run(args, out);
        } catch (const TCliError& e) {
            std::cerr << "\n" << Lines(e.what()) << "\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "\n" << Lines(DataErrorText(e)) << "\n";
            return 1;
        }
    }
    std::cerr << "不明なコマンドです: " << words[0] << "\n\n";
    PrintCommands(std::cerr);
    return 2;
}
