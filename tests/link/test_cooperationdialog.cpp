// The import dialog against the substitute service: a month of two drivers with the log, the replies it refuses
// with the data file's cards unchanged, the driver selection, and the time card lists that open it.
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/modalsteps.h"
#include "app/screenregistry.h"
#include "linkscreenfixture.h"
#include "screens/link/cooperationdialog.h"
#include "screens/timecards/timecardlistbydate.h"
#include "screens/timecards/timecardlistbyemployee.h"

namespace {

TEST_F(DialogTest, AMonthOfTwoDriversIsImportedWithTheLog) {
    // Driver 11 gets three days: one with a named break, a night shift whose break falls on the
    // next date, and one with only an in punch.
    Answers.Write("attendances/11.json", R"([
        {"date":"2025-03-24","in":{"time":"2025-03-24 08:02:31"},"out":{"time":"2025-03-24 17:15:00"},
         "breaks":[{"start":{"time":"2025-03-24 12:00:00"},"end":{"time":"2025-03-24 13:00:00"},"place":"休憩所"}]},
        {"date":"2025-04-01","in":{"time":"2025-04-01 20:00:00"},"out":{"time":"2025-04-02 05:00:00"},
         "breaks":[{"start":{"time":"2025-04-02 00:30:00"},"end":{"time":"2025-04-02 01:00:00"}}]},
        {"date":"2025-04-02","in":{"time":"2025-04-02 20:00:00"}}])");
    // Driver 12's punches have no seconds, so minute-only times must be read as well.
    Answers.Write("attendances/12.json",
                  R"([{"date":"2025-04-07","in":{"time":"2025-04-07 09:00"},"out":{"time":"2025-04-07 18:00"}}])");

    bool shown = false;
    // The step runs once ImportData shows the dialog modally. The first OK click leads to the
    // single confirmation recorded in Questions and then to the run. The second OK click closes
    // the finished dialog so that ImportData returns.
    TModalSteps steps({[&](QWidget*) {
        shown = true;
        EXPECT_TRUE(Dialog->RadioTermMonth->isChecked());
        // A month term with the reference day 4/10 gives the period from 3/21 to 4/20. The
        // requests below carry the same start and end.
        EXPECT_EQ(Dialog->LabelTerm->text(), "2025年3月21日～2025年4月20日");
        EXPECT_EQ(Dialog->LabelCooperationURL->text(), QString::fromStdString(Service->BaseUrl() + "acme"));
        ASSERT_EQ(Dialog->ListVImportEmployees->topLevelItemCount(), 2); // linked and enrolled only
        // Column 1 holds the employee's name as stored in the data file, in kana, not the name the
        // service sends.
        EXPECT_EQ(Dialog->ListVImportEmployees->topLevelItem(1)->text(1), "スズキ ヨウコ");
        EXPECT_EQ(Dialog->LabelSelectedState->text(), "2人中2人を選択中");
        Shot(Dialog.get(), "import-before");
        QTest::mouseClick(Dialog->ButtonOK(), Qt::LeftButton);
        Shot(Dialog.get(), "import-after");
        QTest::mouseClick(Dialog->ButtonOK(), Qt::LeftButton);
    }});
    // Employee 0 means no single employee is given, and both linked employees are proposed and
    // checked.
    EXPECT_TRUE(Dialog->ImportData(cittMonth, 0, D(2025, 4, 10)));
    EXPECT_TRUE(shown);

    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0], "以下のデータをインポートします\r\n\r\n[期間]\r\n2025年3月21日～2025年4月20日\r\n\r\n"
                            "[従業員]\r\n佐藤 健太\r\n鈴木 陽子\r\n\r\nよろしければOKボタンを押してください");
    // Per driver, the log gives the number of days found, then one indented line per day with its
    // mark and reason, then a summary. Here the only refused day is the one without an out punch.
    EXPECT_EQ(Dialog->MemoLog->toPlainText(), "佐藤 健太 : 3件のデータが見つかりました\n"
                                              "    3月24日(月):[〇]インポートしました\n"
                                              "    4月1日(火):[〇]インポートしました\n"
                                              "    4月2日(水):[×]データが未確定です\n"
                                              "鈴木 陽子 : 1件のデータが見つかりました\n"
                                              "    4月7日(月):[〇]インポートしました\n"
                                              "\n"
                                              "データのインポートが完了しました\n"
                                              "1件のデータはインポートできませんでした");
    EXPECT_EQ(Dialog->LabelImportState->text(), "完了");
    // There is one request per checked driver, each covering the whole period, in list order.
    EXPECT_EQ(Service->Server->Requests(),
              QStringList({"/acme/api/driver/11/attendances?start=2025-03-21&end=2025-04-20",
                           "/acme/api/driver/12/attendances?start=2025-03-21&end=2025-04-20"}));
    // Only driver 11's two accepted days become cards. The overnight card shows its end as 05:00
    // on the start day's line, and the memo ends with the employee's kana name.
    EXPECT_EQ(CardsOf({Sato}), std::vector<std::string>({"2025-03-24 08:02-17:15 インポート(Taldor):サトウ ケンタ",
                                                         "2025-04-01 20:00-05:00 インポート(Taldor):サトウ ケンタ"}));
    // For driver 12 the stored period totals are read instead of the cards. 09:00 to 18:00 with no
    // break gives 540 minutes on one work day.
    const TPeriodTotals totals = Data.LoadPeriodTotals(Suzuki, D(2025, 3, 21), D(2025, 4, 20));
    EXPECT_EQ(totals.ActiveMinutes, 9 * 60);
    EXPECT_EQ(totals.WorkDays, 1);
}

