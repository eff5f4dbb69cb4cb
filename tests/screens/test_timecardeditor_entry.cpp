// The time card editor as a clerk types into it: leaving after a change asks first, long spans are confirmed,
// the boxes take what is typed, the summary and the calculation's breakdown are what will be saved.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QWheelEvent>

#include "app/modalsteps.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "screenfixture.h"
#include "screens/timecards/timecardbreakdown.h"
#include "screens/timecards/timecardeditor.h"
#include "screens/timecards/timecardtimeline.h"
#include "screens/timecards/timerangeedit.h"

namespace {

const TDateTime Day = EncodeDate(2025, 4, 9); // a Wednesday

// A card on Day running from startMinutes to endMinutes past midnight, with 480 regular minutes.
// For example, Shift(id, 540, 1080) is 9:00 to 18:00.
TTimeCard Shift(int employeeID, int startMinutes, int endMinutes, TBusinessKind kind = bkNormal) {
    TTimeCard card(employeeID, Day);
    card.BusinessKind = kind;
    card.RegularMinutes = 480;
    card.WorkTime = TTimeRange(trkWork, Day.AddMinutes(startMinutes), Day.AddMinutes(endMinutes));
    return card;
}

// Types as a clerk does into whatever has the focus, after the focus has settled.
void TypeHere(const QString& text) {
    // Without the wait, keys could reach the widget that had the focus before the last click or
    // key.
    QTest::qWait(20);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

} // namespace

class EditorEntryTest : public ScreenTest {
protected:
    TTimeCardEditor* Editor = nullptr;
    TAnswer SaveAnswer = TAnswer::No; // to "変更を保存しますか？"
    bool Confirm = true;              // to a question with はい / キャンセル
    // The texts of all questions, in the order they were asked. Tests clear it before each case.
    std::vector<QString> Questions;

