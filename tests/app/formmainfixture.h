#pragma once
// A main window over a scratch settings file and data file, with its questions and dialogs answered by the
// test: each question is recorded and answered from a queue, each file dialog picks the next queued file.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/appglobals.h"
#include "app/formmain.h"
#include "app/localsetting.h"
#include "app/registdialog.h"
#include "store/appdata.h"
#include "tempdir.h"

class FormMainFixture : public ::testing::Test {
protected:
    TTempDir Dir;
    std::filesystem::path Ini = Dir.Path("orvane.ini");
    std::filesystem::path Data = Dir.Path("orvane.sqlite3");
    std::unique_ptr<TFormMain> Form;

    std::vector<QString> Questions;     // error-style questions asked
    std::deque<bool> Answers;           // their answers; No once they run out
    std::deque<QString> Picks;          // files the file dialog returns; cancel once they run out
    std::deque<TAnswer> DamagedAnswers; // answers to the damaged-file question; キャンセル once they run out
    std::deque<QString> Archives;       // archives the archive dialog returns; cancel once they run out
    std::vector<QString> Errors;        // error messages shown
    std::vector<QString> Confirmations; // exit confirmations asked
    bool ConfirmAnswer = true;
    int Registrations = 0;
    QString CompanyName = "テスト運輸株式会社"; // typed into the registration; empty: the user cancels
    int Restarts = 0;

    TFormMain& Make(const QString& dataOverride = {}) {
        const QString dir = QString::fromStdString(Dir.Path("").string());
        Form = std::make_unique<TFormMain>(TStartupPaths{dir + "orvane", QString::fromStdString(Ini.string()),
                                                         QString::fromStdString(Data.string()), dataOverride});
        TFormMainDialogs& d = Form->Dialogs;
        d.AskError = [this](const QString& text) {
            Questions.push_back(text);
            if (Answers.empty()) return false;
            const bool yes = Answers.front();
            Answers.pop_front();
            return yes;
        };
        d.OpenFile = [this](const QString&, const QString&) {
            if (Picks.empty()) return QString();
            QString file = Picks.front();
            Picks.pop_front();
            return file;
        };
        d.AskDamaged = [this](const QString& text) {
            Questions.push_back(text);
            if (DamagedAnswers.empty()) return TAnswer::Cancel;
            const TAnswer answer = DamagedAnswers.front();
            DamagedAnswers.pop_front();
            return answer;
        };
        d.OpenArchive = [this](const QString&, const QString&) {
            if (Archives.empty()) return QString();
            QString file = Archives.front();
            Archives.pop_front();
            return file;
        };
        d.ShowError = [this](const QString& text) { Errors.push_back(text); };
        d.ShowInformation = [this](const QString& text) { Errors.push_back(text); };
        d.AskConfirm = [this](const QString& text) {
            Confirmations.push_back(text);
            return ConfirmAnswer;
        };
        d.Regist = [this](TRegistDialog& dialog) {
            ++Registrations;
            if (CompanyName.isEmpty()) {
                dialog.ButtonCancel()->click();
            } else {
                dialog.EBoxName()->setText(CompanyName);
                dialog.ButtonOK()->click();
            }
            return dialog.result() == QDialog::Accepted;
        };
        d.Restart = [this] { ++Restarts; };
        return *Form;
    }

    // A data file with its tables and no company.
    static void NewDataFile(const std::filesystem::path& path) { CreateDataFile(path.string()); }

    // The main window started on a new data file with a registered company.
    TFormMain& Started() {
        NewDataFile(Data);
        TFormMain& form = Make();
        EXPECT_TRUE(form.FormCreate());
        return form;
    }

    TLocalSetting Settings() const { return TLocalSetting(Ini); }

    // Changes the started program's rule set as a change of the rules does.
    static void ChangeRules(const std::function<void(TCalcSetting&)>& change) {
        TCalcSetting rules;
        rules.Assign(AppData()->Setting());
        change(rules);
        AppData()->ReplaceCalcSetting(rules);
    }
};
