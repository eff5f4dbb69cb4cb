/*
 * Tests TLocalSetting, which reads and writes a settings file of bracketed sections and name=value
 * lines, and TKestDriverStyle, which loads and saves its colours through it. Each test writes a
 * scratch file into its own temporary folder, opens a setting over it, and checks both what the
 * typed keys read and the exact text that writes leave behind. Reading never creates the file.
 * Each write goes to disk at once, so two objects over one file see each other's changes without
 * being reloaded. Hand-typed numbers can be hexadecimal, out of range or unreadable, and each key
 * reads them as a default or a clamped value.
 */
#include <gtest/gtest.h>

#include "app/localsetting.h"
#include "app/styles.h"
#include "tempdir.h"

namespace {

namespace K = LocalKeys;

// Each test gets a fresh temporary folder, so File starts out absent and is created only by a
// write or by SettingWith.
class LocalSettingTest : public ::testing::Test {
protected:
    TTempDir Dir;
    std::filesystem::path File = Dir.Path("orvane.ini");

    // The content is written exactly as given, so the tests control the line endings, blanks and
    // any byte order mark the setting finds.
    TLocalSetting SettingWith(const std::string& content) {
        TTempDir::WriteFile(File, content);
        return TLocalSetting(File);
    }
};

TEST_F(LocalSettingTest, MissingFileReadsDefaultsAndIsNotCreatedByReading) {
    TLocalSetting s(File);
    EXPECT_TRUE(s.Read(K::General::ConfirmExit));
    EXPECT_EQ(s.Read(K::General::HomeType), 0);
    EXPECT_EQ(s.Read(K::Salary::Title), "支 給 明 細 書");
    EXPECT_EQ(s.Read(K::Salary::TitleInDialog), "支給明細書");
    EXPECT_EQ(s.Read(K::Print::MarginLeft), 10);
    EXPECT_EQ(s.Read(K::Print::MarginLeftInDialog), 0);
    EXPECT_EQ(s.Read(K::TimeCard::DefaultEndTime), THMTime(18, 0));
    EXPECT_EQ(s.Read(K::Install::Id), 99);
    // With no override in the file, the data file name is the given base path with ".sqlite3"
    // added.
    EXPECT_EQ(s.DataFileName("/opt/orvane/orvane"), "/opt/orvane/orvane.sqlite3");
    EXPECT_FALSE(std::filesystem::exists(File));

    // The first write creates the file, and a second object over the same path then reads the
    // written value.
    s.Write(K::General::HomeType, 5);
    EXPECT_TRUE(std::filesystem::exists(File));
    EXPECT_EQ(TLocalSetting(File).Read(K::General::HomeType), 5);
}

// Integers accept decimal with blanks around it and an optional sign, plus 0x, 0X and $
// hexadecimal. "$FFFFFFFF" is taken as a 32-bit pattern and reads -1. Empty text, trailing
// letters, a bare prefix, a fraction or anything beyond 32 bits ("99999999999", "$1FFFFFFFF")
// gives the default passed in, here -77.
TEST_F(LocalSettingTest, IntegerForms) {
    struct Case {
        const char* Text;
        int Expected;
    };
    const Case cases[] = {
        {"0x3", 3},        {"$1F", 31},          {"0X1f", 31}, {"  12  ", 12},      {"-5", -5},
        {"$FFFFFFFF", -1}, {"yes", -77},         {"", -77},    {"12abc", -77},      {"0x", -77},
        {"$", -77},        {"99999999999", -77}, {"1.5", -77}, {"$1FFFFFFFF", -77}, {"+7", 7},
    };
    for (const auto& c : cases) {
        // The file is rewritten for every case, so no case can see the value left by an earlier
        // one.
        TLocalSetting s = SettingWith(std::string("[General]\nHomeType=") + c.Text + "\n");
        EXPECT_EQ(s.ReadInteger("General", "HomeType", -77), c.Expected) << "text: '" << c.Text << "'";
    }
}

// Booleans go through the integer parse: zero in any form is false and any other number is true.
// Text that does not parse ("yes", "false", empty) takes the key's default, which is true for
// ConfirmExit.
TEST_F(LocalSettingTest, BooleansAreIntegers) {
    struct Case {
        const char* Text;
        bool Expected;
    };
    const Case cases[] = {{"yes", true}, {"0", false}, {"2", true}, {"$0", false}, {"false", true}, {"", true}};
    for (const auto& c : cases) {
        TLocalSetting s = SettingWith(std::string("[General]\nConfirmExit=") + c.Text + "\n");
        EXPECT_EQ(s.Read(K::General::ConfirmExit), c.Expected) << "text: '" << c.Text << "'";
    }
    TLocalSetting s(File);
    s.Write(K::General::ConfirmExit, false);
    // False is written as the integer 0, not as a word.
    EXPECT_NE(TTempDir::ReadFile(File).find("ConfirmExit=0"), std::string::npos);
}

TEST_F(LocalSettingTest, NamesCompareWithoutCaseAndBlanks) {
    // Blanks around section names, key names and values are dropped, and case is ignored, so "[
    // general ]" with "confirmEXIT   =   0" still counts as General/ConfirmExit holding "0".
    TLocalSetting s = SettingWith("[ general ]\n  confirmEXIT   =   0  \n[TIMECARD]\ndaterange= 9\n");
    EXPECT_FALSE(s.Read(K::General::ConfirmExit));
    EXPECT_EQ(s.Read(K::TimeCard::DateRange), 9);
    EXPECT_TRUE(s.ValueExists("GENERAL", "ConfirmExit"));
    EXPECT_EQ(s.ReadString("General", "ConfirmExit", "x"), "0");
}

// A key that already exists is rewritten in its own line and keeps its spelling (CONFIRMEXIT). A
// new key in an existing section goes after that section's last key line, ahead of the blank line.
// A new section is added at the end after an empty line. Comments, unknown sections, their key
// order and the CRLF endings stay as they were.
TEST_F(LocalSettingTest, WritesKeepUnknownContentInPlace) {
    const std::string original = "; written by hand\r\n"
                                 "[Unknown]\r\n"
                                 "Zeta=1\r\n"
                                 "Alpha=2\r\n"
                                 "\r\n"
                                 "[general]\r\n"
                                 "Extra=kept\r\n"
                                 "CONFIRMEXIT=1\r\n"
                                 "\r\n"
                                 "[Tail]\r\n"
                                 "x=y\r\n";
    TLocalSetting s = SettingWith(original);
    s.Write(K::General::ConfirmExit, false);
    s.Write(K::General::HomeType, 3);
    s.Write(K::Home::SalaryMonths, 12);
    EXPECT_EQ(TTempDir::ReadFile(File), "; written by hand\r\n"
                                        "[Unknown]\r\n"
                                        "Zeta=1\r\n"
                                        "Alpha=2\r\n"
                                        "\r\n"
                                        "[general]\r\n"
                                        "Extra=kept\r\n"
                                        "CONFIRMEXIT=0\r\n"
                                        "HomeType=3\r\n"
                                        "\r\n"
                                        "[Tail]\r\n"
                                        "x=y\r\n"
                                        "\r\n"
                                        "[Home]\r\n"
                                        "SalaryMonths=12\r\n");
}

TEST_F(LocalSettingTest, EveryWriteReachesTheFileAtOnce) {
    TLocalSetting writer(File);
    TLocalSetting reader(File);
    // Home/TimeCardDays reads 7 when the file has no value for it.
    EXPECT_EQ(reader.Read(K::Home::TimeCardDays), 7);
    writer.Write(K::Home::TimeCardDays, 14);
    EXPECT_EQ(reader.Read(K::Home::TimeCardDays), 14);
    writer.Write(K::Home::TimeCardDays, 21);
    EXPECT_EQ(reader.Read(K::Home::TimeCardDays), 21);
    // The reader writes into the file as it is now, not over the writer's change.
    reader.Write(K::Home::SalaryMonths, 3);
    // After the reader's own write, the writer still sees its 21 and also sees the reader's
    // SalaryMonths, because every read goes back to the file.
    EXPECT_EQ(writer.Read(K::Home::TimeCardDays), 21);
    EXPECT_EQ(writer.Read(K::Home::SalaryMonths), 3);
}

TEST_F(LocalSettingTest, JapaneseTextSurvivesWriteAndRead) {
    {
        // The block ends this object's life before the second one opens the file. The writes are
        // already on disk by then, so nothing depends on destruction.
        TLocalSetting s(File);
        s.Write(K::Salary::OverMinimumName, "固定残業手当（みなし）");
        s.Write(K::Salary::CopyTitleAdd, " (控) ");
        s.WriteString("日本語セクション", "キー", "値です");
    }
    TLocalSetting s(File);
    EXPECT_EQ(s.Read(K::Salary::OverMinimumName), "固定残業手当（みなし）");
    // Blanks around values are dropped when read.
    EXPECT_EQ(s.Read(K::Salary::CopyTitleAdd), "(控)");
    EXPECT_EQ(s.ReadString("日本語セクション", "キー", ""), "値です");
    // The file holds the Japanese text as raw UTF-8 after the equals sign, not in any escaped
    // form.
    EXPECT_NE(TTempDir::ReadFile(File).find("OverMinimumName=固定残業手当（みなし）"), std::string::npos);
}

TEST_F(LocalSettingTest, FileWithByteOrderMarkKeepsIt) {
    // The original uses LF endings. Once rewritten, every line ends in CRLF, while the UTF-8 byte
    // order mark at the start stays.
    TLocalSetting s = SettingWith("\xEF\xBB\xBF[Salary]\nTitle=給与明細\n");
    EXPECT_EQ(s.Read(K::Salary::Title), "給与明細");
    s.Write(K::Salary::PrintCopy, false);
    EXPECT_EQ(TTempDir::ReadFile(File), "\xEF\xBB\xBF[Salary]\r\nTitle=給与明細\r\nPrintCopy=0\r\n");
}

TEST_F(LocalSettingTest, LineBreaksInAValueCannotAddKeys) {
    TLocalSetting s(File);
    // Each line break character in a value is written as a blank. The CR LF pair becomes two
    // blanks and the lone LF one. The embedded "[General]" and "ConfirmExit=0" therefore stay
    // inside LastDir: Backup keeps a single key and ConfirmExit keeps its default, true.
    s.Write(K::Backup::LastDir, "/tmp/a\r\n[General]\nConfirmExit=0");
    EXPECT_TRUE(s.Read(K::General::ConfirmExit));
    EXPECT_EQ(s.ReadSection("Backup").size(), 1u);
    EXPECT_EQ(s.Read(K::Backup::LastDir), "/tmp/a  [General] ConfirmExit=0");
}

TEST_F(LocalSettingTest, AFailedWriteIsReportedAndLeavesNoFile) {
    // The folder named in the path does not exist. The write throws std::runtime_error and does
    // not create the folder.
    TLocalSetting s(Dir.Path("missing-folder") / "orvane.ini");
    EXPECT_THROW(s.Write(K::General::HomeType, 1), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path("missing-folder")));
}