    void SetUp() override {
        ScreenTest::SetUp();
        Editor = Screens().Get<TTimeCardEditor>();
        // The reply is chosen by the buttons: the save-on-leave question (YesNoCancel) gets
        // SaveAnswer, an OK box gets OK, and any other question gets Yes or Cancel from Confirm.
        SetQuestionHandler([this](const TQuestion& q) {
            Questions.push_back(q.Text);
            if (q.Buttons == TButtons::YesNoCancel) return TReply{SaveAnswer, {}};
            if (q.Buttons == TButtons::OK) return TReply{TAnswer::OK, {}};
            return TReply{Confirm ? TAnswer::Yes : TAnswer::Cancel, {}};
        });
    }
    // The handler captures this fixture, so it is removed before the fixture goes away.
    void TearDown() override {
        SetQuestionHandler(nullptr);
        ScreenTest::TearDown();
    }
};

TEST_F(EditorEntryTest, LeavingAfterAChangeAsksAndFollowsTheAnswer) {
    enum TLeave { Escape, CancelButton, CloseWindow };
    struct {
        TLeave leave;
        bool typed;
        TAnswer answer;
        bool saved; // Execute returned true with the typed start
    } cases[] = {
        {Escape, true, TAnswer::No, false},          {CancelButton, true, TAnswer::Yes, true},
        {CloseWindow, true, TAnswer::Cancel, false}, {Escape, true, TAnswer::Cancel, false},
        {CloseWindow, true, TAnswer::Yes, true},     {Escape, false, TAnswer::Yes, false},
    };
    for (const auto& c : cases) {
        TTimeCard card = Shift(EmployeeID, 9 * 60, 18 * 60);
        Editor->SetTimeCard(&card);
        // Cleared per case, so the question count reflects only this case.
        Questions.clear();
        SaveAnswer = c.answer;
        bool stayed = false;
        QString keptText;
        TModalSteps steps({[&](QWidget* dlg) {
            Activate(dlg);
            // Only a typed change makes leaving ask. The last case leaves untouched and expects
            // neither a question nor a save.
            if (c.typed) Type(Child<QLineEdit>(dlg, "EBoxStartTime"), "930");
            auto leave = [&] {
                if (c.leave == Escape)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                else if (c.leave == CancelButton)
                    Child<QPushButton>(dlg, "ButtonCancel")->click();
                else
                    dlg->close();
            };
            // Yes saves and returns true, No closes and returns false, and Cancel keeps the dialog
            // open with the typed text.
            leave();
            stayed = dlg->isVisible();
            keptText = Child<QLineEdit>(dlg, "EBoxStartTime")->text();
            if (stayed) { // キャンセル: still editing; いいえ the second time
                SaveAnswer = TAnswer::No;
                leave();
            }
        }});
        // Execute runs the queued step, which leaves once, or twice when Cancel kept the dialog
        // open.
        const bool result = Editor->Execute();
        const int leave = int(c.leave);
        EXPECT_EQ(result, c.saved) << leave;
        // The start changes from 9:00 to 9:30 only in the cases answered Yes.
        EXPECT_EQ(card.WorkTime.StartTime, Day.AddMinutes(c.saved ? 9 * 60 + 30 : 9 * 60)) << leave;
        EXPECT_EQ(stayed, c.answer == TAnswer::Cancel) << leave;
        if (stayed) {
            EXPECT_EQ(keptText, "930") << "the typed text stays";
        }
        EXPECT_EQ(Questions.empty(), !c.typed) << leave;
        if (!Questions.empty()) {
            EXPECT_EQ(Questions[0], "変更を保存しますか？");
        }
    }
}

TEST_F(EditorEntryTest, ASpanOfMoreThanADayIsConfirmedBeforeSaving) {
    TTimeCard card = Shift(EmployeeID, 9 * 60, 18 * 60);
    Editor->SetTimeCard(&card);
    QString warning;
    bool stayed = false;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        // 10:00 on the next day: 25 hours (a time after the start stays on its day until another is chosen).
        Type(Child<QLineEdit>(dlg, "EBoxEndTime"), "1000");
        auto* endDay = Child<QComboBox>(dlg, "ComboEndDate");
        // The end-date items carry day numbers as their data, so Day.DayNumber() + 1 picks the
        // next day. 9:00 to 10:00 on the next day is 25 hours.
        endDay->setCurrentIndex(endDay->findData(Day.DayNumber() + 1));
        // The red line under the summary warns as soon as the span passes 24 hours, before OK is
        // pressed.
        warning = Child<QLabel>(dlg, "LabelSummaryError")->text();
        // Declining the confirmation keeps the dialog open. The second OK, confirmed, saves.
        Confirm = false;
        Child<QPushButton>(dlg, "ButtonOK")->click();
        stayed = dlg->isVisible();
        Confirm = true;
        Child<QPushButton>(dlg, "ButtonOK")->click();
    }});
    ASSERT_TRUE(Editor->Execute());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(warning, "勤務時間が24時間を超えています");
    // One question is asked per OK press. It shows the length as 25:00 and the span, with 翌
    // marking the end on the next day.
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Questions[0], "勤務時間が24時間を超えています(25:00)。\r\n9:00～翌 10:00\r\nこのまま保存しますか？");
    EXPECT_EQ(card.WorkTime.EndTime, Day.AddDays(1).AddHours(10));
}