TEST_F(DialogTest, RefusedRepliesLeaveTheDataFileAsItWas) {
    AddCard(Sato, D(2025, 4, 1), 0, 900, 0, 1800);
    AddCard(Suzuki, D(2025, 4, 2), 0, 800, 0, 1700);
    // The snapshot covers both employees' cards, read with the second argument true. Every case
    // must leave it unchanged.
    const std::vector<std::string> before = CardsOf({Sato, Suzuki}, true);
    const QByteArray day =
        R"({"date":"2025-04-01","in":{"time":"2025-04-01 08:00"},"out":{"time":"2025-04-01 17:00"}})";
    const struct {
        const char* Case;
        QByteArray Reply;
        TMisbehaviour How;
        const char* Shown; // the start of the failure shown, or "" when the run completes
        const char* Line;  // the log line of the day, when it completes
    } cases[] = {
        {"not JSON", "<html>busy</html>", TMisbehaviour::None, "応答をJSONとして読めません", ""},
        {"an object where an array belongs", "{\"days\":[" + day + "]}", TMisbehaviour::None,
         "応答の形式が正しくありません", ""},
        {"a 10 MB array", "[]", TMisbehaviour::HugeArray, "応答が大きすぎます", ""},
        {"times that cannot be read", R"([{"date":"2025-04-01","in":{"time":"8時"},"out":{"time":"17時"}}])",
         TMisbehaviour::None, "", "    4月1日(火):[×]データが未確定です"},
        {"a day outside the period", "[" + QByteArray(day).replace("2025-04-01", "2025-04-21") + "]",
         TMisbehaviour::None, "", "    4月21日(月):[×]インポートする期間の外の日付です"},
        {"an end before the start",
         R"([{"date":"2025-04-01","in":{"time":"2025-04-01 17:00"},"out":{"time":"2025-04-01 08:00"}}])",
         TMisbehaviour::None, "", "    4月1日(火):[×]出勤/退勤時刻が不正です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Messages.clear();
        Answers.Write("attendances/11.json", c.Reply);
        TLinkServerOptions options;
        options.Misbehave = c.How;
        // The service is restarted per case so that the newly written answer file and misbehaviour
        // take effect.
        StartService(options);
        QString log;
        EXPECT_TRUE(RunImport(cittMonth, Sato, D(2025, 4, 1), log));
        // Reply-level failures stop the run with one message ending in the request address.
        // Day-level problems let the run complete, with the day refused in the log.
        if (*c.Shown) {
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_TRUE(Messages[0].startsWith(c.Shown)) << Messages[0].toStdString();
            EXPECT_TRUE(Messages[0].endsWith("/acme/api/driver/11/attendances?start=2025-03-21&end=2025-04-20"));
            EXPECT_EQ(log, "佐藤 健太 : データを受信できませんでした\n\nインポートを中断しました");
        } else {
            EXPECT_TRUE(Messages.empty());
            EXPECT_EQ(log, QString("佐藤 健太 : 1件のデータが見つかりました\n") + c.Line +
                               "\n\nデータのインポートが完了しました\n1件のデータはインポートできませんでした");
        }
        EXPECT_EQ(CardsOf({Sato, Suzuki}, true), before);
    }
}

TEST_F(DialogTest, TheCloseBoxAfterAnImportLetsTheCallerReload) {
    Answers.Write("attendances/11.json", "[]");
    TModalSteps steps({[&](QWidget*) {
        QTest::mouseClick(Dialog->ButtonOK(), Qt::LeftButton);
        // Closing with the close box after a run still makes ImportData return true, so the caller
        // knows to reload. Closing before any run, below, returns false.
        Dialog->close();
    }});
    EXPECT_TRUE(Dialog->ImportData(cittDay, Sato, D(2025, 4, 1)));
    EXPECT_EQ(Dialog->MemoLog->toPlainText(),
              "佐藤 健太 : データは見つかりませんでした\n\nデータのインポートが完了しました");

    TModalSteps cancel({[&](QWidget*) { Dialog->close(); }});
    EXPECT_FALSE(Dialog->ImportData(cittDay, Sato, D(2025, 4, 1)));
}

TEST_F(DialogTest, DriverSelectionListsTheServicesDrivers) {
    TModalSteps steps({[&](QWidget*) {
        // The driver list fills from the service after the dialog appears. The checks therefore
        // wait until it holds three rows, the service's drivers for this fixture.
        WhenReady([&] { return Dialog->ListVDrivers->topLevelItemCount() == 3; },
                  [&] {
                      EXPECT_EQ(Dialog->ListVDrivers->topLevelItem(0)->text(1), "第一営業所");
                      // Row 2 is chosen, and the dialog's Selected() must then carry that driver's
                      // ID 14, name and memo.
                      Dialog->ListVDrivers->setCurrentItem(Dialog->ListVDrivers->topLevelItem(2));
                      Shot(Dialog.get(), "driver-selection");
                      QTest::mouseClick(Dialog->ButtonOK(), Qt::LeftButton);
                  });
    }});
    ASSERT_TRUE(Dialog->SelectDriver());
    EXPECT_EQ(Dialog->Selected()->ID, 14);
    EXPECT_EQ(Dialog->Selected()->Name, "タカハシ ツヨシ");
    EXPECT_EQ(Dialog->Selected()->Memo, "夜間");

    // A failed refresh is shown and the list keeps what it had.
    TLinkServerOptions failing;
    failing.Misbehave = TMisbehaviour::ErrorStatus;
    // Restarting the service with an error status makes the next refresh fail. One message gives
    // the HTTP status and the address, and the three rows already listed stay.
    StartService(failing);
    Dialog->RefreshDrivers();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], QString::fromStdString("サーバーがエラーを返しました（HTTP 500）\r\n" + Service->BaseUrl() +
                                                  "acme/api/drivers"));
    EXPECT_EQ(Dialog->ListVDrivers->topLevelItemCount(), 3);
}

