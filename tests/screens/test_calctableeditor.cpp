// The table editor: the rows it shows, the row commands, what it refuses and what it writes back.

#include <QAction>
#include <QMenu>

#include "app/screenregistry.h"
#include "rulefixture.h"
#include "screens/rules/calctableeditor.h"

namespace {

using Col = TCalcTableEditor;

// The four cells of a grid row in the editor's column order: lower bound, upper bound, rate in
// percent, correction. The loops here read from row 1 on.
QStringList Row(const TExGrid* grid, int row) {
    return {grid->Cells(Col::MinCol, row), grid->Cells(Col::MaxCol, row), grid->Cells(Col::RateCol, row),
            grid->Cells(Col::AddCol, row)};
}

} // namespace

// The table editor run on the default income tax table; the editor is given a pointer to Table, so
// only what it writes on OK shows in Table afterwards.
class CalcTableEditorTest : public RuleTest {
protected:
    TCalcTableEditor* Editor = nullptr;
    TCalcTable Table;

    void SetUp() override {
        RuleTest::SetUp();
        Editor = Screens().Get<TCalcTableEditor>();
        // The expected rows below come from this default table: seven rows, from an empty lower
        // bound up to an open-ended row from 3333334.
        BuildDefaultCalcTable(ctkIncomeTax, Table);
    }

    // The step gets the open dialog and the editor's grid; the result is Execute's, true when OK
    // closed the dialog and false after Cancel.
    bool Run(const std::function<void(QWidget*, TExGrid*)>& step) {
        Editor->SetTable(&Table);
        // The steps object lives through Execute, so its step runs on the modal dialog once it is
        // open.
        TModalSteps steps({[&](QWidget* dlg) { step(dlg, Editor->Grid()); }});
        return Editor->Execute();
    }
};

TEST_F(CalcTableEditorTest, ShowsTheRowsAndOffersTheRowCommands) {
    std::vector<QStringList> rows;
    // Expected: the first row offers only "add below", a middle row all three, the last only "add
    // above".
    std::vector<std::vector<bool>> offered; // add above, add below, delete, for the first, a middle and the last row
    ASSERT_FALSE(Run([&](QWidget* dlg, TExGrid* grid) {
        for (int r = 1; r < grid->RowCount(); ++r)
            rows.push_back(Row(grid, r));
        for (int r : {1, 3, grid->RowCount() - 1}) {
            // A click on the fixed column 0 opens the row popup for that row; its actions are
            // read, then the popup is hidden before the next row.
            grid->OnFixedClick(grid, 0, r);
            std::vector<bool> enabled;
            for (const char* name : {"popAddAbove", "popAddBelow", "popDelete"})
                enabled.push_back(Editor->PopupTool()->findChild<QAction*>(name)->isEnabled());
            offered.push_back(enabled);
            Editor->PopupTool()->hide();
        }
        // The title is set only so that the picture shows it.
        Editor->SetTitle("所得税計算表の編集");
        Shot(dlg, "calctableeditor");
        Press(dlg, "ButtonCancel");
    }));
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows.front(), (QStringList{"", "162500", "5.105", "0"}));
    EXPECT_EQ(rows[1], (QStringList{"162501", "275000", "10.21", "-8296"}));
    EXPECT_EQ(rows.back(), (QStringList{"3333334", "", "45.945", "-408061"}));
    EXPECT_EQ(offered,
              (std::vector<std::vector<bool>>{{false, true, false}, {true, true, true}, {true, false, false}}));
}

// A new range takes one amount from a neighbour so that no two ranges overlap; deleting gives the amounts to the
// range before; values typed into the grid stay through every command.
TEST_F(CalcTableEditorTest, RowCommandsKeepTheRangesTiledAndTheTypedValues) {
    std::vector<std::vector<QStringList>> after;
    // Rows 1 to 4 after each command, to see how the neighbours' bounds moved.
    auto snapshot = [&](TExGrid* grid) {
        std::vector<QStringList> rows;
        for (int r = 1; r <= 4; ++r)
            rows.push_back(Row(grid, r));
        after.push_back(rows);
    };
    ASSERT_TRUE(Run([&](QWidget* dlg, TExGrid* grid) {
        // The typed correction must survive the commands and reach the saved table.
        grid->SetCells(Col::AddCol, 1, "12"); // typed, not yet saved
        // The new row takes one amount from row 3: 275001–275001 appears and row 3's lower bound
        // moves to 275002.
        Editor->AddBelow(2);                  // below 162501–275000
        snapshot(grid);
        // Row 1's upper bound drops from 162500 to 162499 and the new row is 162500–162500; new
        // rows have an empty rate and a correction of 0.
        Editor->AddAbove(2); // above 162501–275000: the first row gives its last amount
        snapshot(grid);
        // Row 3 (162501–275000) goes and row 2 widens to 162500–275000, so no amount is left
        // without a range.
        Editor->DeleteRange(3); // 162501–275000 goes to 162500–162500
        snapshot(grid);
        Messages.clear();
        Press(dlg, "ButtonOK");
    }));
    const QStringList first{"", "162500", "5.105", "12"};
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], (std::vector<QStringList>{first,
                                                  {"162501", "275000", "10.21", "-8296"},
                                                  {"275001", "275001", "", "0"},
                                                  {"275002", "579166", "20.42", "-36374"}}));
    EXPECT_EQ(after[1], (std::vector<QStringList>{{"", "162499", "5.105", "12"},
                                                  {"162500", "162500", "", "0"},
                                                  {"162501", "275000", "10.21", "-8296"},
                                                  {"275001", "275001", "", "0"}}));
    EXPECT_EQ(after[2], (std::vector<QStringList>{{"", "162499", "5.105", "12"},
                                                  {"162500", "275000", "", "0"},
                                                  {"275001", "275001", "", "0"},
                                                  {"275002", "579166", "20.42", "-36374"}}));
    EXPECT_TRUE(Messages.empty());
    // Saved: the tiled rows, the typed correction, a row without rate as a fixed amount.
    EXPECT_EQ(Table.size(), 8u);
    // The shown 5.105 percent is stored as the fraction 0.05105; the grid's empty lower bound is
    // keyed as 0.
    EXPECT_EQ(Table.at(TIntRange(0, 162499)), TIncomeTaxCalc(ctRate, 0.05105, 12));
    // A row left without a rate is stored as a fixed amount.
    EXPECT_EQ(Table.at(TIntRange(275001, 275001)), TIncomeTaxCalc(ctFixed, 0, 0));
}