TEST_F(EditorEntryTest, TheSummaryIsWhatWillBeSaved) {
    struct {
        const char* what;
        TBusinessKind kind;
        std::function<void(QWidget*)> edit;
        const char* work; // 勤務時間
        const char* breaks;
        const char* active;
        const char* problem; // the red line under the summary
    } cases[] = {
        {"a statutory holiday ticked off", bkLegalHoliday,
         [](QWidget* dlg) { Child<QCheckBox>(dlg, "CBoxWorkDay")->click(); }, "", "", "", ""},
        {"ticked again", bkLegalHoliday,
         [](QWidget* dlg) {
             // Two clicks leave the box as it was, so the summary returns to the full 9:00.
             Child<QCheckBox>(dlg, "CBoxWorkDay")->click();
             Child<QCheckBox>(dlg, "CBoxWorkDay")->click();
         },
         "9:00", "", "9:00", ""},
        {"a break outside the work", bkNormal,
         [](QWidget* dlg) {
             // The new break row is the last TTimeRangeEdit found. A break from 19:00 to 20:00
             // lies after the 18:00 end.
             Child<TVTImageButton>(dlg, "ButtonAddBreak")->Click();
             auto* row = dlg->findChildren<TTimeRangeEdit*>().back();
             Type(row->EBoxEndTime, "2000");
             Type(row->EBoxStartTime, "1900");
         },
         "9:00", "", "9:00", "休憩時間が範囲外です\n1番目の休憩 19:00～20:00 が勤務 9:00～18:00 の外にあります"},
        // An end typed before the start is the next day's: a night shift, not a reversed span.
        {"an end before the start", bkNormal, [](QWidget* dlg) { Type(Child<QLineEdit>(dlg, "EBoxEndTime"), "800"); },
         "23:00", "", "23:00", ""},
    };
    // An end of 8:00 before the 9:00 start becomes 8:00 on the next day, so the work and the
    // worked time are both 23:00.
    for (const auto& c : cases) {
        TTimeCard card = Shift(EmployeeID, 9 * 60, 18 * 60, c.kind);
        Editor->SetTimeCard(&card);
        QString work, breaks, active, problem;
        // Starts at -1, so a step that never ran cannot match the saved card's minutes.
        int previewActive = -1;
        TModalSteps steps({[&](QWidget* dlg) {
            Activate(dlg);
            c.edit(dlg);
            work = Summary(dlg, "勤務時間");
            breaks = Summary(dlg, "休憩時間");
            active = Summary(dlg, "労働時間");
            auto* label = Child<QLabel>(dlg, "LabelSummaryError");
            problem = label->isVisible() ? label->text() : "";
            // Preview is the card as the editor currently computes it. Its worked minutes are
            // compared with the saved card after OK.
            previewActive = Editor->Preview().ActiveMinutes();
            Child<QPushButton>(dlg, "ButtonOK")->click();
            if (dlg->isVisible()) { // refused: leave without saving
                SaveAnswer = TAnswer::No;
                Child<QPushButton>(dlg, "ButtonCancel")->click();
            }
        }});
        const bool saved = Editor->Execute();
        EXPECT_EQ(work, c.work) << c.what;
        EXPECT_EQ(breaks, c.breaks) << c.what;
        EXPECT_EQ(active, c.active) << c.what << " " << active.toStdString();
        EXPECT_EQ(problem, c.problem) << c.what;
        // A case saves exactly when no problem line was shown. The break outside the work is the
        // one refused case.
        EXPECT_EQ(saved, QString(c.problem).isEmpty()) << c.what;
        if (saved) {
            EXPECT_EQ(card.ActiveMinutes(), previewActive) << "saved as shown: " << c.what;
        }
    }
}

