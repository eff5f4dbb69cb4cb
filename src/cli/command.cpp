/*
 * Builds each command's option list from its own options plus the base's, and both Usage and Parse
 * read that same list, so an option added in Options is listed in the help and accepted by the
 * parser with no further change. TCliOutput keeps one flag between Progress and EndProgress so
 * that a progress line is ended only when one was drawn.
 */
#include "cli/command.h"

#include <ostream>
#include <sstream>

const std::string& TCliArgs::Value(const std::string& name) const {
    // A missing name gets a reference to this single static empty string, so the returned
    // reference stays valid.
    static const std::string none;
    const auto found = FValues.find(name);
    return found == FValues.end() ? none : found->second;
}

void TCliOutput::Progress(const std::string& what, int done, int total) {
    if (Quiet) return;
    // The carriage return puts each update back at the start of the same stderr line.
    Err << "\r" << what << " " << done << "/" << total << std::flush;
    FProgressShown = true;
}

void TCliOutput::EndProgress() {
    if (!FProgressShown) return;
    Err << "\n" << std::flush;
    FProgressShown = false;
}

std::vector<TCliOption> TCommand::AllOptions() const {
    std::vector<TCliOption> options = Options();
    // The command's own options come first, then --json, --quiet and --help, which is also the
    // order Usage lists them in.
    if (JsonOutput()) options.push_back({"json", "", "表の代わりに JSON を出力します"});
    options.push_back({"quiet", "", "経過を表示しません"});
    options.push_back({"help", "", "この説明を表示します"});
    return options;
}

std::string TCommand::Usage() const {
    std::ostringstream text;
    text << "使い方: orvane-cli " << Name();
    for (const TCliOption& option : AllOptions()) {
        std::string form = "--" + option.Name + (option.Placeholder.empty() ? "" : " " + option.Placeholder);
        text << " " << (option.Required ? form : "[" + form + "]");
    }
    text << "\n" << Help() << "\n\n";
    for (const TCliOption& option : AllOptions()) {
        std::string form = "  --" + option.Name + (option.Placeholder.empty() ? "" : " " + option.Placeholder);
        // Help texts start at column 24. A form 24 bytes or longer gets one space instead, and the
        // width is counted in bytes.
        text << form << std::string(form.size() < 24 ? 24 - form.size() : 1, ' ') << option.Help << "\n";
    }
    return text.str();
}

TCliArgs TCommand::Parse(const std::vector<std::string>& arguments) const {
    const std::vector<TCliOption> options = AllOptions();
    TCliArgs args;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const TCliOption* option = nullptr;
        for (const TCliOption& o : options)
            if (word == "--" + o.Name) option = &o;
        if (!option) throw TCliError("不明なオプションです: " + word);
        if (args.Has(option->Name)) throw TCliError("オプションが重複しています: " + word);
        if (option->Placeholder.empty()) {
            args.Set(option->Name, "");
            continue;
        }
        // A value may not begin with "--". In "--month --csv x", --month is refused for a missing
        // value rather than taking "--csv" as its value.
        if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0)
            throw TCliError("オプションに値がありません: " + word);
        args.Set(option->Name, arguments[++i]);
    }
    // With --help the required options are not checked, so "ledger --help" works without
    // --data-file.
    if (args.Has("help")) return args;
    for (const TCliOption& o : options)
        if (o.Required && !args.Has(o.Name)) throw TCliError("オプションを指定してください: --" + o.Name);
    return args;
}

std::vector<std::unique_ptr<TCommand>> AllCommands() {
    std::vector<std::unique_ptr<TCommand>> commands;
    commands.push_back(MakePayrollCommand());
    commands.push_back(MakePayslipsCommand());
    commands.push_back(MakeLedgerCommand());
    commands.push_back(MakeTimeCardsCommand());
    commands.push_back(MakeBackupCommand());
    commands.push_back(MakeRestoreCommand());
    commands.push_back(MakeCheckCommand());
    return commands;
}
