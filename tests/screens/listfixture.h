#pragma once
// A time card list on a fresh data file: company 1, a rule set closing on the 20th (Sunday the statutory
// holiday), the style, settings and pictures of the program, and helpers that store employees and cards
// through the data module's savers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "app/appglobals.h"
#include "app/formcreate.h"
#include "app/localsetting.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "screens/timecards/timecardeditactions.h"
#include "screens/timecards/timecardlist.h"
#include "store/appdata.h"
#include "store/storefixture.h"

// The program's process-wide settings, style and pictures around a data module, for as long as it lives.
struct TListGlobals {
    TLocalSetting Local;
    TKestDriverStyle Style;

    TListGlobals(const std::filesystem::path& folder, TAppData& data)
        : Local(folder / "orvane.ini"), Style((folder / "orvane.ini").string()) {
        SetAppData(&data);
        SetLocalSetting(&Local);
        SetKestDriverStyle(&Style);
        // The pictures live as long as the program, as the editors that keep using them do.
        static TResourceModule* resources = new TResourceModule;
        SetResourceModule(resources);
    }
    ~TListGlobals() {
        SetAppData(nullptr);
        SetLocalSetting(nullptr);
        SetKestDriverStyle(nullptr);
    }
};

class ListTest : public ::testing::Test {
protected:
    TTempFolder Folder;
    TCalcSetting Setting;
    TAppData Data;
    std::unique_ptr<TListGlobals> Globals;
    TLocalSetting* Local = nullptr;
    std::vector<QString> Questions; // every question asked, in order
    std::vector<QString> Messages;  // every message and error shown, in order
    bool Answer = true;
    TAnswer SaveAnswer = TAnswer::No; // the answer to "変更を保存しますか？"

    void SetUp() override {
        const std::string fileName = Folder.File("data.sqlite3");
        CreateDataFile(fileName);
        Data.SetFileName(fileName);
        ASSERT_TRUE(Data.Connect()) << Data.LastError();
        Data.Company().ID = 1;
        Data.Company().Name = "テスト運輸";
        ASSERT_EQ(Data.SaveCompany(Data.Company()), 1);
        Setting.ClosingDay = 20;
        Setting.LegalHoliday = 1;
        Data.SetCalcSetting(&Setting);
        Globals = std::make_unique<TListGlobals>(Folder.Path, Data);
        Local = &Globals->Local;
        SetQuestionHandler([this](const TQuestion& q) {
            if (q.Buttons == TButtons::OK) {
                Messages.push_back(q.Text);
                return TReply{TAnswer::OK, {}};
            }
            Questions.push_back(q.Text);
            if (q.Buttons == TButtons::YesNoCancel) return TReply{SaveAnswer, {}};
            return TReply{Answer ? TAnswer::Yes : TAnswer::Cancel, {}};
        });
    }

    void TearDown() override {
        SetQuestionHandler(nullptr);
        Globals.reset();
    }

    int AddEmployee(const std::string& name, TEmployeeState state = esEnrollment, int regularMinutes = 0) {
        TEmployee e;
        e.Name = name;
        e.State = state;
        e.RegularMinutes = regularMinutes;
        EXPECT_GT(Data.SaveEmployee(e), 0) << Data.LastError();
        return e.ID;
    }

    // A card of the day, from (day offset, hh:mm) to (day offset, hh:mm) with an optional break.
    TTimeCard& AddCard(int employeeID, TDateTime date, int startOffset, int startHm, int endOffset, int endHm,
                       TBusinessKind kind = bkNormal, double dayRate = 1.0) {
        auto card = std::make_unique<TTimeCard>(employeeID, date);
        card->Setting = &Setting;
        card->BusinessKind = kind;
        card->DayRate = dayRate;
        card->WorkTime = TTimeRange(trkWork, At(date, startOffset, startHm), At(date, endOffset, endHm));
        Data.LoadTimeCardTotals(*card);
        Data.LoadBusinessKinds(date, card->MonthBusinessKinds, 3);
        card->Calc();
        EXPECT_EQ(Data.SaveTimeCard(*card), 1) << Data.LastError();
        Cards.push_back(std::move(card));
        return *Cards.back();
    }
    // A day off without work.
    TTimeCard& AddDayOff(int employeeID, TDateTime date, TBusinessKind kind, double dayRate = 1.0) {
        return AddCard(employeeID, date, 0, 0, 0, 0, kind, dayRate);
    }
    void ConfirmSalary(int employeeID, int year, int month) {
        TSalary s(employeeID, year, month);
        s.Status = dsStored;
        ASSERT_GT(Data.SaveSalary(s), 0) << Data.LastError();
    }

    static TDateTime At(TDateTime date, int dayOffset, int hm) {
        return date.AddDays(dayOffset).AddMinutes(hm / 100 * 60 + hm % 100);
    }

    // The texts of a grid row from column `from` to `to`.
    static QStringList RowTexts(const TExGrid* g, int row, int from = 0, int to = 20) {
        QStringList texts;
        for (int c = from; c <= to; ++c)
            texts << g->Cells(c, row);
        return texts;
    }
    // The data row whose date object is the day.
    static int RowOfDay(const TExGrid* g, TDateTime day) {
        for (int r = TFormTimeCardList::HeaderRows; r < g->RowCount(); ++r)
            if (g->Objects(TFormTimeCardList::FDateCol, r).toInt() == day.DayNumber()) return r;
        return -1;
    }
    static int RowOfEmployee(const TExGrid* g, int employeeID) {
        for (int r = TFormTimeCardList::HeaderRows; r < g->RowCount(); ++r)
            if (g->Objects(TFormTimeCardList::FEmployeeCol, r).toInt() == employeeID) return r;
        return -1;
    }

private:
    std::vector<std::unique_ptr<TTimeCard>> Cards;
};