TEST_F(LocalSettingTest, ClockTimesAndDateTimes) {
    // A clock time is read as hundreds for hours plus the rest for minutes, with minutes of 60 or
    // more carried over: 975 is 9 hours 75 minutes, which is 10:15.
    TLocalSetting s = SettingWith("[TimeCard]\nDefaultStartTime=930\nDefaultEndTime=975\n");
    EXPECT_EQ(s.Read(K::TimeCard::DefaultStartTime), THMTime(9, 30));
    EXPECT_EQ(s.Read(K::TimeCard::DefaultEndTime), THMTime(10, 15));
    s.Write(K::TimeCard::DefaultStartTime, THMTime(8, 5));
    s.Write(K::Backup::LastTime, EncodeDateTime(2025, 5, 27, 14, 3, 9));
    const std::string text = TTempDir::ReadFile(File);
    // Writing 8:05 gives "805", and a date-time is written as yyyy/mm/dd hh:nn:ss.
    EXPECT_NE(text.find("DefaultStartTime=805\r\n"), std::string::npos);
    EXPECT_NE(text.find("LastTime=2025/05/27 14:03:09\r\n"), std::string::npos);
}

TEST_F(LocalSettingTest, DefaultBreaks) {
    struct Case {
        const char* Name;
        const char* File;
        std::vector<std::string> Expected;
    };
    // The cases show these rules. A DefaultBreaks section, when present, is used in file order and
    // is preferred over the TimeCard start and end times. An empty section with UseDefaultBreak=0
    // gives no breaks. With no section, the TimeCard times apply, defaulting to 12:00-13:00, and
    // 1275 normalises to 13:15. A value without exactly one dash gives 0:00-0:00, and an
    // unreadable half gives 0:00 for that half only.
    const Case cases[] = {
        {"section wins over fallback",
         "[TimeCard]\nUseDefaultBreak=1\nDefaultBreakStartTime=1000\n[DefaultBreaks]\n0=1230-1315\n",
         {"12:30-13:15"}},
        {"empty section, fallback off", "[DefaultBreaks]\n[TimeCard]\nUseDefaultBreak=0\n", {}},
        {"no file content: fallback 12:00-13:00", "", {"12:00-13:00"}},
        {"fallback normalised", "[TimeCard]\nDefaultBreakStartTime=1275\nDefaultBreakEndTime=1400\n", {"13:15-14:00"}},
        {"file order, not key order", "[DefaultBreaks]\n5=1500-1510\n1=1000-1015\n", {"15:00-15:10", "10:00-10:15"}},
        {"unsplittable values give 0:00-0:00",
         "[DefaultBreaks]\n0=1200\n1=1-2-3\n2=ab-1300\n",
         {"0:00-0:00", "0:00-0:00", "0:00-13:00"}},
    };
    for (const auto& c : cases) {
        TLocalSetting s = SettingWith(c.File);
        std::vector<std::string> got;
        for (const auto& r : s.ReadDefaultBreaks())
            got.push_back(r.StartTime.ToString() + "-" + r.EndTime.ToString());
        EXPECT_EQ(got, c.Expected) << c.Name;
    }
}