TEST_F(DialogTest, TheListsOpenTheImportWithTheirPeriodAndEmployee) {
    // With MainLast false, the by-employee list proposes its month or its selected day according
    // to MainTerm, with only its employee checked. Both by-date cases propose the list's day, with
    // everyone or only the selected employee checked according to MainDriver. With MainLast true,
    // the by-employee list proposes a day with both employees checked.
    const struct {
        const char* Case;
        bool ByDate, MainLast;
        int MainTerm, MainDriver;
        const char* Radio;
        const char* Start;
        int Checked; // 1: only 佐藤 健太, 2: both
    } cases[] = {
        {"by employee, one month", false, false, 0, 0, "RadioTermMonth", "2025/04", 1},
        {"by employee, the selected day", false, false, 1, 0, "RadioTermDay", "2025/03/24", 1},
        {"by employee, previous choices", false, true, 0, 0, "RadioTermDay", "2025/03/24", 2},
        {"by date, all employees", true, false, 0, 0, "RadioTermDay", "2025/04/02", 2},
        {"by date, the selected employee", true, false, 0, 1, "RadioTermDay", "2025/04/02", 1},
    };
    auto byEmployee = std::unique_ptr<TFormTimeCardListByEmployee>(CreateForm<TFormTimeCardListByEmployee>());
    byEmployee->SetEmployeeID(Sato);
    byEmployee->SetYearMonth(2025, 4);
    byEmployee->RefreshData();
    // The by-employee list shows April with the 3/24 row selected. The by-date list shows 4/2 with
    // driver 11's employee selected.
    byEmployee->Grid()->SetRow(RowOfDay(byEmployee->Grid(), D(2025, 3, 24)));
    auto byDate = std::unique_ptr<TFormTimeCardListByDate>(CreateForm<TFormTimeCardListByDate>());
    byDate->SetDate(D(2025, 4, 2));
    byDate->RefreshData();
    byDate->Grid()->SetRow(RowOfEmployee(byDate->Grid(), Sato));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The three Main settings are written to local storage before the list opens the dialog,
        // so each case sees only its own values.
        Local->Write(LocalKeys::Import::MainLast, c.MainLast);
        Local->Write(LocalKeys::Import::MainTerm, c.MainTerm);
        Local->Write(LocalKeys::Import::MainDriver, c.MainDriver);
        ExpectProposal(
            [&] {
                c.ByDate ? byDate->Import() : byEmployee->Import();
                return false;
            },
            c.Radio, c.Start, c.Checked);
    }
}

