// CSV export of the grid: quoting, hidden parts, hooks and the bytes of the file.
#include "controls/ansicodepage.h"
#include "controls/exgrid.h"
#include "qtapp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CsvTest : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }

    // A grid of one header row and the given data rows.
    void Fill(const QStringList& AHeader, const std::vector<QStringList>& ARows) {
        // Row 0 holds the header, so 2 data rows make 3 rows; with no fixed column, column 0 is
        // exported too.
        grid.SetColCount(int(AHeader.size()));
        grid.SetRowCount(int(ARows.size()) + 1);
        grid.SetFixedCols(0);
        for (int c = 0; c < AHeader.size(); ++c) grid.SetCells(c, 0, AHeader[c]);
        for (size_t r = 0; r < ARows.size(); ++r)
            for (int c = 0; c < ARows[r].size(); ++c) grid.SetCells(c, int(r) + 1, ARows[r][c]);
    }

    // AIncludeFixedRow chooses whether row 0 is written; EXPECT_TRUE records a failed export yet
    // still returns the list.
    QStringList Lines(bool AIncludeFixedRow) {
        QStringList lines;
        EXPECT_TRUE(grid.SaveToCSV(&lines, AIncludeFixedRow));
        return lines;
    }

    TAppGuard app;
    TExGrid grid;
};

struct LineCase {
    QStringList Cells;
    QString Expected;
};

TEST_F(CsvTest, QuotesOnlyWhereNeeded) {
    // A comma, a quote (doubled inside), a line break, an ASCII space or a tab quotes a field, and
    // CR LF becomes LF; one empty cell is written as "" so the line is not blank, two give just a
    // comma; full-width text stays unquoted.
    const std::vector<LineCase> cases = {
        {{"a", "b,c", "", "x\"y"}, "a,\"b,c\",,\"x\"\"y\""},
        {{"9:00\r\n18:00", "z"}, "\"9:00\n18:00\",z"},
        {{"a b", "tab\there", "plain"}, "\"a b\",\"tab\there\",plain"},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"日本語", "全角　空白"}, "日本語,全角　空白"},
    };
    for (const LineCase& c : cases) {
        Fill(QStringList(c.Cells.size(), "h"), {c.Cells});
        const QStringList lines = Lines(false);
        ASSERT_EQ(lines.size(), 1) << c.Expected.toStdString();
        EXPECT_EQ(lines[0], c.Expected);
    }
}

TEST_F(CsvTest, HiddenPartsAndHeaderAreLeftOut) {
    Fill({"日", "曜", "種別"}, {{"1", "月", "営業"}, {"2", "火", "法定"}, {"3", "水", "所定"}});
    // Width 0 and height -1 both hide, in the header line as well as in the data.
    grid.SetColWidths(1, 0);
    grid.SetRowHeights(2, -1);
    EXPECT_EQ(Lines(true), QStringList({"日,種別", "1,営業", "3,所定"}));
    EXPECT_EQ(Lines(false), QStringList({"1,営業", "3,所定"}));
    EXPECT_FALSE(grid.SaveToCSV(nullptr, true));
}

TEST_F(CsvTest, ExportsTheOwnersTextsAndHook) {
    Fill({"a", "b"}, {{"1", "2"}});
    // The owner hook's text is exported, not the stored "2"; the save hook then edits each written
    // cell in place, header cells included.
    grid.OnGetCellParam = [](TExGrid*, int ACol, int ARow, TCellParam& AParam) {
        if (ACol == 1 && ARow == 1) AParam.Text = "shown";
    };
    grid.OnSaveToCSV = [](TExGrid*, int ACol, int ARow, QString& S) {
        if (ARow == 0) S = QStringLiteral("休憩") + S;
        if (ACol == 0 && ARow == 1) S += "x";
    };
    EXPECT_EQ(Lines(true), QStringList({"休憩a,休憩b", "1x,shown"}));
}

TEST_F(CsvTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // Each code point outside the code page becomes one question mark, so the emoji, two UTF-16
    // units, gives just one.
    Fill({"h", "h", "h"}, {{"한국", "①～ｱ", "😀x"}});
    EXPECT_EQ(Lines(false), QStringList({"??,①～ｱ,?x"}));
}

TEST_F(CsvTest, FileIsShiftJisWithCrLf) {
    Fill({"日付", "名前"}, {{"5/1", "山田 太郎"}, {"①", "～"}});
    QTemporaryDir dir;
    const QString path = dir.filePath("list.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(200, 'Z'));  // a longer file that must be replaced, not overwritten in part
    }
    ASSERT_TRUE(grid.SaveToCSVFile(path, true));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every line ends in CR LF; the whole file is compared, so bytes left over from the 200-byte
    // file would fail the test.
    const QByteArray expected("\x93\xfa\x95\x74,\x96\xbc\x91\x4f\r\n"
                              "5/1,\"\x8e\x52\x93\x63 \x91\xbe\x98\x59\"\r\n"
                              "\x87\x40,\x81\x60\r\n");
    EXPECT_EQ(f.readAll(), expected);
    // A missing directory is not created, so the save fails.
    EXPECT_FALSE(grid.SaveToCSVFile(dir.filePath("missing/list.csv"), true));
}

TEST(AnsiCodePage, Bytes) {
    // Code points without a code-page form and bytes that are not valid UTF-8 each become one
    // question mark.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "abc"},
        {"日本語", "\x93\xfa\x96\x7b\x8c\xea"},
        {"ｱｲ", "\xb1\xb2"},
        {"①", "\x87\x40"},
        {"～", "\x81\x60"},
        {"a😀b", "a?b"},
        {"한", "?"},
        {"\xff", "?"},  // not UTF-8
        {"", ""},
    };
    for (const auto& [utf8, ansi] : cases) EXPECT_EQ(Utf8ToAnsi(utf8), ansi) << utf8;
    EXPECT_EQ(AnsiToUtf8("\x93\xfa\x96\x7b\x8c\xea"), "日本語");
}

}  // namespace