TEST_F(LocalSettingTest, WritingDefaultBreaksReplacesEveryCopyOfTheSection) {
    // Two sections match DefaultBreaks when case is ignored, with the other section between them.
    TLocalSetting s =
        SettingWith("[DefaultBreaks]\n0=1000-1010\n1=1100-1110\n[Other]\na=1\n[defaultbreaks]\n7=0900-0905\n");
    // Both copies are removed and one section is written, with keys numbered from 0 in list order
    // and times as four-digit hhmm. 9:05 gives "0905", and an hour past 24 is kept: 25:30 gives
    // "2530".
    s.WriteDefaultBreaks({THMTimeRange(THMTime(12, 0), THMTime(13, 0)), THMTimeRange(THMTime(9, 5), THMTime(25, 30))});
    EXPECT_EQ(s.ReadSectionValues("DefaultBreaks"),
              (std::vector<std::pair<std::string, std::string>>{{"0", "1200-1300"}, {"1", "0905-2530"}}));
    EXPECT_EQ(s.ReadString("Other", "a", ""), "1");
    s.WriteDefaultBreaks({});
    // No section left: the fallback break applies again.
    EXPECT_FALSE(s.SectionExists("DefaultBreaks"));
    EXPECT_EQ(s.ReadDefaultBreaks().size(), 1u);
}