TEST_F(DialogTest, TheHomeScreensImportTakesItsSettings) {
    // Expected starts come from the real clock, so they are computed here in the same formats the
    // dialog shows.
    const TDateTime today = Today();
    const QString thisMonth = QString::fromStdString(FormatDateTime("yyyy/MM", today));
    const QString lastMonth = QString::fromStdString(FormatDateTime("yyyy/MM", IncMonth(today, -1)));
    // HomeTerm 1, 2 and 3 give yesterday, this month and last month. HomeDriver 1 checks only the
    // selected employee, but with nobody selected (Selected 0) both are checked anyway. With
    // HomeLast true the proposal is today with both employees checked, whatever HomeTerm holds.
    const struct {
        const char* Case;
        bool HomeLast;
        int HomeTerm, HomeDriver, Selected;
        const char* Radio;
        QString Start;
        int Checked;
    } cases[] = {
        {"previous choices", true, 2, 1, 0, "RadioTermDay", QString::fromStdString(DateToStr(today)), 2},
        {"yesterday, the selected one", false, 1, 1, 0, "RadioTermDay",
         QString::fromStdString(DateToStr(today.AddDays(-1))), 2},
        {"this month, the selected one", false, 2, 1, 1, "RadioTermMonth", thisMonth, 1},
        {"last month, all", false, 3, 0, 1, "RadioTermMonth", lastMonth, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Local->Write(LocalKeys::Import::HomeLast, c.HomeLast);
        Local->Write(LocalKeys::Import::HomeTerm, c.HomeTerm);
        Local->Write(LocalKeys::Import::HomeDriver, c.HomeDriver);
        // ImportForHome is given employee 0 when the home screen has no one selected.
        ExpectProposal([&] { return ImportForHome(c.Selected ? Sato : 0); }, c.Radio, c.Start, c.Checked);
    }
}

TEST_F(DialogTest, TheRunStopsOnTheStopButton) {
    Answers.Write("attendances/11.json", R"([{"date":"2025-04-01","in":{"time":"2025-04-01 08:00"},
                                              "out":{"time":"2025-04-01 17:00"}}])");
    TLinkServerOptions slow;
    slow.Misbehave = TMisbehaviour::Slow;
    slow.DelayMs = 5000;
    StartService(slow);
    QString log;
    // Stop once the service has the first request (it answers only after 5 s), however slow the machine.
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Polling every 20 ms, the step waits until the first request is recorded, giving up after
        // 4 s. Both limits are short of the 5 s reply.
        if (Service->Server->Requests().isEmpty() && waited.elapsed() < 4000) return;
        poll.stop();
        EXPECT_EQ(Dialog->ImportState(), isImporting);
        // The target label counts employees: "1/2" while the first of the two is being received.
        EXPECT_EQ(Dialog->LabelImportTarget->text(), "佐藤 健太（サトウ ケンタ）1/2 のデータを受信しています");
        Dialog->reject(); // the close box does nothing while the run goes on
        QTest::mouseClick(Dialog->ButtonStop, Qt::LeftButton);
    });
    poll.start(20);
    EXPECT_TRUE(RunImport(cittMonth, 0, D(2025, 4, 1), log));
    // Stopping during the first request aborts the whole run. No card is saved for either
    // employee, and the second employee is never requested.
    EXPECT_EQ(log, "佐藤 健太 : 受信を中止しました\n\nインポートを中止しました");
    EXPECT_EQ(Dialog->LabelImportState->text(), "中止しました");
    EXPECT_TRUE(CardsOf({Sato, Suzuki}).empty());
    EXPECT_EQ(Service->Server->Requests().size(), 1);
}

} // namespace