// OK refuses rows that do not tile the amounts or hold no number, with a message; the table keeps its rows.
TEST_F(CalcTableEditorTest, RefusesRowsThatDoNotTileOrAreNotNumbers) {
    struct TEdit {
        int Col, Row;
        QString Text;
    };
    struct Case {
        const char* Name;
        std::vector<TEdit> Edits;
        QString Message;
    };
    const std::vector<Case> cases = {
        {"gap", {{Col::MinCol, 2, "162502"}}, "1行目と2行目の間に範囲のない金額があります(162501〜162501)"},
        {"overlap", {{Col::MinCol, 2, "162000"}}, "2行目の範囲が1行目と重なっています"},
        {"duplicate", {{Col::MinCol, 3, "162501"}, {Col::MaxCol, 3, "275000"}}, "3行目の範囲は2行目と同じです"},
        {"reversed", {{Col::MaxCol, 2, "162400"}}, "2行目の「以上」が「以下」より大きくなっています"},
        {"last row closed", {{Col::MaxCol, 7, "9999999"}}, "最後の行の「以下」は空白にしてください"},
        {"middle row open", {{Col::MaxCol, 3, ""}}, "3行目の「以下」を入力してください"},
        {"bound not a number", {{Col::MaxCol, 2, "abc"}}, "2行目の「以下」が数値ではありません"},
        {"rate not a number", {{Col::RateCol, 4, "1.2.3"}}, "4行目の比率が数値ではありません"},
        {"negative rate", {{Col::RateCol, 4, "-1"}}, "4行目の比率はマイナスにできません"},
        {"correction not a number", {{Col::AddCol, 5, "-"}}, "5行目の補正額が数値ではありません"},
    };
    const TCalcTable before = Table;
    std::vector<std::string> faults;
    ASSERT_FALSE(Run([&](QWidget* dlg, TExGrid* grid) {
        for (const Case& c : cases) {
            // Each case's cells are put back afterwards, so every case starts from the valid table
            // and shows one fault only.
            std::vector<TEdit> undo;
            for (const TEdit& e : c.Edits) {
                undo.push_back({e.Col, e.Row, grid->Cells(e.Col, e.Row)});
                grid->SetCells(e.Col, e.Row, e.Text);
            }
            Messages.clear();
            Press(dlg, "ButtonOK");
            // A case passes only with exactly its own message and the dialog still open.
            if (Messages != std::vector<QString>{c.Message} || !dlg->isVisible())
                faults.push_back(std::string(c.Name) + ": " +
                                 (Messages.empty() ? "(none)" : Messages.front().toStdString()));
            for (const TEdit& e : undo)
                grid->SetCells(e.Col, e.Row, e.Text);
        }
        Press(dlg, "ButtonCancel");
    }));
    EXPECT_EQ(faults, std::vector<std::string>{});
    // Every OK was refused and the run ended with Cancel, so the table must be as before.
    EXPECT_TRUE(IsSameTable(Table, before));
}

TEST_F(CalcTableEditorTest, RatesInPercentBecomeTheStoredRates) {
    ASSERT_TRUE(Run([&](QWidget* dlg, TExGrid* grid) {
        // A rate of 0 with a correction makes a fixed amount of 45834.
        grid->SetCells(Col::RateCol, 1, "0");
        grid->SetCells(Col::AddCol, 1, "45834");
        // 23.483 percent becomes 0.23483; the row's untouched correction of -8296 stays.
        grid->SetCells(Col::RateCol, 2, "23.483");
        Press(dlg, "ButtonOK");
    }));
    EXPECT_EQ(Table.at(TIntRange(0, 162500)), TIncomeTaxCalc(ctFixed, 0, 45834));
    EXPECT_EQ(Table.at(TIntRange(162501, 275000)), TIncomeTaxCalc(ctRate, 0.23483, -8296));
    // Unchanged rows are stored exactly as they were.
    TCalcTable defaults;
    BuildDefaultCalcTable(ctkIncomeTax, defaults);
    // The open-ended last row is keyed with 0 as its upper bound.
    EXPECT_EQ(Table.at(TIntRange(3333334, 0)), defaults.at(TIntRange(3333334, 0)));
    EXPECT_EQ(Table.at(TIntRange(579167, 750000)), defaults.at(TIntRange(579167, 750000)));
}
