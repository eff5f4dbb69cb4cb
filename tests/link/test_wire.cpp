// The service's wire format: date texts, account names, addresses, and the readers of the three replies.
#include <gtest/gtest.h>

#include "link/taldorwire.h"

namespace {

TEST(TaldorWire, DateTextsReadToTheMinuteOrAsMissing) {
    const struct {
        const char* Text;
        TDateTime Expected;
    } cases[] = {
        {"2025-04-01 08:30:59", EncodeDateTime(2025, 4, 1, 8, 30)},
        {"2025/04/01 08:30", EncodeDateTime(2025, 4, 1, 8, 30)},
        {"2025-4-1 8:05:00.750", EncodeDateTime(2025, 4, 1, 8, 5)},
        {"2025-04-01", EncodeDate(2025, 4, 1)},
        {"", TDateTime()},
        {"08:30", TDateTime()},
        {"2025-04-01T08:30:00", TDateTime()},
        {"2025-13-01 08:00", TDateTime()},
        {"2025-04-01 24:00", TDateTime()},
        {"1900-01-08 12:00", TDateTime()}, // within the first ten days of the date scale
    };
    // An empty `TDateTime` stands for a missing time, and `IsMissingTime` must agree with it. The
    // cases show that seconds and fractions are dropped, "/" and "-" both separate the date,
    // unpadded digits are read, a date alone means midnight, and a "T" separator or an
    // out-of-range month or hour makes the time missing.
    for (const auto& c : cases) {
        const TDateTime t = ReadTaldorDateTime(c.Text);
        EXPECT_EQ(t, c.Expected) << c.Text;
        EXPECT_EQ(IsMissingTime(t), c.Expected == TDateTime()) << c.Text;
    }
}

// The good names use letters, digits, "-" and "_". Each bad one is empty, a dot run, holds a path,
// query, fragment or percent character or a space, or uses a full-width letter.
TEST(TaldorWire, OnlyPlainPathSegmentsAreAccountNames) {
    for (const char* good : {"orvane-demo", "A_b9", "x"})
        EXPECT_TRUE(IsPlainAccountName(good)) << good;
    for (const char* bad : {"", "../x", "a?b", "a/b", "a b", "%2e%2e", "a#b", "ａ", ".."})
        EXPECT_FALSE(IsPlainAccountName(bad)) << bad;
}

// The code is percent-encoded as UTF-8, "/" included, so "é" becomes %C3%A9 and the code cannot
// add path segments or query parameters.
TEST(TaldorWire, AddressesEncodeTheCodeAndFormatThePeriod) {
    EXPECT_EQ(TaldorCheckAddress("https://h.example/t/", "a b&c=d/é"),
              "https://h.example/t/accounts.php?token=a%20b%26c%3Dd%2F%C3%A9");
    const std::string account = TaldorAccountAddress("https://h.example/t/", "acme");
    EXPECT_EQ(account, "https://h.example/t/acme");
    EXPECT_EQ(TaldorDriversAddress(account), "https://h.example/t/acme/api/drivers");
    // The driver id goes into the path, and the period's first and last day go into the query as
    // yyyy-mm-dd.
    EXPECT_EQ(TaldorTimecardsAddress(account, 12, EncodeDate(2025, 3, 21), EncodeDate(2025, 4, 20)),
              "https://h.example/t/acme/api/driver/12/attendances?start=2025-03-21&end=2025-04-20");
}

TEST(TaldorWire, RepliesReadByMemberNameWithEmptyValuesForMissingOnes) {
    // Members the reader does not know, such as memo and extra, are skipped whatever their type; a
    // null memo is also accepted.
    const TTaldorAccount a = ParseTaldorAccount(R"({"id":5,"name":"","memo":null,"extra":[1,{"x":2}]})");
    EXPECT_EQ(a.id, 5);
    EXPECT_EQ(a.name, "");
    // A missing id reads as 0, the same value the link code box refuses.
    EXPECT_EQ(ParseTaldorAccount("{}").id, 0);

    EXPECT_TRUE(ParseTaldorDrivers("[]").empty());
    const auto drivers = ParseTaldorDrivers(R"([{"driver_id":7,"name":"佐藤 健太","memo":"第一","status":1},{}])");
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_EQ(drivers[0].driver_id, 7);
    EXPECT_EQ(drivers[0].name, "佐藤 健太");
    EXPECT_EQ(drivers[0].memo, "第一");
    // An empty object becomes a driver with id 0 instead of failing.
    EXPECT_EQ(drivers[1].driver_id, 0);

    // Times stay as the reply's text here; `ReadTaldorDateTime` parses them later. The
    // "attendances" string is not read, so its type does not matter.
    const auto days = ParseTaldorTimecards(
        R"([{"date":"2025-04-01","in":{"time":"2025-04-01 20:00:00","place":"本社"},"out":{"time":"2025-04-02 05:00:00"},
            "breaks":[{"start":{"time":"2025-04-02 00:30:00"},"end":{"time":"2025-04-02 01:00:00"},"place":"休憩所",
                       "minutes":30,"hmstr":"0:30"}],
            "attendances":"not read"},
           {"date":null,"in":null}])");
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].in.time, "2025-04-01 20:00:00");
    EXPECT_EQ(days[0].in.place, "本社");
    EXPECT_EQ(days[0].out.time, "2025-04-02 05:00:00");
    ASSERT_EQ(days[0].breaks.size(), 1u);
    EXPECT_EQ(days[0].breaks[0].start.time, "2025-04-02 00:30:00");
    EXPECT_EQ(days[0].breaks[0].place, "休憩所");
    // A null date or stamp reads as empty text.
    EXPECT_EQ(days[1].date, "");
    EXPECT_EQ(days[1].in.time, "");
}