TEST_F(LocalSettingTest, Colours) {
    struct Case {
        const char* Text;
        TColor Expected;
    };
    // Colours follow the 0x00BBGGRR layout, so clRed is 0x0000FF and clBlue is 0xFF0000. Names
    // starting with "cl" ignore case, and numbers can be decimal, $ or 0x hexadecimal. An unknown
    // name, the "#" form, a negative number, or any value with bits above the low three bytes
    // gives the default, 0x123456.
    const Case cases[] = {
        {"clRed", 0x0000FF},
        {"CLBLUE", 0xFF0000},
        {"$00FF0000", 0xFF0000},
        {"255", 0xFF},
        {"0x00112233", 0x112233},
        {"banana", 0x123456},
        {"", 0x123456},
        {"#FF0000", 0x123456},
        // Beyond the three colour bytes: no colour.
        {"$FFFFFFFF", 0x123456},
        {"-1", 0x123456},
        {"$FF00000F", 0x123456},
        {"$01000000", 0x123456},
        {"$00FFFFFF", 0xFFFFFF},
    };
    for (const auto& c : cases) {
        TLocalSetting s = SettingWith(std::string("[Style]\nX=") + c.Text + "\n");
        EXPECT_EQ(s.ReadColor("Style", "X", 0x123456), c.Expected) << c.Text;
    }
    // ColorToString writes "$" followed by eight upper-case hexadecimal digits.
    EXPECT_EQ(ColorToString(0x00884411), "$00884411");
    EXPECT_EQ(ColorToString(0x00FACE87), "$00FACE87");
}

