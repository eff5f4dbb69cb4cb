#pragma once
// The command base of orvane-cli: a command has a name, a line of help, its options and a run. The base parses
// and checks the options (an unknown option, a missing value or a missing required option is refused with a
// message), prints the help, and gives each run its output: the result on stdout (a table, or JSON with
// --json), messages and the progress line on stderr (silent with --quiet).

#include <iosfwd>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A refusal of the command line or of the data: the message is printed on stderr and the program ends with a
// non-zero status.
class TCliError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TCliOption {
    std::string Name;        // without the leading "--"
    std::string Placeholder; // the value's placeholder, e.g. "F"; empty for a flag
    std::string Help;
    bool Required = false;
};

// The options given: name -> value ("" for a flag).
class TCliArgs {
public:
    bool Has(const std::string& name) const { return FValues.count(name) > 0; }
    const std::string& Value(const std::string& name) const;
    void Set(const std::string& name, const std::string& value) { FValues[name] = value; }

private:
    std::map<std::string, std::string> FValues;
};

// Where a run writes.
class TCliOutput {
public:
    TCliOutput(std::ostream& out, std::ostream& err, bool quiet, bool json)
        : Out(out), Err(err), Quiet(quiet), Json(json) {}
    std::ostream& Out;
    std::ostream& Err;
    const bool Quiet;
    const bool Json;
    // "<what> 12/300" on one line of stderr, rewritten in place; ended by EndProgress.
    void Progress(const std::string& what, int done, int total);
    void EndProgress();

private:
    bool FProgressShown = false;
};

class TCommand {
public:
    virtual ~TCommand() = default;
    virtual std::string Name() const = 0;
    virtual std::string Help() const = 0;
    // The command's own options; --help, and --quiet (and --json where JsonOutput) are added by the base.
    virtual std::vector<TCliOption> Options() const = 0;
    virtual bool JsonOutput() const { return false; }
    virtual int Run(const TCliArgs& args, TCliOutput& out) = 0;

    // Every option the command takes, its own and the base's.
    std::vector<TCliOption> AllOptions() const;
    // "使い方: orvane-cli <name> <options>" with each option's help.
    std::string Usage() const;
    // Parses the arguments after the command's name; throws TCliError.
    TCliArgs Parse(const std::vector<std::string>& arguments) const;
};

// The commands of orvane-cli, in the order the help lists them.
std::vector<std::unique_ptr<TCommand>> AllCommands();
std::unique_ptr<TCommand> MakePayrollCommand();
std::unique_ptr<TCommand> MakePayslipsCommand();
std::unique_ptr<TCommand> MakeLedgerCommand();
std::unique_ptr<TCommand> MakeTimeCardsCommand();
std::unique_ptr<TCommand> MakeBackupCommand();
std::unique_ptr<TCommand> MakeRestoreCommand();
std::unique_ptr<TCommand> MakeCheckCommand();