TEST_F(EditorEntryTest, ATimeBoxTakesWhatIsTypedWhicheverWayItIsReached) {
    enum THow { ByOpening, ByTab, ByEnter, ByClick };
    struct {
        THow how;
        const char* box; // the box reached; "break" for the first break row's start
        const char* typed;
        int startMinutes, endMinutes, lateMinutes, breakStart;
    } cases[] = {
        {ByOpening, "EBoxStartTime", "830", 8 * 60 + 30, 18 * 60, 0, 12 * 60},
        {ByTab, "EBoxEndTime", "1930", 9 * 60, 19 * 60 + 30, 0, 12 * 60},
        {ByEnter, "EBoxEndTime", "2000", 9 * 60, 20 * 60, 0, 12 * 60},
        {ByClick, "EBoxStartTime", "930", 9 * 60 + 30, 18 * 60, 0, 12 * 60},
        {ByClick, "EBoxLateComing", "15", 9 * 60, 18 * 60, 15, 12 * 60},
        {ByClick, "break", "1130", 9 * 60, 18 * 60, 0, 11 * 60 + 30},
    };
    for (const auto& c : cases) {
        TTimeCard card = Shift(EmployeeID, 9 * 60, 18 * 60);
        // The card starts with 30 minutes of late coming. A case that does not touch that box
        // writes lateMinutes as 0 and expects the 30 to be kept.
        card.LateComingMinutes = 30;
        card.Breaks.emplace_back(trkBreak, Day.AddHours(12), Day.AddHours(13));
        Editor->SetTimeCard(&card);
        QString shown;
        TModalSteps steps({[&](QWidget* dlg) {
            Activate(dlg);
            auto* start = Child<QLineEdit>(dlg, "EBoxStartTime");
            // For "break", the box is the first break row's start time, that is the first
            // TTimeRangeEdit found.
            QLineEdit* box = QString(c.box) == "break" ? dlg->findChild<TTimeRangeEdit*>()->EBoxStartTime
                                                       : Child<QLineEdit>(dlg, c.box);
            // A click starts from the business kind combo, so the box gains the focus by the
            // mouse. Tab or Return moves from the start box to the end box. On opening, the start
            // box already has the focus.
            if (c.how == ByClick) {
                Child<QComboBox>(dlg, "ComboBusinessKind")->setFocus();
                QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            } else if (c.how != ByOpening) {
                start->setFocus();
                QTest::keyClick(start, c.how == ByTab ? Qt::Key_Tab : Qt::Key_Return);
            }
            // Typing at once must replace the old text whole. Each case checks that the box shows
            // exactly what was typed, with no 9:00 or 12:00 left in it.
            TypeHere(c.typed);
            shown = box->text();
            Child<QPushButton>(dlg, "ButtonOK")->click();
            if (dlg->isVisible()) { // refused: leave without saving
                SaveAnswer = TAnswer::No;
                Child<QPushButton>(dlg, "ButtonCancel")->click();
            }
        }});
        ASSERT_TRUE(Editor->Execute()) << c.box;
        EXPECT_EQ(shown, c.typed) << "the old text replaced: " << c.box;
        EXPECT_EQ(card.WorkTime.StartTime, Day.AddMinutes(c.startMinutes)) << c.box;
        EXPECT_EQ(card.WorkTime.EndTime, Day.AddMinutes(c.endMinutes)) << c.box;
        // The zero in the table stands for the 30 minutes that the card was given.
        EXPECT_EQ(card.LateComingMinutes, c.lateMinutes == 0 ? 30 : c.lateMinutes) << c.box;
        EXPECT_EQ(card.Breaks[0].StartTime, Day.AddMinutes(c.breakStart)) << c.box;
    }
}

TEST_F(EditorEntryTest, DaySelectorsMoveOnlyByTheListOrTheArrows) {
    TTimeCard card = Shift(EmployeeID, 9 * 60, 18 * 60);
    card.Breaks.emplace_back(trkBreak, Day.AddHours(12), Day.AddHours(13));
    Editor->SetTimeCard(&card);
    std::vector<QString> afterDigits, afterWheel, afterArrow;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        auto* row = dlg->findChild<TTimeRangeEdit*>();
        // The work's start-date combo and the break row's end-date combo are both tried.
        for (QComboBox* combo : {Child<QComboBox>(dlg, "ComboStartDate"), row->ComboEndDate}) {
            combo->setFocus();
            // Digits typed into a day combo do not search its items, so it stays on 9日.
            QTest::keyClicks(combo, "930");
            afterDigits.push_back(combo->currentText().trimmed());
            // A delta of -120 is one notch of the wheel turned down. The combo still stays on 9日,
            // and only the Down arrow moves it to 10日.
            QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), {}, {0, -120}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(combo, &wheel);
            afterWheel.push_back(combo->currentText().trimmed());
            QTest::keyClick(combo, Qt::Key_Down);
            afterArrow.push_back(combo->currentText().trimmed());
        }
        SaveAnswer = TAnswer::No;
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    Editor->Execute();
    EXPECT_EQ(afterDigits, (std::vector<QString>{"9日", "9日"}));
    EXPECT_EQ(afterWheel, (std::vector<QString>{"9日", "9日"}));
    EXPECT_EQ(afterArrow, (std::vector<QString>{"10日", "10日"}));
}