TEST_F(LocalSettingTest, StyleReadsColoursWithDefaultsForMissingOrUnreadable) {
    // "nonsense" cannot be read, so MainMenuBackgroundColor takes its default, 0x00884411. Keys
    // missing from the file, such as DisabledBackColor and LateEarlyTextColor, also keep their
    // defaults.
    TTempDir::WriteFile(File, "[Style]\nMainMenuTextColor=clRed\nMainMenuBackgroundColor=nonsense\n"
                              "CalendarTitleBackColor=$00FF0000\nTitleUnderLineWidth=3\n");
    TKestDriverStyle style(File.string());
    EXPECT_EQ(style.FMainMenuTextColor, 0x0000FFu);
    EXPECT_EQ(style.FMainMenuBackgroundColor, 0x00884411u);
    EXPECT_EQ(style.FCalendarTitleBackColor, 0x00FF0000u);
    EXPECT_EQ(style.FTitleUnderLineWidth, 3);
    EXPECT_EQ(style.FDisabledBackColor, 0x00EEEEEEu);
    EXPECT_EQ(style.FLateEarlyTextColor, 0x001111FFu);
    EXPECT_EQ(style.FSectionName, "Style");
}

TEST_F(LocalSettingTest, StyleSaveWritesEveryColourButTheDisabledOnes) {
    TTempDir::WriteFile(File, "[Style]\nDisabledTextColor=$00010203\n");
    TKestDriverStyle style(File.string());
    EXPECT_EQ(style.FDisabledTextColor, 0x00010203u);
    // Both disabled colours are changed in memory, but SaveToFile does not write them. The file
    // keeps the hand-written DisabledTextColor and never gets a DisabledBackColor.
    style.FDisabledTextColor = 0x00ABCDEF;
    style.FDisabledBackColor = 0x00ABCDEF;
    style.FSubMenuTextColor = 0x00123456;
    style.FCalendarTitleBackColor = 0x00FEDCBA;
    style.FTitleUnderLineWidth = 2;
    style.SaveToFile();

    TLocalSetting ini(File);
    auto keys = ini.ReadSection("Style");
    EXPECT_EQ(keys.size(), 32u); // 31 colours, TitleUnderLineWidth and the hand-written DisabledTextColor
    EXPECT_EQ(ini.ReadString("Style", "DisabledTextColor", ""), "$00010203");
    EXPECT_FALSE(ini.ValueExists("Style", "DisabledBackColor"));
    const std::string text = TTempDir::ReadFile(File);
    // This key is written with a blank before the equals sign. Reading it back still works because
    // blanks around key names are ignored when names are matched.
    EXPECT_NE(text.find("CalendarTitleBackColor =$00FEDCBA\r\n"), std::string::npos);
    EXPECT_NE(text.find("SubMenuTextColor=$00123456\r\n"), std::string::npos);
    EXPECT_NE(text.find("MainMenuBackgroundColor=$00884411\r\n"), std::string::npos);

    TKestDriverStyle again(File.string());
    EXPECT_EQ(again.FCalendarTitleBackColor, 0x00FEDCBAu);
    EXPECT_EQ(again.FSubMenuTextColor, 0x00123456u);
    EXPECT_EQ(again.FTitleUnderLineWidth, 2);
    EXPECT_EQ(again.FDisabledTextColor, 0x00010203u);
}

