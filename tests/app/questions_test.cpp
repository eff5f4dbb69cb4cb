// The questions: a test answers through the handler, and without one the message boxes show Japanese buttons
// and one line break for each CR LF.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "app/questions.h"
#include "modalsteps.h"

namespace {

TEST(QuestionsTest, TheHandlerAnswersInPlaceOfTheUser) {
    std::vector<TQuestion> asked;
    TAnswer answer = TAnswer::Yes;
    QString typed;
    // The handler stands in for every dialog. It records each question and answers with whatever
    // answer and typed hold at that moment, so changing them between calls steers later replies.
    SetQuestionHandler([&](const TQuestion& q) {
        asked.push_back(q);
        return TReply{answer, typed};
    });
    // Ask and AskYesNo give true only for Yes, and AskYesNoCancel passes the answer through
    // unchanged.
    struct {
        TAnswer answer;
        bool ask, askYesNo;
        TAnswer yesNoCancel;
    } cases[] = {{TAnswer::Yes, true, true, TAnswer::Yes},
                 {TAnswer::No, false, false, TAnswer::No},
                 {TAnswer::Cancel, false, false, TAnswer::Cancel}};
    for (const auto& c : cases) {
        answer = c.answer;
        EXPECT_EQ(Ask(nullptr, "削除します。\r\nよろしいですか？"), c.ask);
        EXPECT_EQ(AskYesNo(nullptr, "続けますか？", TQuestionKind::Error), c.askYesNo);
        EXPECT_EQ(AskYesNoCancel(nullptr, "変更を保存しますか？"), c.yesNoCancel);
    }
    // Three cases times three calls give nine recorded questions in call order, so entries 0 to 2
    // come from the first case.
    ASSERT_EQ(asked.size(), 9u);
    EXPECT_EQ(asked[0].Text, "削除します。\r\nよろしいですか？");
    EXPECT_EQ(asked[0].Buttons, TButtons::YesCancel);
    EXPECT_EQ(asked[1].Buttons, TButtons::YesNo);
    EXPECT_EQ(asked[1].Kind, TQuestionKind::Error);
    EXPECT_EQ(asked[2].Buttons, TButtons::YesNoCancel);

    asked.clear();
    Inform(nullptr, "保存しました");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Buttons, TButtons::OK);
    EXPECT_EQ(asked[0].Kind, TQuestionKind::Information);

    QString value = "元の名前";
    answer = TAnswer::OK;
    typed = "新しい名前";
    EXPECT_TRUE(InputText(nullptr, "祝日名", "名前を入力してください", value));
    EXPECT_EQ(value, "新しい名前");
    // The handler is given the current value as the default to show.
    EXPECT_EQ(asked.back().Value, "元の名前");
    answer = TAnswer::Cancel;
    typed = "捨てる名前";
    EXPECT_FALSE(InputText(nullptr, "祝日名", "名前を入力してください", value));
    EXPECT_EQ(value, "新しい名前") << "a cancelled entry changes nothing";
    // Clearing the handler brings back the real message boxes that the next test depends on.
    SetQuestionHandler(nullptr);
}

TEST(QuestionsTest, WithoutAHandlerTheBoxReadsJapanese) {
    QString text;
    QStringList buttons;
    // The step gets the modal window the call opens. Text and buttons must be read before clicking
    // No, because the click answers and closes the box.
    TModalSteps steps({[&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->button(QMessageBox::No)->click();
    }});
    EXPECT_EQ(AskYesNoCancel(nullptr, "変更を保存しますか？\r\n(未保存)"), TAnswer::No);
    EXPECT_EQ(steps.Done(), 1);
    EXPECT_EQ(text, "変更を保存しますか？\n(未保存)");
    // Sorting both lists compares the buttons whatever order the box lays them out in.
    buttons.sort();
    QStringList expected{"はい", "いいえ", "キャンセル"};
    expected.sort();
    EXPECT_EQ(buttons, expected);
}

} // namespace