TEST_F(EditorEntryTest, TheBreakdownFollowsEveryKeystroke) {
    TTimeCard card = Shift(EmployeeID, 9 * 60, 18 * 60);
    Editor->SetTimeCard(&card);
    QString memo;
    TDateTime barEnd;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        auto* end = Child<QLineEdit>(dlg, "EBoxEndTime");
        end->setFocus();
        TypeHere("19"); // 0:19 so far: a reversed span
        TypeHere("3");  // 1:93 is no time: the span stays as it was
        TypeHere("0");  // 19:30
        // Read after the last keystroke. 9:00 to 19:30 with no break is 630 minutes, and 630 minus
        // the card's 480 regular minutes gives the 150 expected in the overtime line.
        memo = Child<QPlainTextEdit>(dlg, "MemoCalc")->toPlainText();
        // The timeline's last segment ends at 19:30, so the bar follows the same keystrokes as the
        // memo.
        barEnd = Child<TTimeCardTimeline>(dlg, "Timeline")->Segments().back().End;
        SaveAnswer = TAnswer::No;
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    Editor->Execute();
    EXPECT_TRUE(memo.contains("総労働時間:630分")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("法定外残業時間時間:150分"));
    EXPECT_EQ(barEnd, Day.AddMinutes(19 * 60 + 30));
}

// A click into the box that has the focus selects its whole text as the focus does: "1030" typed after it is
// 10:30, never inserted into "9:00".
TEST_F(EditorEntryTest, AClickIntoTheFocusedBoxSelectsItsWholeText) {
    TTimeCard card = Shift(EmployeeID, 9 * 60, 18 * 60);
    Editor->SetTimeCard(&card);
    QString typed;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        auto* start = Child<QLineEdit>(dlg, "EBoxStartTime");
        start->setFocus();
        QTest::qWait(20);
        // Two clicks, between the digits, as a clerk clicks to correct the time.
        QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center() + QPoint(4, 0));
        // The two clicks land on each side of the centre, between the digits of "9:00".
        QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center() - QPoint(4, 0));
        TypeHere("1030");
        // Read before Tab, so the raw typed text is compared, not the 10:30 it is rewritten to.
        typed = start->text();
        QTest::keyClick(start, Qt::Key_Tab);
        Child<QPushButton>(dlg, "ButtonOK")->click();
    }});
    ASSERT_TRUE(Editor->Execute());
    EXPECT_EQ(typed, "1030");
    EXPECT_EQ(card.WorkTime.StartTime, Day.AddMinutes(10 * 60 + 30));
}

