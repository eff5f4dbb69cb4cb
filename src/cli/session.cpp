/*
 * Opens the shared state every command needs, and provides the argument checks and terminal
 * formatting the commands use. The constructor installs the settings file's objects and then the
 * data file's object as process-wide globals, so the code the commands reach reads them from
 * there. The destructor unsets each global only while it still points at the session's own object.
 * The parse and check functions throw TCliError, and their messages use CR LF breaks, which main
 * turns into plain LF for the terminal.
 */
#include "cli/session.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdlib>

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/styles.h"
#include "domain/numfmt.h"
#include "domain/salary.h"
#include "store/appdata.h"

namespace fs = std::filesystem;

namespace {

// Turns the data file's last open fault into a message. Any fault not listed here reads as "not a
// data file".
std::string OpenFault(TAppData& data) {
    const std::string file = data.FileName();
    switch (data.LastFault()) {
    case dffMissing:
        return "データファイルが見つかりませんでした。\r\n" + file;
    case dffLocked:
        return "データファイルは他のプログラムで使用中です。\r\n" + file;
    case dffReadOnly:
        return "データファイルに書き込めません。\r\n" + file + "\r\n" + data.LastError();
    case dffDamaged:
        return "データファイルが壊れています。\r\n" + file + "\r\n" + data.LastError() +
               "\r\nバックアップから復元してください。";
    default:
        return "データファイルではありません。\r\n" + file + "\r\n" + data.LastError();
    }
}

} // namespace

TCliSession::TCliSession(const TCliArgs& args) {
    // The settings are installed before the data file is opened, so the salary captions and the
    // style are in place when the data is read.
    if (args.Has("settings")) {
        FSettingFile = fs::absolute(args.Value("settings"));
        if (!fs::is_regular_file(FSettingFile))
            throw TCliError("設定ファイルが見つかりませんでした。\r\n" + FSettingFile.string());
        FLocalSetting = std::make_unique<TLocalSetting>(FSettingFile.string());
        SetLocalSetting(FLocalSetting.get());
        SalaryCaptions().OverMinimumName = FLocalSetting->Read(LocalKeys::Salary::OverMinimumName);
        SalaryCaptions().DefaultCommissionOverSuffix =
            FLocalSetting->Read(LocalKeys::Salary::DefaultCommissionOverSuffix);
        FStyle = std::make_unique<TKestDriverStyle>(FSettingFile.string());
        SetKestDriverStyle(FStyle.get());
    }
    FData = std::make_unique<TAppData>();
    FData->SetFileName(fs::absolute(args.Value("data-file")).string());
    if (!FData->Connect()) throw TCliError(OpenFault(*FData));
    SetAppData(FData.get());
    // The steps of the program's start-up after the file is open.
    const bool hadSnapshots = FData->ExistsTable("salary_employees");
    FSchemaUpdated = FData->Maintenance();
    // Refused only when no company loads and the file holds no company at all.
    if (FData->LoadCompany(FData->Company()) == 0 && FData->GetCompanyCount() == 0)
        throw TCliError("データファイルに会社が登録されていません。\r\nプログラムで会社を登録してください。");
    TCalcSetting setting;
    FData->LoadCalcSetting(setting);
    FData->ReplaceCalcSetting(setting);
    if (!hadSnapshots) FData->SetDefaultDataToSalaryEmployees();
}

TCliSession::~TCliSession() {
    // A global that now points at some other object is left as it is.
    if (AppData() == FData.get()) SetAppData(nullptr);
    if (LocalSetting() == FLocalSetting.get()) SetLocalSetting(nullptr);
    if (KestDriverStyle() == FStyle.get()) SetKestDriverStyle(nullptr);
}

void ParseMonth(const std::string& text, int& year, int& month) {
    const QStringList parts = QString::fromStdString(text).split('-');
    bool yearOk = false, monthOk = false;
    // The year must be four characters and the month one or two, so "2026-11" and "2026-1" pass,
    // while "26-11" and "2026-011" are refused.
    if (parts.size() == 2 && parts[0].size() == 4 && parts[1].size() >= 1 && parts[1].size() <= 2) {
        year = parts[0].toInt(&yearOk);
        month = parts[1].toInt(&monthOk);
    }
    if (!yearOk || !monthOk || year < 1900 || month < 1 || month > 12)
        throw TCliError("月の指定が正しくありません: " + text + "\r\n例) --month 2026-11");
}

int ParseYear(const std::string& text) {
    bool ok = false;
    const int year = QString::fromStdString(text).toInt(&ok);
    if (!ok || year < 1900 || year > 9999 || text.size() != 4)
        throw TCliError("年の指定が正しくありません: " + text + "\r\n例) --year 2026");
    return year;
}

int ParseEmployee(TAppData& data, const std::string& text) {
    bool ok = false;
    // Trimming lets "1, 5" from ParseEmployees give " 5" and still parse.
    const int id = QString::fromStdString(text).trimmed().toInt(&ok);
    TEmployee employee;
    if (!ok || id <= 0 || !data.LoadEmployee(id, employee)) throw TCliError("従業員が見つかりません: " + text);
    return id;
}

std::vector<int> ParseEmployees(TAppData& data, const std::string& text) {
    std::vector<int> ids;
    for (const QString& part : QString::fromStdString(text).split(','))
        ids.push_back(ParseEmployee(data, part.toStdString()));
    return ids;
}

void CheckOutputFile(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    const QFileInfo folder(file.absolutePath());
    if (file.isDir()) throw TCliError("出力先はフォルダーです: " + path);
    if (!folder.isDir()) throw TCliError("出力先のフォルダーがありません: " + folder.absoluteFilePath().toStdString());
    // An existing file must itself be writable; a new file needs a writable folder.
    if (file.exists() ? !file.isWritable() : !folder.isWritable()) throw TCliError("出力先に書き込めません: " + path);
}

std::string YenText(double amount) {
    return FormatFloat(",0", amount);
}

std::string Padded(const std::string& text, int columns) {
    int width = 0;
    for (const QChar ch : QString::fromStdString(text))
        width += ch.unicode() < 0x1100 || (ch.unicode() >= 0xFF61 && ch.unicode() <= 0xFF9F) ? 1 : 2;
    return text + std::string(size_t(std::max(1, columns - width)), ' ');
}
