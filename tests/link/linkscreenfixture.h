#pragma once
// The link's screens on a fresh data file beside the substitute service (answering from a folder of JSON files):
// 佐藤 健太 and 鈴木 陽子 tied to drivers 11 and 12, 田中 誠 without a driver, 高橋 剛 retired and tied to 13;
// the settings point at the service with the test authority and the account "acme" of the code CODE-1.

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "app/formcreate.h"
#include "app/modalsteps.h"
#include "linkfixture.h"
#include "screens/link/cooperationdialog.h"
#include "screens/listfixture.h"

namespace {

const QByteArray DriversJson = R"([{"driver_id":11,"name":"サトウ ケンタ","memo":"第一営業所"},
    {"driver_id":12,"name":"スズキ ヨウコ","memo":""},{"driver_id":14,"name":"タカハシ ツヨシ","memo":"夜間"}])";

class DialogTest : public ListTest {
protected:
    TAnswerFolder Answers;
    std::unique_ptr<TTestService> Service;
    int Sato = 0, Suzuki = 0, Tanaka = 0, Retired = 0;

    void SetUp() override {
        ListTest::SetUp();
        Answers.Write("accounts.json", R"({"CODE-1":{"id":1,"name":"acme"}})");
        Answers.Write("drivers.json", DriversJson);
        Sato = Tied("佐藤 健太", 11, "サトウ ケンタ");
        Suzuki = Tied("鈴木 陽子", 12, "スズキ ヨウコ");
        Tanaka = AddEmployee("田中 誠");
        Retired = Tied("高橋 剛", 13, "タカハシ ゴウ", esRetirement);
        StartService({});
    }
    void TearDown() override {
        Dialog.reset();
        ListTest::TearDown();
    }

    int Tied(const std::string& name, int driver, const std::string& driverName, TEmployeeState state = esEnrollment) {
        const int id = AddEmployee(name, state);
        TEmployee e;
        Data.LoadEmployee(id, e);
        e.DriverID = driver;
        e.DriverName = driverName;
        EXPECT_GT(Data.SaveEmployee(e), 0);
        return id;
    }
    void StartService(TLinkServerOptions options) {
        Service = std::make_unique<TTestService>(MakeFolderContent(Answers.Path()), options);
        Local->Write(LocalKeys::Taldor::BaseURL, Service->BaseUrl());
        Local->Write(LocalKeys::Taldor::CAFile, TestCert("ca.pem").toStdString());
        Local->Write(LocalKeys::Taldor::CooperationCode, "CODE-1");
        Local->Write(LocalKeys::Taldor::Account, "acme");
    }

    std::unique_ptr<TCooperationDialog> Dialog{CreateForm<TCooperationDialog>()};

    // Runs an import of the period with the employee pre-selected, pressing インポート and then 完了 (or closing the
    // dialog with its close box); gives the log and whether the dialog reported the import.
    bool RunImport(TCooperationImportTermType term, int employeeID, TDateTime date, QString& log) {
        TModalSteps steps({[&](QWidget*) {
            QTest::mouseClick(Dialog->ButtonOK(), Qt::LeftButton);
            log = Dialog->MemoLog->toPlainText();
            EXPECT_EQ(Dialog->ImportState(), isFinished);
            EXPECT_EQ(Dialog->ButtonOK()->text(), "完了");
            EXPECT_FALSE(Dialog->ButtonCancel()->isEnabled());
            QTest::mouseClick(Dialog->ButtonOK(), Qt::LeftButton);
        }});
        return Dialog->ImportData(term, employeeID, date);
    }

    // Opens the import through open, checks the period and the employees it proposes (of the two listed), and
    // closes it with its close box, so that open reports no import.
    void ExpectProposal(const std::function<bool()>& open, const char* radio, const QString& start, int checked) {
        TModalSteps steps({[&](QWidget* modal) {
            auto* dialog = qobject_cast<TCooperationDialog*>(modal);
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(dialog->findChild<QRadioButton*>(radio)->isChecked());
            EXPECT_EQ(dialog->DatePickerStart->text(), start);
            EXPECT_EQ(dialog->LabelSelectedState->text(), QString("2人中%1人を選択中").arg(checked));
            dialog->reject();
        }});
        EXPECT_FALSE(open());
        EXPECT_EQ(steps.Done(), 1);
    }

    // Every stored card of the employees from March to April 2025: day, start, end and memo (and the time it was
    // saved, to tell that nothing was written).
    std::vector<std::string> CardsOf(std::initializer_list<int> employees, bool withSaveTime = false) {
        std::vector<std::string> cards;
        for (int id : employees) {
            TTimeCardList list;
            Data.LoadTimeCards(id, D(2025, 3, 1), D(2025, 4, 30), list);
            for (const auto& c : list)
                cards.push_back(FormatDateTime("yyyy-MM-dd HH:nn-", c->WorkTime.StartTime) +
                                FormatDateTime("HH:nn ", c->WorkTime.EndTime) + c->Memo +
                                (withSaveTime ? " " + std::to_string(c->UpdateTime.ms) : ""));
        }
        return cards;
    }
};

} // namespace
