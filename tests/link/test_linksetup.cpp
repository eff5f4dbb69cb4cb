// Setting up the link: the link code box of the settings dialog (the check against the service and what is stored)
// and the driver tie of the employee editor.
#include <QLineEdit>
#include <QTabWidget>

#include "app/modalsteps.h"
#include "linkscreenfixture.h"
#include "screens/link/driverlinkpage.h"
#include "screens/link/linkcodebox.h"
#include "screens/link/taldorlink.h"
#include "screens/master/employeeeditor.h"

namespace {

// Fixture for the link setup tests: it stores the service's account replies in its answer folder
// and answers every question from the fields `Typed`, `Answer` and `SaveAnswer`, recording each
// text it is shown.
class LinkSetupTest : public DialogTest {
protected:
    QString Typed; // what the user types into the link code box

    void SetUp() override {
        DialogTest::SetUp();
        // Each key is a link code and its value is the account reply for that code. ZERO, NONAME,
        // DOTS and QUERY carry an id of 0, an empty name, or a name that is not a plain path
        // segment, and the box must refuse them just as it refuses a code the file lacks.
        Answers.Write("accounts.json", R"({"CODE-1":{"id":1,"name":"acme"},"a b&c=d":{"id":2,"name":"acme2"},
            "ZERO":{"id":0,"name":"acme"},"NONAME":{"id":5,"name":""},"DOTS":{"id":4,"name":"../x"},
            "QUERY":{"id":4,"name":"a?b"}})");
        // Input prompts are recorded and get `Typed`, and OK-only dialogs count as messages.
        // Yes/No/Cancel gets `SaveAnswer`, and any other question gets Yes or No from `Answer`
        // (No, not Cancel as in the list fixture's handler).
        SetQuestionHandler([this](const TQuestion& q) {
            if (q.Kind == TQuestionKind::Input) {
                Questions.push_back(q.Text);
                return TReply{TAnswer::OK, Typed};
            }
            if (q.Buttons == TButtons::OK) {
                Messages.push_back(q.Text);
                return TReply{TAnswer::OK, {}};
            }
            Questions.push_back(q.Text);
            if (q.Buttons == TButtons::YesNoCancel) return TReply{SaveAnswer, {}};
            return TReply{Answer ? TAnswer::Yes : TAnswer::No, {}};
        });
    }
    // Reads the employee back from the data file, so it shows what was stored, not what a page or
    // editor still holds.
    int DriverOf(int employeeID) {
        TEmployee e;
        Data.LoadEmployee(employeeID, e);
        return e.DriverID;
    }
};

