// The paid holiday editor: the count's checks (whole or half days), the limit on future dates and the keys the
// count box takes.
#include <QDateEdit>

#include "app/screenregistry.h"
#include "masterfixture.h"
#include "screens/timecards/paidholidayeditor.h"

namespace {

// Converts a TDateTime to a QDate through its year, month and day, so a test can set the dialog's
// QDateEdit to the same calendar day it encoded with EncodeDate or Today().
QDate ToQDate(TDateTime t) {
    int y = 0, m = 0, d = 0;
    DecodeDate(t, y, m, d);
    return QDate(y, m, d);
}

} // namespace

// Each test gets its TPaidHolidayEditor from the screen registry in SetUp, then reads the editor's
// Count() and Date() after Run returns to see what an accepted entry stored.
class PaidHolidayEditorTest : public MasterTest {
protected:
    TPaidHolidayEditor* Editor = nullptr;
    void SetUp() override {
        MasterTest::SetUp();
        Editor = Screens().Get<TPaidHolidayEditor>();
    }
    // Opens the editor with a date and a count, types the count and picks the date, presses OK; true when it
    // closed with OK.
    bool Run(const QString& count, TDateTime picked) {
        // Resets the date and count before every run, so each case starts from 2025-04-01 and 10
        // whatever an earlier case typed or had accepted.
        Editor->SetDate(EncodeDate(2025, 4, 1));
        Editor->SetCount(10);
        bool accepted = false;
        WithEditor([&] { accepted = Editor->Execute(); },
                   [&](QWidget* dlg) {
                       Child<QLineEdit>(dlg, "EBoxCount")->setText(count);
                       Child<QDateEdit>(dlg, "DBoxDate")->setDate(ToQDate(picked));
                       ClickOK(dlg);
                       // If OK was refused, a message was raised and the dialog stayed open;
                       // Cancel then closes it so Execute returns and the loop can go on, with
                       // accepted left false.
                       if (dlg->isVisible()) ClickCancel(dlg);
                   });
        return accepted;
    }
};

TEST_F(PaidHolidayEditorTest, CountIsZeroOrMoreInWholeOrHalfDays) {
    const TDateTime day = EncodeDate(2025, 4, 1);
    struct {
        const char* typed;
        const char* message; // empty: accepted
        double count;
    } cases[] = {{"", "数の入力が不正です。", 0},
                 {"-1", "数の入力が不正です。", 0},
                 {"1-2", "数の入力が不正です。", 0},
                 {"0", "", 0},
                 {"12.5", "", 12.5},
                 {"20", "", 20},
                 {"10.25", "有給取得数は0.5日単位で入力してください。", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Messages.clear();
        const bool accepted = Run(c.typed, day);
        // A case must be accepted exactly when its expected message is empty; for example "10.25"
        // is refused as no multiple of 0.5, while "12.5" and "0" pass.
        EXPECT_EQ(accepted, *c.message == 0);
        if (accepted) {
            EXPECT_TRUE(Messages.empty());
            EXPECT_EQ(Editor->Count(), c.count);
            EXPECT_EQ(Editor->Date(), day);
        } else {
            EXPECT_EQ(Messages, std::vector<QString>{c.message});
        }
    }
    // 12.5 shows as 12.5 the next time.
    Editor->SetCount(12.5);
    QString shown;
    WithEditor([&] { Editor->Execute(); },
               [&](QWidget* dlg) {
                   shown = Child<QLineEdit>(dlg, "EBoxCount")->text();
                   ClickCancel(dlg);
               });
    EXPECT_EQ(shown, "12.5");
}

TEST_F(PaidHolidayEditorTest, DateAtMostAllowFutureDaysAhead) {
    const TDateTime today = Today();
    EXPECT_TRUE(Run("10", today.AddDays(7)));
    // Seven days ahead passes and eight is refused, so the limit counts inclusively; after writing
    // 0 to the setting, a date 400 days ahead is accepted and stored.
    EXPECT_FALSE(Run("10", today.AddDays(8)));
    EXPECT_EQ(Messages, std::vector<QString>{"有給取得日を7日以上先にすることはできません"});
    Local->Write(LocalKeys::PaidHoliday::AllowFutureDays, 0);
    EXPECT_TRUE(Run("10", today.AddDays(400)));
    EXPECT_EQ(Editor->Date(), today.AddDays(400));
}

TEST_F(PaidHolidayEditorTest, CountBoxDropsOtherKeys) {
    QString typed;
    Editor->SetCount(0);
    WithEditor([&] { Editor->Execute(); },
               [&](QWidget* dlg) {
                   auto* box = Child<QLineEdit>(dlg, "EBoxCount");
                   box->clear();
                   for (const QString key : {"1", "a", "2", ".", "５", "-", "x"})
                       QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, key, Qt::NoModifier);
                   typed = box->text();
                   ClickCancel(dlg);
               });
    // Only digits, the point and the minus sign survive: "a", the full-width "５" and "x" are
    // dropped, so the seven keys leave "12.-" in the box.
    EXPECT_EQ(typed, "12.-");
}
