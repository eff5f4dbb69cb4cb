#pragma once
// What the substitute attendance service answers: the link code check, the driver list and a driver's days of a
// period, as JSON bodies. Two sources: generated (drivers named after the employees of a data file, or made up
// from a seed, with attendance made up from the seed, the driver and the day) and a folder of JSON files
// answered as they are.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TLinkContent {
public:
    virtual ~TLinkContent() = default;
    // The check reply of a link code (an account of id 0 for an unknown code).
    virtual QByteArray Account(const QString& code) const = 0;
    // The driver list of an account; none for an unknown account.
    virtual std::optional<QByteArray> Drivers(const QString& account) const = 0;
    // A driver's days from start to end; none for an unknown account or driver.
    virtual std::optional<QByteArray> Attendances(const QString& account, int driverID, QDate start,
                                                  QDate end) const = 0;
};

struct TGeneratedDriver {
    int ID = 0;
    QString Name;
    QString Memo;
};

struct TGeneratedOptions {
    QString Code = "DEMO-ORVANE";
    QString Account = "orvane-demo";
    unsigned Seed = 1;
    std::vector<TGeneratedDriver> Drivers;
    // Days after this one have no attendance yet; this day has the start punch only.
    QDate Today = QDate::currentDate();
};

// Drivers for the enrolled employees of a data file: a tied employee keeps his driver's ID, the others get
// 999 + their employee ID (or the next free number); the remark is the department. Fails with a message.
std::vector<TGeneratedDriver> DriversOfDataFile(const QString& fileName);
// count drivers with names made up from the seed, IDs 1001, 1002, ...
std::vector<TGeneratedDriver> MadeUpDrivers(int count, unsigned seed);

std::unique_ptr<TLinkContent> MakeGeneratedContent(TGeneratedOptions options);
// Files: accounts.json (an object: link code -> check reply), drivers.json (the driver list reply) and
// attendances/<driver ID>.json (that driver's reply, whatever the period). An account is known when a check
// reply names it.
std::unique_ptr<TLinkContent> MakeFolderContent(const QString& folder);