// What is no time of the day is refused where it was typed, in a clock box and in a duration box, and OK does
// not save it as another time.
TEST_F(EditorEntryTest, ATextThatIsNoTimeIsRefusedAndTheBoxKeepsTheFocus) {
    struct {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {"EBoxStartTime", "25:00", "「25:00」は時刻として読めません。"},
        {"EBoxEndTime", "9:60", "「9:60」は時刻として読めません。"},
        {"EBoxStartTime", "99999", "「99999」は時刻として読めません。"},
        {"EBoxLateComing", "2460", "「2460」は時間として読めません。"},
        {"EBoxEndTime", "", "時刻を入力してください"},
    };
    // The cases are an hour of 25, a minute of 60, five digits, a late coming of "2460", and an
    // empty end.
    for (const auto& c : cases) {
        TTimeCard card = Shift(EmployeeID, 9 * 60, 18 * 60);
        Editor->SetTimeCard(&card);
        Questions.clear();
        QWidget* focusAfterTab = nullptr;
        QString shown;
        bool stayedOnOK = false;
        TModalSteps steps({[&](QWidget* dlg) {
            Activate(dlg);
            auto* box = Child<QLineEdit>(dlg, c.box);
            box->setFocus();
            QTest::qWait(20);
            // Backspace removes the text the focus selected, so the box holds only what is typed
            // next. In the empty case the box stays empty.
            QTest::keyClick(box, Qt::Key_Backspace);
            TypeHere(c.typed);
            QTest::keyClick(box, Qt::Key_Tab);
            QTest::qWait(50);
            focusAfterTab = QApplication::focusWidget();
            shown = box->text();
            // OK must refuse the same text again, which asks the second question, and must leave
            // the card at 9:00 to 18:00.
            Child<QPushButton>(dlg, "ButtonOK")->click();
            stayedOnOK = dlg->isVisible();
            SaveAnswer = TAnswer::No;
            Child<QPushButton>(dlg, "ButtonCancel")->click();
        }});
        EXPECT_FALSE(Editor->Execute()) << c.typed;
        EXPECT_EQ(shown, c.typed);
        EXPECT_EQ(focusAfterTab->objectName(), c.box) << c.typed;
        EXPECT_TRUE(stayedOnOK) << c.typed;
        ASSERT_GE(Questions.size(), 2u) << c.typed;
        EXPECT_TRUE(Questions[0].startsWith(c.message)) << Questions[0].toStdString();
        EXPECT_TRUE(Questions[1].startsWith(c.message)) << "OK refuses it too: " << Questions[1].toStdString();
        // Cancel answered No, so the card keeps its 9:00 to 18:00 span.
        EXPECT_EQ(card.WorkTime.StartTime, Day.AddHours(9));
        EXPECT_EQ(card.WorkTime.EndTime, Day.AddHours(18));
    }
}

// A night shift is typed as it reads: the end and the break after midnight move to the next day by themselves,
// and back when the end no longer lies before the start.
TEST_F(EditorEntryTest, ANightShiftTakesNoDayClicks) {
    TTimeCard card = Shift(EmployeeID, 9 * 60, 18 * 60);
    card.Breaks.emplace_back(trkBreak, Day.AddHours(12), Day.AddHours(13));
    Editor->SetTimeCard(&card);
    QString endDayShown, breakDayShown, activeShown, backDay;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        auto* row = dlg->findChild<TTimeRangeEdit*>();
        // A 21:00 start with an 8:00 end puts the end before the start, so the end moves to 10日.
        // The break, at 2:00 to 3:00, lies before the start too and moves to the next day.
        Type(Child<QLineEdit>(dlg, "EBoxStartTime"), "2100");
        Type(Child<QLineEdit>(dlg, "EBoxEndTime"), "800");
        Type(row->EBoxStartTime, "200");
        Type(row->EBoxEndTime, "300");
        QTest::keyClick(row->EBoxEndTime, Qt::Key_Tab);
        endDayShown = Child<QComboBox>(dlg, "ComboEndDate")->currentText().trimmed();
        breakDayShown = row->ComboStartDate->currentText().trimmed();
        // 21:00 to 8:00 is 11 hours, less the one-hour break, which leaves 10:00.
        activeShown = Summary(dlg, "労働時間");
        Child<QPushButton>(dlg, "ButtonOK")->click();
    }});
    ASSERT_TRUE(Editor->Execute());
    EXPECT_EQ(endDayShown, "10日");
    EXPECT_EQ(breakDayShown, "10日");
    EXPECT_EQ(activeShown, "10:00");
    EXPECT_EQ(card.WorkTime.StartTime, Day.AddHours(21));
    EXPECT_EQ(card.WorkTime.EndTime, Day.AddDays(1).AddHours(8));
    ASSERT_EQ(card.Breaks.size(), 1u);
    EXPECT_EQ(card.Breaks[0].StartTime, Day.AddDays(1).AddHours(2));
    EXPECT_EQ(card.Breaks[0].EndTime, Day.AddDays(1).AddHours(3));

    // Back to a day shift: the end returns to the card's day.
    TModalSteps back({[&](QWidget* dlg) {
        Activate(dlg);
        // A 6:00 start puts the 8:00 end after it again, so the end returns to 9日. The break is
        // typed as 7:00 to 7:30, inside the new span.
        Type(Child<QLineEdit>(dlg, "EBoxStartTime"), "600");
        auto* row = dlg->findChild<TTimeRangeEdit*>();
        Type(row->EBoxStartTime, "700");
        Type(row->EBoxEndTime, "730");
        QTest::keyClick(row->EBoxEndTime, Qt::Key_Tab);
        backDay = Child<QComboBox>(dlg, "ComboEndDate")->currentText().trimmed();
        Child<QPushButton>(dlg, "ButtonOK")->click();
        if (dlg->isVisible()) {
            SaveAnswer = TAnswer::No;
            Child<QPushButton>(dlg, "ButtonCancel")->click();
        }
    }});
    // The same card, now holding the night shift, is handed to the editor again.
    Editor->SetTimeCard(&card);
    Editor->Execute();
    EXPECT_EQ(backDay, "9日");
    EXPECT_EQ(card.WorkTime.EndTime, Day.AddHours(8));
    EXPECT_EQ(card.Breaks[0].StartTime, Day.AddHours(7));
}