TEST_F(LinkSetupTest, TheLinkCodeIsCheckedWithTheService) {
    const std::string base = Service->BaseUrl();
    const struct {
        const char* Code;
        const char* Message; // "" when the code is taken
        const char* Account;
    } cases[] = {
        {"CODE-1", "", "acme"},
        {"a b&c=d", "", "acme2"}, // the code travels percent-encoded
        {"ZERO", "入力された内容は有効な連携コードではありません。\r\n入力内容をご確認ください。", ""},
        {"NONAME", "入力された内容は有効な連携コードではありません。\r\n入力内容をご確認ください。", ""},
        {"DOTS", "入力された内容は有効な連携コードではありません。\r\n入力内容をご確認ください。", ""},
        {"QUERY", "入力された内容は有効な連携コードではありません。\r\n入力内容をご確認ください。", ""},
        {"UNKNOWN", "入力された内容は有効な連携コードではありません。\r\n入力内容をご確認ください。", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        // A fresh box per case is loaded from the stored settings, so a refused code can be
        // checked against the stored CODE-1 still shown.
        TLinkCodeBox box;
        box.Load(*Local);
        Messages.clear();
        Typed = c.Code;
        box.ButtonTaldorCodeClick();
        // A non-empty expected message marks a refused code: one message, and the box keeps its
        // old code.
        if (*c.Message) {
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_EQ(Messages[0], c.Message);
            EXPECT_EQ(box.EBoxTaldorCode->text(), "CODE-1"); // unchanged
            continue;
        }
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(box.EBoxTaldorCode->text(), c.Code);
        EXPECT_EQ(box.Account(), c.Account);
        // The URL label is the service base address followed by the account name, e.g. base +
        // "acme" for CODE-1.
        EXPECT_EQ(box.LabelCooperationURL->text(), QString::fromStdString("連携URL : " + base + c.Account));
        EXPECT_EQ(box.LabelCooperationURL->toolTip(), c.Account);
        EXPECT_EQ(box.ButtonTaldorCode->text(), "変更/解除");
        // The overlay is hidden once a link is set.
        EXPECT_FALSE(box.ImageTaldorOverlay->isVisibleTo(&box));
        Shot(&box, "link-code-box");
    }
    // The first case's input prompt; it also tells the user that an empty OK removes the link.
    EXPECT_EQ(Questions[0], "連携コードを入力してください\r\n空白のままOKを押すと登録解除になります");
}

TEST_F(LinkSetupTest, AFailedCheckSaysWhyButNeverShowsTheCode) {
    const struct {
        const char* Case;
        const char* Cert;
        bool Closed;
        const char* Reason;
    } cases[] = {
        {"untrusted certificate", "selfsigned", false,
         "サーバーの証明書を確認できませんでした: 信頼されていない証明書です"},
        {"unreachable", "server", true, "サーバーに接続できませんでした"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // A second service with its own certificate kind; "selfsigned" gives a certificate the
        // check does not accept.
        TTestService other(MakeFolderContent(Answers.Path()), {}, c.Cert);
        // Points the stored base address at the second service, so the box loaded next checks
        // against it.
        Local->Write(LocalKeys::Taldor::BaseURL, other.BaseUrl());
        // Dropping the server after taking its address leaves an address that nothing answers on.
        if (c.Closed) other.Server.reset();
        TLinkCodeBox box;
        box.Load(*Local);
        Messages.clear();
        Typed = "CODE-1";
        box.ButtonTaldorCodeClick();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0], QString("連携コードの確認に失敗しました\r\n") + c.Reason);
        // The failure reason must never echo the typed code.
        EXPECT_FALSE(Messages[0].contains("CODE-1"));
    }
}

