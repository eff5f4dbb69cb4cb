#pragma once
// The salary screens on a fresh data file (closing day 20, Sunday the statutory holiday): the company's default
// salary items (supplies 1-4, deductions 5-7), monthly-paid employees with an allowance and a deduction, and
// day shifts stored as cards, so that a salary month has real figures.

#include <QApplication>
#include <QProcess>
#include <QTest>

#include "screens/listfixture.h"
#include "screens/salary/salaryeditactions.h"
#include "store/appdatasql.h"

class SalaryFixture : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        Data.AddDefaultSalaryItems();
    }

    // A monthly-paid employee with 管理職手当 (item 1, editable) 20,000 and 健康保険料 (item 5) 15,000.
    int AddPaidEmployee(const std::string& name, int base = 300000, TEmployeeState state = esEnrollment,
                        int overMinimum = 0) {
        TEmployee e;
        e.Name = name;
        e.State = state;
        e.BaseSalary = base;
        e.OverMinimum = overMinimum;
        e.ResidentTax = 10000;
        for (auto [id, price] : {std::pair{1, 20000}, std::pair{5, 15000}}) {
            auto item = Data.LoadSalaryItem(id);
            item->Price = price;
            e.SalaryItems.push_back(std::move(item));
        }
        EXPECT_GT(Data.SaveEmployee(e), 0) << Data.LastError();
        return e.ID;
    }

    // Day shifts of ten hours with an hour's break (one hour over the statutory day) on the first `days`
    // weekdays of the salary month's pay period.
    void WorkMonth(int employeeID, int year, int month, int days = 5) {
        const TPeriod period = Setting.PeriodOfMonth(year, month);
        int worked = 0;
        for (TDateTime d = period.Start; d <= period.End && worked < days; d = d.AddDays(1)) {
            if (DayOfWeek(d) == 1 || DayOfWeek(d) == 7) continue;
            TTimeCard& card = AddCard(employeeID, d, 0, 900, 0, 1900);
            card.Breaks.emplace_back(trkBreak, d.AddHours(12), d.AddHours(13));
            card.Calc();
            EXPECT_EQ(Data.SaveTimeCard(card), 1) << Data.LastError();
            ++worked;
        }
    }

    // The salary of the month built from the cards and saved with the status (its cards' status follows).
    std::unique_ptr<TSalary> StoreSalary(int employeeID, int year, int month, TDataStatus status = dsEditing) {
        auto salary = OpenSalary(Data, employeeID, year, month);
        salary->Status = status;
        EXPECT_GT(Data.SaveSalaryWithStatus(*salary, dsEditing), 0) << Data.LastError();
        return salary;
    }

    // The statuses of the employee's stored cards over the period, in date order.
    std::vector<int> CardStatuses(int employeeID, TPeriod period) {
        TTimeCardList cards;
        Data.LoadTimeCards(employeeID, period.Start, period.End, cards);
        std::vector<int> statuses;
        for (const auto& c : cards)
            statuses.push_back(c->Status);
        return statuses;
    }

    // With ORVANE_SHOT_DIR set, saves a picture of the widget there for a person to look at.
    static void Shot(QWidget* widget, const QString& name) {
        const QString dir = qEnvironmentVariable("ORVANE_SHOT_DIR");
        if (!dir.isEmpty()) widget->grab().save(dir + "/" + name + ".png");
    }

    // The pages of a PDF file as pdftotext reads them. Texts are compared in their compatibility form (NFKC):
    // the embedded fonts map some kanji to look-alike radicals (月 as U+2F49).
    static QStringList PdfPages(const QString& pdf) {
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        p.waitForFinished(30000);
        return Plain(QString::fromUtf8(p.readAllStandardOutput())).split('\f', Qt::SkipEmptyParts);
    }
    static QString Plain(const QString& text) {
        QString plain = text.normalized(QString::NormalizationForm_KC);
        // Radicals without a compatibility form.
        return plain.replace(QChar(0x2EA0), QString("民"));
    }

    // Makes the widget's window the active one, as it is for a user (a modal window under load can take a
    // moment), so that keys and focus reach it.
    static void Activate(QWidget* widget) {
        QWidget* window = widget->window();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Types into a cell of an editable grid as a user does: the first key opens the cell's editor, the rest go
    // to it, Enter hands the text over.
    static void TypeIntoCell(TExGrid* grid, int col, int row, const QString& text) {
        Activate(grid);
        grid->setFocus();
        ASSERT_TRUE(grid->SetCell(col, row));
        QTest::keyClick(grid, text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != grid) << "the cell's editor did not open";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
};
