/*
 * Makes the bodies of the substitute attendance service, either generated or read from a folder.
 * Generated attendance seeds a fresh mt19937 from the seed, the driver ID and the Julian day, so a
 * day's body does not depend on which other days or drivers were asked for, or in what order.
 * Drivers come from a data file's enrolled employees or are drawn from the seed. Folder content
 * rereads its files on every call, so edited files take effect without a restart. Both sources
 * return nullopt for an unknown account or driver, and the server turns that into a 404.
 */
#include "linkcontent.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <random>
#include <set>
#include <stdexcept>

#include "store/appdata.h"

namespace {

// Deterministic on every platform: the raw generator output only.
class TDayRng {
public:
    // Unsigned arithmetic wraps; seed 1, driver 1001 and day 2460767 give 1000003 + 7926919 +
    // 2460767 = 11387689.
    TDayRng(unsigned seed, int driverID, qint64 day)
        : FGen(seed * 1000003u + unsigned(driverID) * 7919u + unsigned(day)) {}
    // Takes the raw output modulo the range instead of a standard distribution, because the
    // distributions' algorithms differ between standard libraries while mt19937's output does not;
    // hi must not be below lo.
    int Int(int lo, int hi) { return lo + int(FGen() % unsigned(hi - lo + 1)); }
    // True for remainders 0 to percent - 1, so Chance(25) holds for 25 of the 100 values.
    bool Chance(int percent) { return int(FGen() % 100u) < percent; }

private:
    std::mt19937 FGen;
};

QString Stamp(const QDateTime& t) {
    return t.toString("yyyy-MM-dd HH:mm:ss");
}

// The action codes are 1 for in, 2 for out, 3 for break start and 4 for break end, as MadeUpDay
// and Break use them.
QJsonObject Punch(const QDateTime& t, int action, const QString& place) {
    return QJsonObject{{"time", Stamp(t)}, {"action", action}, {"status", 1}, {"place", place}};
}

// Gives the same length in several forms; 75 minutes gives h 1, m 15, hm 115 and hmstr "1:15",
// while 15 minutes gives "0:15".
QJsonObject Break(const QDateTime& start, int minutes, const QString& place) {
    const QDateTime end = start.addSecs(60 * minutes);
    return QJsonObject{{"start", Punch(start, 3, place)},
                       {"end", Punch(end, 4, place)},
                       {"place", place},
                       {"minutes", minutes},
                       {"h", minutes / 60},
                       {"m", minutes % 60},
                       {"hm", minutes / 60 * 100 + minutes % 60},
                       {"hmstr", QString("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar('0'))},
                       {"term", Stamp(start) + " - " + Stamp(end)}};
}

// The shift of a driver: day (8:00), night (20:00, its break after midnight) or early (5:00).
struct TShift {
    int StartHour;
    int Hours;
    int BreakAfterHours;
};

// IDs with remainder 1 work nights and those with remainder 2 start early; remainders 0 and 3 get
// the day shift.
TShift ShiftOf(int driverID) {
    switch (driverID % 4) {
    case 1:
        return {20, 9, 4};
    case 2:
        return {5, 9, 4};
    default:
        return {8, 9, 4};
    }
}

// One working day of a driver, or an empty object for a day off.
QJsonObject MadeUpDay(unsigned seed, int driverID, QDate date, QDate today) {
    TDayRng rng(seed, driverID, date.toJulianDay());
    const int weekday = date.dayOfWeek(); // 1 Monday ... 7 Sunday
    // The short-circuit order fixes how many draws happen: Sunday draws nothing, Saturday draws
    // Chance(25) before Chance(4), and reordering changes every later figure of the day. Days
    // after today are always off.
    if (weekday == 7 || (weekday == 6 && !rng.Chance(25)) || rng.Chance(4) || date > today) return {};
    const TShift shift = ShiftOf(driverID);
    const QString office = "本社営業所";
    // Clock-in falls between 20 minutes early and 5 minutes late, plus 0 to 59 seconds; for an
    // 8:00 shift, a draw of -20 gives 7:40:xx.
    const QDateTime in(date, QTime(shift.StartHour, 0).addSecs(60 * rng.Int(-20, 5) + rng.Int(0, 59)));
    // QDateTime carries over into the next date, so a night shift starting at 20:00 ends at 5:00
    // or later the next morning.
    const QDateTime out = in.addSecs(3600 * shift.Hours + 60 * rng.Int(0, 150) + rng.Int(0, 59));
    // The breaks hang off the full hour of clock-in: 20:03 gives 20:00, so the hour break starts
    // at 00:30 the next day and the optional 15 minutes start at 3:00.
    const QDateTime breakStart(in.date(), QTime(in.time().hour(), 0));
    QJsonArray breaks{Break(breakStart.addSecs(3600 * shift.BreakAfterHours + 1800), 60, "休憩所")};
    if (rng.Chance(30))
        breaks.append(Break(breakStart.addSecs(3600 * (shift.BreakAfterHours + 3)), 15, "サービスエリア"));
    QJsonObject day{{"date", date.toString("yyyy-MM-dd")}, {"in", Punch(in, 1, office)}, {"breaks", breaks}};
    QJsonArray punches{day["in"]};
    // Today's record has only the in punch, so the driver shows as still at work; attendances
    // lists the punches in time order.
    if (date < today) {
        day["out"] = Punch(out, 2, office);
        punches.append(day["out"]);
    }
    day["attendances"] = punches;
    return day;
}

// Anything that is not an array is written as an object, and a value that is neither becomes {}.
QByteArray Json(const QJsonValue& v) {
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

QByteArray NoAccount() {
    return Json(QJsonObject{{"id", 0}, {"name", ""}, {"status", 0}, {"token", ""}, {"memo", ""}});
}

class TGeneratedContent : public TLinkContent {
public:
    explicit TGeneratedContent(TGeneratedOptions o) : F(std::move(o)) {}

    QByteArray Account(const QString& code) const override {
        if (code != F.Code) return NoAccount();
        return Json(QJsonObject{
            {"id", 1}, {"name", F.Account}, {"status", 1}, {"token", F.Code}, {"memo", "デモ用アカウント"}});
    }
    std::optional<QByteArray> Drivers(const QString& account) const override {
        if (account != F.Account) return std::nullopt;
        QJsonArray list;
        for (const TGeneratedDriver& d : F.Drivers)
            list.append(
                QJsonObject{{"driver_id", d.ID}, {"name", d.Name}, {"status", 1}, {"branch_id", 1}, {"memo", d.Memo}});
        return Json(list);
    }
    std::optional<QByteArray> Attendances(const QString& account, int driverID, QDate start, QDate end) const override {
        // Stops after 400 working days, so a long period cannot grow the body without bound; start
        // after end or an invalid date gives an empty array.
        if (account != F.Account || !Known(driverID)) return std::nullopt;
        QJsonArray days;
        for (QDate d = start; d.isValid() && d <= end && days.size() < 400; d = d.addDays(1))
            if (QJsonObject day = MadeUpDay(F.Seed, driverID, d, F.Today); !day.isEmpty()) days.append(day);
        return Json(days);
    }

private:
    TGeneratedOptions F;
    bool Known(int driverID) const {
        for (const TGeneratedDriver& d : F.Drivers)
            if (d.ID == driverID) return true;
        return false;
    }
};

class TFolderContent : public TLinkContent {
public:
    explicit TFolderContent(QString folder) : FDir(std::move(folder)) {}

    QByteArray Account(const QString& code) const override {
        // accounts.json is read on each check, and a missing or unparsable file reads as no
        // accounts, which gives the id 0 reply.
        const QJsonValue reply = Accounts().value(code);
        return reply.isUndefined() ? NoAccount() : Json(reply);
    }
    std::optional<QByteArray> Drivers(const QString& account) const override {
        if (!KnownAccount(account)) return std::nullopt;
        return Read("drivers.json");
    }
    // The requested period is ignored; the whole file is returned.
    std::optional<QByteArray> Attendances(const QString& account, int driverID, QDate, QDate) const override {
        if (!KnownAccount(account)) return std::nullopt;
        return Read(QString("attendances/%1.json").arg(driverID));
    }

private:
    QDir FDir;
    std::optional<QByteArray> Read(const QString& name) const {
        QFile f(FDir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        return f.readAll();
    }
    QJsonObject Accounts() const { return QJsonDocument::fromJson(Read("accounts.json").value_or("{}")).object(); }
    bool KnownAccount(const QString& account) const {
        for (const QJsonValue& reply : Accounts())
            if (reply.toObject().value("name").toString() == account && !account.isEmpty()) return true;
        return false;
    }
};

} // namespace

// Connects only for loading and disconnects before building the list, so a failed connect throws
// before any driver is made.
std::vector<TGeneratedDriver> DriversOfDataFile(const QString& fileName) {
    TAppData data;
    data.SetFileName(fileName.toStdString());
    if (!data.Connect()) throw std::runtime_error("cannot open " + fileName.toStdString() + ": " + data.LastError());
    data.LoadCompany(data.Company());
    TEmployeeList employees;
    data.LoadEmployees(employees, TEmployeeFilter::Enrolled);
    TDepartmentList departments;
    data.LoadDepartments(departments);
    data.Disconnect();
    // The tied IDs are collected first, so an untied employee can never take one of them.
    std::set<int> used;
    for (const auto& e : employees)
        if (e->DriverID > 0) used.insert(e->DriverID);
    std::vector<TGeneratedDriver> drivers;
    for (const auto& e : employees) {
        int id = e->DriverID;
        // The empty loop body only steps past taken numbers; employee 3 gets 1002, or 1003 when
        // 1002 is taken.
        if (id <= 0)
            for (id = 999 + e->ID; used.count(id); ++id) {
            }
        // Recorded at once, so later untied employees skip it as well.
        used.insert(id);
        const TDepartment* department = FindByID(departments, e->DepartmentID);
        drivers.push_back(
            {id, QString::fromStdString(e->Name), department ? QString::fromStdString(department->Name) : QString()});
    }
    return drivers;
}

// Draws two values per driver from one generator; names can repeat, and every driver gets the same
// remark.
std::vector<TGeneratedDriver> MadeUpDrivers(int count, unsigned seed) {
    static const char* const family[] = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村"};
    static const char* const given[] = {"健太", "翔太", "大輔", "拓也", "直樹", "美咲", "陽子", "浩二"};
    std::mt19937 gen(seed);
    std::vector<TGeneratedDriver> drivers;
    for (int i = 0; i < count; ++i)
        drivers.push_back({1001 + i, QString("%1 %2").arg(family[gen() % 8], given[gen() % 8]), "第一営業所"});
    return drivers;
}

std::unique_ptr<TLinkContent> MakeGeneratedContent(TGeneratedOptions options) {
    return std::make_unique<TGeneratedContent>(std::move(options));
}

std::unique_ptr<TLinkContent> MakeFolderContent(const QString& folder) {
    return std::make_unique<TFolderContent>(folder);
}
