// The attendance service's replies on any bytes: the first byte chooses the reply (link check, drivers, days),
// the rest is its body. A reader returns records or fails with its own error, never otherwise; a service day
// that passes the import's checks lies inside the period with breaks inside its work, and the time card made of
// it splits every worked minute into exactly one category.

#include <algorithm>
#include <string>
#include <string_view>

#include "domain/timecard.h"
#include "fuzz/harness.h"
#include "link/attendanceimport.h"
#include "link/taldorwire.h"

namespace {

void CheckDay(const TTaldorTimecard& record) {
    const TPeriod period{EncodeDate(2025, 3, 21), EncodeDate(2025, 4, 20)};
    TAttendanceDay day;
    if (!ReadAttendanceDay(record, period, 5, day).empty()) return;
    FUZZ_CHECK(day.Date >= period.Start && day.Date <= period.End);
    FUZZ_CHECK(day.Work.StartTime < day.Work.EndTime);
    for (size_t i = 0; i < day.Breaks.size(); ++i) {
        const TTimeRange& b = day.Breaks[i];
        FUZZ_CHECK(b.StartTime < b.EndTime && b.StartTime >= day.Work.StartTime && b.EndTime <= day.Work.EndTime);
        for (size_t j = 0; j < i; ++j)
            FUZZ_CHECK(b.EndTime <= day.Breaks[j].StartTime || b.StartTime >= day.Breaks[j].EndTime);
    }
    TTimeCard card(1, day.Date);
    ApplyAttendanceDay(day, record.in.place, card);
    card.Calc();
    const int active = card.GetWorkDetail(wtkNormal) + card.GetWorkDetail(wtkOverInLegal) +
                       card.GetWorkDetail(wtkOverDay) + card.GetWorkDetail(wtkOverWeek) +
                       card.GetWorkDetail(wtkLegalHoliday);
    FUZZ_CHECK(active == std::max(0, card.ActiveMinutes()));
}

} // namespace

int FuzzLinkReply(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
        case 0: {
            const TTaldorAccount account = ParseTaldorAccount(body);
            if (IsPlainAccountName(account.name)) {
                const std::string address = TaldorAccountAddress("https://taldor.jp/", account.name);
                FUZZ_CHECK(address.rfind("https://taldor.jp/", 0) == 0);
                FUZZ_CHECK(address.find("..") == std::string::npos && address.find('?') == std::string::npos &&
                           address.find('#') == std::string::npos);
            }
            break;
        }
        case 1:
            (void)ParseTaldorDrivers(body);
            break;
        default:
            for (const TTaldorTimecard& record : ParseTaldorTimecards(body))
                CheckDay(record);
            break;
        }
    } catch (const TTaldorReplyError&) {
        // a refused reply is a good outcome
    }
    return 0;
}

ORVANE_FUZZ_ENTRY(FuzzLinkReply)