TEST(TaldorWire, RepliesOfAnotherShapeFail) {
    const struct {
        const char* Body;
        int Reader; // 0 account, 1 drivers, 2 days
        const char* Message;
    } cases[] = {
        {"<html>503</html>", 0, "応答をJSONとして読めません"},
        {R"({"id":1,"name":"a")", 0, "応答をJSONとして読めません"},
        {"[]", 0, "応答の形式が正しくありません"},
        {R"({"id":"5","name":"a"})", 0, "応答の形式が正しくありません（id）"},
        {R"({"id":1.5})", 0, "応答の形式が正しくありません（id）"},
        {R"({"id":99999999999})", 0, "応答の形式が正しくありません（id）"},
        {R"({"name":3})", 0, "応答の形式が正しくありません（name）"},
        {R"({"data":[]})", 1, "応答の形式が正しくありません"},
        {"[1]", 1, "応答の形式が正しくありません"},
        {R"([{"driver_id":"7"}])", 1, "応答の形式が正しくありません（driver_id）"},
        {R"([{"breaks":{}}])", 2, "応答の形式が正しくありません（breaks）"},
        {R"([{"in":"08:00"}])", 2, "応答の形式が正しくありません（in）"},
        {R"([{"in":{"time":800}}])", 2, "応答の形式が正しくありません（time）"},
    };
    for (const auto& c : cases) {
        try {
            if (c.Reader == 0) ParseTaldorAccount(c.Body);
            if (c.Reader == 1) ParseTaldorDrivers(c.Body);
            if (c.Reader == 2) ParseTaldorTimecards(c.Body);
            // Reached only when the reader accepted a body it should have refused.
            ADD_FAILURE() << "accepted: " << c.Body;
        } catch (const TTaldorReplyError& e) {
            // The message must start with the expected text, so readers may append details after
            // it. Note that "5" as a string, 1.5 and 99999999999 all fail on id.
            EXPECT_EQ(std::string(e.what()).find(c.Message), 0u) << c.Body << " gave " << e.what();
        }
    }
}

} // namespace
