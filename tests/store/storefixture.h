#pragma once
// A fresh data file in a temporary folder, opened by a data module for company 1 with its own rule set.

#include "store/appdatasql.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/appdata.h"

class TTempFolder {
public:
    TTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        Path = pattern;
    }
    ~TTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string File(const std::string& name) const { return (Path / name).string(); }
    std::filesystem::path Path;
};

class StoreTest : public ::testing::Test {
protected:
    TTempFolder Folder;
    std::string FileName = Folder.File("data.db");
    TCalcSetting Setting;
    TAppData Data;

    void SetUp() override {
        CreateDataFile(FileName);
        Data.SetFileName(FileName);
        ASSERT_TRUE(Data.Connect()) << Data.LastError();
        Data.Company().ID = 1;
        Data.Company().Name = "テスト運輸";
        ASSERT_EQ(Data.SaveCompany(Data.Company()), 1);
        Data.SetCalcSetting(&Setting);
    }

    // The stored value and its SQLite type of one column of the first matching row.
    std::pair<std::string, std::string> Raw(const std::string& column, const std::string& table,
                                            const std::string& where = "1=1") {
        TQuery q = Sql(Data).Select("SELECT typeof(" + column + ") AS t, " + column + " AS v FROM " + table +
                                    " WHERE " + where);
        if (q.Eof()) return {"", ""};
        return {q.AsString("t"), q.AsString("v")};
    }

    // Makes the next write to the table fail inside the database, as a failing statement of a save would.
    void FailWritesTo(const std::string& table) {
        Sql(Data).ExecSQL("CREATE TRIGGER fail_" + table + " BEFORE INSERT ON " + table +
                          " BEGIN SELECT RAISE(ABORT, 'test failure'); END");
    }
};

inline TDateTime D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}
inline TDateTime DT(int y, int m, int d, int h, int n) {
    return EncodeDateTime(y, m, d, h, n);
}