TEST_F(LinkSetupTest, StoringTheLinkClearsTheTiesWhenTheAccountChanges) {
    const struct {
        const char* Case;
        const char* Code;
        const char* Account;
        bool Cleared;
    } cases[] = {
        {"the same code in other letters", "code-1", "acme", false},
        {"another code", "CODE-2", "acme", true},
        {"another account", "code-1", "acme2", true},
        {"the link removed", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Restarts the service for each case so every case starts from the same stored link.
        StartService({}); // code CODE-1, account acme
        // Ties Sato and Suzuki to drivers 11 and 12, so whether `StoreLink` cleared them shows in
        // the data file.
        for (auto [id, driver] : {std::pair{Sato, 11}, std::pair{Suzuki, 12}}) {
            TEmployee e;
            Data.LoadEmployee(id, e);
            e.DriverID = driver;
            Data.SaveEmployee(e);
        }
        // "code-1" with account acme counts as the same link, so the ties stay. Another code,
        // another account, or an empty code clears both ties.
        StoreLink(*Local, Data, c.Code, c.Account);
        EXPECT_EQ(DriverOf(Sato) == 0, c.Cleared);
        EXPECT_EQ(DriverOf(Suzuki) == 0, c.Cleared);
        EXPECT_EQ(Local->Read(LocalKeys::Taldor::CooperationCode), c.Code);
        EXPECT_EQ(Local->Read(LocalKeys::Taldor::Account), c.Account);
        EXPECT_EQ(Local->Read(LocalKeys::Taldor::BaseURL), Service->BaseUrl()); // the service stays configured
    }
    // After the last case (empty code) the key is gone rather than stored empty; `Read` still gave
    // "" above.
    EXPECT_FALSE(Local->ValueExists("Taldor", "CooperationCode"));
}

TEST_F(LinkSetupTest, EmptyingTheCodeAsksAndTheBoxShowsNoLink) {
    TLinkCodeBox box;
    box.Load(*Local);
    Typed = "";
    // With `Answer` false the removal question gets No, and the box keeps CODE-1.
    Answer = false;
    box.ButtonTaldorCodeClick();
    EXPECT_EQ(box.EBoxTaldorCode->text(), "CODE-1");
    Answer = true;
    box.ButtonTaldorCodeClick();
    EXPECT_EQ(Questions.back(),
              "登録されている連携情報を解除します。\r\n連携設定されているドライバー情報もクリアされます。"
              "\r\nよろしいですか？");
    EXPECT_EQ(box.EBoxTaldorCode->text(), "");
    EXPECT_EQ(box.ButtonTaldorCode->text(), "登録");
    EXPECT_TRUE(box.LabelCooperationURL->text().isEmpty());
    EXPECT_TRUE(box.ImageTaldorOverlay->isVisibleTo(&box));
    // Until `Apply` the box changes only its own display; the ties in the data file are untouched.
    EXPECT_EQ(DriverOf(Sato), 11); // nothing stored before the settings dialog's OK
    // `Apply` stores the emptied link, which clears the drivers tied under it.
    box.Apply(*Local, Data);
    EXPECT_EQ(DriverOf(Sato), 0);
    EXPECT_TRUE(Local->Read(LocalKeys::Taldor::Account).empty());
}

TEST_F(LinkSetupTest, ADriverIsTiedToOneEnrolledEmployeeOnly) {
    TEmployee tanaka;
    Data.LoadEmployee(Tanaka, tanaka);
    TDriverLinkPage page;
    page.SetEmployee(tanaka);
    // Tanaka has no driver yet, so no link status is shown.
    EXPECT_FALSE(page.LabelCooperationStatus->isVisibleTo(&page));

    // Driver 11 is 佐藤 健太's: refused. Driver 13 belongs to a retired employee and 14 to nobody: taken.
    const struct {
        int Row;
        int Driver;
        bool Refused;
    } choices[] = {{0, 11, true}, {2, 14, false}};
    for (const auto& c : choices) {
        Messages.clear();
        // Counts the server's requests before each click, so the wait below needs a fresh driver
        // list fetch each time.
        const qsizetype asked = Service->Server->Requests().size();
        TModalSteps steps({[&](QWidget* modal) {
            auto* dialog = qobject_cast<TCooperationDialog*>(modal);
            WhenReady(
                [this, dialog, asked] {
                    // Ready once a new request has reached the server and the dialog lists its
                    // three drivers; row 0 holds driver 11 and row 2 driver 14.
                    return Service->Server->Requests().size() > asked && dialog->ListVDrivers->topLevelItemCount() == 3;
                },
                [dialog, row = c.Row] {
                    dialog->ListVDrivers->setCurrentItem(dialog->ListVDrivers->topLevelItem(row));
                    dialog->ButtonOK()->click();
                });
        }});
        page.ButtonTaldorCodeClick();
        EXPECT_EQ(steps.Done(), 1);
        // A refused driver gives exactly one message; a taken one gives none.
        ASSERT_EQ(Messages.size(), c.Refused ? 1u : 0u) << c.Driver;
        if (c.Refused) {
            EXPECT_EQ(Messages[0], "このドライバーは既に「佐藤 "
                                   "健太」と連携しています。\r\n1人のドライバーと連携できる従業員は1人だけです。");
        }
    }
    // The refused driver 11 left no trace: the page holds only driver 14 and its name.
    EXPECT_EQ(page.DriverID(), 14);
    EXPECT_EQ(page.EBoxDriverName->text(), "タカハシ ツヨシ");
    EXPECT_TRUE(page.LabelCooperationStatus->isVisibleTo(&page));
    Shot(&page, "driver-page");
    EXPECT_EQ(DriverOf(Tanaka), 0); // the employee changes only with the editor's OK
    // `ApplyTo` copies the page's driver id and name into the employee.
    page.ApplyTo(tanaka);
    EXPECT_EQ(tanaka.DriverID, 14);
    EXPECT_EQ(tanaka.DriverName, "タカハシ ツヨシ");

    // The editor's OK checks again: a tie made elsewhere in the meantime is refused.
    TEmployee sato;
    // Ties driver 14 to Sato in the data file after the page took it.
    Data.LoadEmployee(Sato, sato);
    sato.DriverID = 14;
    Data.SaveEmployee(sato);
    // `Validate` reads the data file again, finds enrolled Sato holding 14 and throws.
    EXPECT_THROW(page.Validate(), std::runtime_error);

    // The clear question is answered Yes (`Answer` is still true), so the tie drops to 0 and
    // validation passes.
    page.ButtonTaldorClearClick();
    EXPECT_EQ(Questions.back(), "Taldorとのドライバー連携を解除します。\r\nよろしいですか？");
    EXPECT_EQ(page.DriverID(), 0);
    EXPECT_NO_THROW(page.Validate());
}

TEST_F(LinkSetupTest, TheEmployeeEditorTiesTheDriverOnItsOK) {
    std::unique_ptr<TEmployeeEditor> editor(CreateForm<TEmployeeEditor>());
    TEmployee tanaka;
    Data.LoadEmployee(Tanaka, tanaka);
    editor->SetEmployee(&tanaka);
    // Pick driver 14 on the link page; first close with キャンセル (nothing changes), then with OK.
    for (bool ok : {false, true}) {
        // Two steps run in turn: the first on the editor, the second on the driver dialog it
        // opens. The link tab is index 2, and the code button is clicked from the event loop
        // rather than inside this step.
        TModalSteps steps({[&](QWidget*) {
                               EXPECT_TRUE(editor->PageMain->isTabVisible(2));
                               editor->PageMain->setCurrentIndex(2);
                               QTimer::singleShot(0, [&] { editor->SheetCooperation->ButtonTaldorCode->click(); });
                           },
                           [&](QWidget* modal) {
                               auto* dialog = qobject_cast<TCooperationDialog*>(modal);
                               WhenReady([dialog] { return dialog->ListVDrivers->topLevelItemCount() == 3; },
                                         [&, dialog] {
                                             dialog->ListVDrivers->setCurrentItem(
                                                 dialog->ListVDrivers->topLevelItem(2));
                                             dialog->ButtonOK()->click();
                                             // Closing the editor waits for the next event loop
                                             // turn, so the driver dialog's OK finishes first.
                                             QTimer::singleShot(0, [&] {
                                                 if (ok)
                                                     editor->ButtonOK()->click();
                                                 else
                                                     editor->ButtonCancel()->click();
                                             });
                                         });
                           }});
        Questions.clear();
        EXPECT_EQ(editor->Execute(), ok);
        EXPECT_EQ(steps.Done(), 2);
        // Tanaka's driver changes only when the editor closes with OK.
        EXPECT_EQ(tanaka.DriverID, ok ? 14 : 0);
        // キャンセル after the change asks first (the fixture answers いいえ: discard).
        EXPECT_EQ(Questions, ok ? std::vector<QString>{} : std::vector<QString>{"変更を保存しますか？"});
    }
    EXPECT_EQ(tanaka.DriverName, "タカハシ ツヨシ");

    // A driver another enrolled employee holds by now stops the OK on the link page.
    TEmployee sato;
    Data.LoadEmployee(Sato, sato);
    sato.DriverID = 14;
    Data.SaveEmployee(sato);
    // With Sato now holding 14, the editor's OK shows the refusal and leaves the link tab current,
    // so the step cancels to end the run.
    TModalSteps refused({[&](QWidget*) {
        editor->ButtonOK()->click();
        EXPECT_EQ(editor->PageMain->currentIndex(), 2);
        editor->ButtonCancel()->click();
    }});
    // The refused OK did not close the editor with success; the cancel did.
    EXPECT_FALSE(editor->Execute());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].startsWith("このドライバーは既に「佐藤 健太」と連携しています。"));
}

} // namespace