// Numbers typed into the file by hand: each key reads a number outside its range as its default (a choice from a
// list, an identifier, a clock time) or as the nearest sane value (a size, a count, a margin).
TEST_F(LocalSettingTest, AbsurdNumbersReadAsTheDefaultOrTheNearestSaneValue) {
    struct Case {
        // The key is held by reference to the typed constant, so each case writes under that key's
        // real section and name and reads back through its own range rule.
        const TIntKey& Key;
        const char* Text;
        int Expected;
    };
    // Traced by the cases: HomeType keeps 0 to 7, DateRange is clamped to 0-31, TimeCardDays to
    // 1-31 and SalaryMonths to 1-24. Margins are clamped to 0-50, AllowFutureDays to 0-3660 and
    // TitleUnderLineWidth to 0-20. CutLineType 4 reads 3. InitDate past 3 or below 0, and the
    // import values shown, read 0. Install Id 0, -5 and 1000000000 read 99.
    const Case cases[] = {
        {K::General::HomeType, "8", 0},
        {K::General::HomeType, "-1", 0},
        {K::General::HomeType, "7", 7},
        {K::TimeCard::DateRange, "2147483647", 31},
        {K::TimeCard::DateRange, "-2147483648", 0},
        {K::TimeCard::DateRange, "12", 12},
        {K::Home::TimeCardDays, "100000", 31},
        {K::Home::TimeCardDays, "0", 1},
        {K::Home::SalaryMonths, "$7FFFFFFF", 24},
        {K::Home::SalaryMonths, "-3", 1},
        {K::Salary::CutLineType, "4", 3},
        {K::Salary::PrintMarginLeft, "99999", 50},
        {K::Salary::PrintMarginTop, "-20", 0},
        {K::Print::MarginLeft, "2147483647", 50},
        {K::Print::MarginBottom, "-2147483648", 0},
        {K::Print::MarginRightInDialog, "60", 50},
        {K::PaidHoliday::AllowFutureDays, "2147483647", 3660},
        {K::PaidHoliday::AllowFutureDays, "-2147483648", 0},
        {K::InputData::InitDate, "-2147483648", 0},
        {K::InputData::InitDate, "4", 0},
        {K::InputData::InitDate, "3", 3},
        {K::Import::HomeTerm, "9", 0},
        {K::Import::HomeDriver, "2", 0},
        {K::Import::MainTerm, "-1", 0},
        {K::Import::MainDriver, "$FFFFFFFF", 0},
        {K::Install::Id, "0", 99},
        {K::Install::Id, "-5", 99},
        {K::Install::Id, "1000000000", 99},
        {K::Install::Id, "12", 12},
        {K::Style::TitleUnderLineWidth, "2147483647", 20},
        {K::Style::TitleUnderLineWidth, "-1", 0},
    };
    for (const Case& c : cases) {
        TLocalSetting s =
            SettingWith("[" + std::string(c.Key.Section) + "]\n" + std::string(c.Key.Ident) + "=" + c.Text + "\n");
        EXPECT_EQ(s.Read(c.Key), c.Expected) << c.Key.Section << "/" << c.Key.Ident << "=" << c.Text;
    }

    // The colour style reads its line width by the same key.
    TTempDir::WriteFile(File, "[Style]\nTitleUnderLineWidth=2147483647\n");
    EXPECT_EQ(TKestDriverStyle(File.string()).FTitleUnderLineWidth, 20);

    // Clock times run from 0 to 4759 (47:59); any other number is the default.
    struct Clock {
        const char* Text;
        THMTime Expected;
    };
    // DefaultStartTime reads 9:00 for any number outside 0 to 4759. Numbers inside that range are
    // normalised, so 975 still reads 10:15.
    const Clock clocks[] = {{"2147483647", THMTime(9, 0)}, {"-2147483648", THMTime(9, 0)}, {"4800", THMTime(9, 0)},
                            {"975", THMTime(10, 15)},      {"4759", THMTime(47, 59)},      {"0", THMTime(0, 0)}};
    for (const Clock& c : clocks) {
        TLocalSetting s = SettingWith(std::string("[TimeCard]\nDefaultStartTime=") + c.Text + "\n");
        EXPECT_EQ(s.Read(K::TimeCard::DefaultStartTime), c.Expected) << c.Text;
    }

    // Proposed breaks: at most ten, and a clock time out of range is 0:00 as an unreadable one is.
    std::string many = "[DefaultBreaks]\n0=2147483647-1300\n1=1200-99999999\n";
    for (int i = 2; i < 100000; ++i)
        many += std::to_string(i) + "=1200-1300\n";
    const std::vector<THMTimeRange> breaks = SettingWith(many).ReadDefaultBreaks();
    ASSERT_EQ(breaks.size(), TLocalSetting::kMaxDefaultBreaks);
    EXPECT_EQ(breaks[0].StartTime, THMTime(0, 0));
    EXPECT_EQ(breaks[0].EndTime, THMTime(13, 0));
    EXPECT_EQ(breaks[1].StartTime, THMTime(12, 0));
    EXPECT_EQ(breaks[1].EndTime, THMTime(0, 0));
}

TEST_F(LocalSettingTest, StyleFileNameChangeLoads) {
    auto other = Dir.Path("other.ini");
    TTempDir::WriteFile(other, "[style]\nSalaryDarkColor=clLime\n");
    // File was never written, so the style holds its defaults; SalaryDarkColor is 0x00387200.
    TKestDriverStyle style(File.string());
    EXPECT_EQ(style.FSalaryDarkColor, 0x00387200u);
    // Changing the file name reloads from the new file at once. Its section "[style]" matches
    // Style because case is ignored.
    style.SetFileName(other.string());
    EXPECT_EQ(style.FSalaryDarkColor, 0x0000FF00u);
    // The save goes to the new file only, so the original path is still never created.
    style.SaveToFile();
    EXPECT_FALSE(std::filesystem::exists(File));
}

} // namespace
