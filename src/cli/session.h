#pragma once
// What every command of orvane-cli shares: the data file opened as the program opens it (the same exclusive
// lock: while the program has the file open a command is refused with the "in use" message, and the program
// refuses the file while a command runs; the schema upkeep; the company and the rule set), the settings file
// when one is named, and the checks of the arguments that name months, employees and output files.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"

class TAppData;
class TKestDriverStyle;
class TLocalSetting;

class TCliSession {
public:
    // Opens --data-file, and --settings when given (a settings file that does not exist yet is refused).
    explicit TCliSession(const TCliArgs& args);
    ~TCliSession();
    TCliSession(const TCliSession&) = delete;
    TCliSession& operator=(const TCliSession&) = delete;

    TAppData& Data() { return *FData; }
    // Empty when no settings file was named.
    const std::filesystem::path& SettingFile() const { return FSettingFile; }
    // Whether the schema upkeep changed the file when it was opened.
    bool SchemaUpdated() const { return FSchemaUpdated; }

private:
    std::unique_ptr<TAppData> FData;
    std::unique_ptr<TLocalSetting> FLocalSetting;
    std::unique_ptr<TKestDriverStyle> FStyle;
    std::filesystem::path FSettingFile;
    bool FSchemaUpdated = false;
};

// "2026-11" as year and month; refuses anything else.
void ParseMonth(const std::string& text, int& year, int& month);
// A year from 1900 to 9999.
int ParseYear(const std::string& text);
// An employee's identifier: a positive whole number naming a stored employee.
int ParseEmployee(TAppData& data, const std::string& text);
// "1,5,7": each an employee as above.
std::vector<int> ParseEmployees(TAppData& data, const std::string& text);
// Refuses, before anything is done, an output file that cannot be written: a missing folder, a folder or a
// file that may not be written, or a folder in its place.
void CheckOutputFile(const std::string& path);
// An amount in yen as the screens show it: "123,456".
std::string YenText(double amount);
// A text for a terminal line: the name padded to a width of columns (a Japanese letter takes two).
std::string Padded(const std::string& text, int columns);