// With a scheduled 9:00～18:00 the typed times propose late coming and leaving early; a duration the clerk typed
// stays when the times change again, and the card saves what the boxes show.
TEST_F(EditorEntryTest, TheScheduleProposesLateComingAndLeavingEarly) {
    TEmployee e;
    ASSERT_TRUE(Data.LoadEmployee(EmployeeID, e));
    e.ScheduledStart = 9 * 60;
    e.ScheduledEnd = 18 * 60;
    ASSERT_TRUE(Data.SaveEmployee(e) > 0);
    TTimeCard card = Shift(EmployeeID, 9 * 60, 18 * 60);
    card.Breaks.emplace_back(trkBreak, Day.AddHours(12), Day.AddHours(13));
    Editor->SetTimeCard(&card);
    QString late, early, lateAfterTyping, earlyAfterTyping;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        // Against the scheduled 9:00 to 18:00, a 9:40 start proposes 0:40 late coming and a 16:30
        // end proposes 1:30 leaving early.
        Type(Child<QLineEdit>(dlg, "EBoxStartTime"), "940");
        Type(Child<QLineEdit>(dlg, "EBoxEndTime"), "1630");
        QTest::keyClick(Child<QLineEdit>(dlg, "EBoxEndTime"), Qt::Key_Tab);
        late = Child<QLineEdit>(dlg, "EBoxLateComing")->text();
        early = Child<QLineEdit>(dlg, "EBoxLeaveEarly")->text();
        // The clerk forgives the late coming; a later change of the times proposes only the leaving early.
        Type(Child<QLineEdit>(dlg, "EBoxLateComing"), "0");
        // Once the clerk has typed 0, the 10:00 start no longer changes late coming, while the
        // 17:00 end proposes 1:00 leaving early.
        Type(Child<QLineEdit>(dlg, "EBoxStartTime"), "1000");
        Type(Child<QLineEdit>(dlg, "EBoxEndTime"), "1700");
        QTest::keyClick(Child<QLineEdit>(dlg, "EBoxEndTime"), Qt::Key_Tab);
        lateAfterTyping = Child<QLineEdit>(dlg, "EBoxLateComing")->text();
        earlyAfterTyping = Child<QLineEdit>(dlg, "EBoxLeaveEarly")->text();
        Child<QPushButton>(dlg, "ButtonOK")->click();
    }});
    ASSERT_TRUE(Editor->Execute());
    EXPECT_EQ(late, "0:40");
    EXPECT_EQ(early, "1:30");
    EXPECT_EQ(lateAfterTyping, "0:00");
    EXPECT_EQ(earlyAfterTyping, "1:00");
    // The card saves what the boxes show: 0 minutes late coming and 60 minutes leaving early.
    EXPECT_EQ(card.LateComingMinutes, 0);
    EXPECT_EQ(card.LeaveEarlyMinutes, 60);
}
