// Per-call cost of the daily and the monthly calculation.
#include <benchmark/benchmark.h>

#include "domain/salary.h"
#include "domain/timecard.h"

namespace {

// Builds a card for 9 April 2025: work from 8:00 to 23:00 with breaks 12:00–13:00 and 18:00–18:30,
// plus preset week and month minutes.
TTimeCard TypicalCard() {
    const TDateTime day = EncodeDate(2025, 4, 9);
    TTimeCard card(1, day);
    card.WorkTime = TTimeRange(trkWork, day.AddHours(8), day.AddHours(23));
    card.Breaks.emplace_back(trkBreak, day.AddHours(12), day.AddHours(13));
    card.Breaks.emplace_back(trkBreak, day.AddHours(18), day.AddMinutes(18 * 60 + 30));
    card.WeekMinutes = 1900;
    card.MonthOverMinutes = 3400;
    // Marks 71 days around the card's day; since C++ keeps the sign in %, only d = 4, 11, 18, 25,
    // 32 become legal holidays, all after the day.
    for (int d = -35; d <= 35; ++d)
        card.MonthBusinessKinds[day.DayNumber() + d] = d % 7 == 4 ? bkLegalHoliday : bkNormal;
    return card;
}

void BM_TimeCardCalc(benchmark::State& state) {
    TTimeCard card = TypicalCard();
    // The card is built once, so each iteration times only Calc on the same input.
    for (auto _ : state) {
        card.Calc();
        benchmark::DoNotOptimize(card.GetWorkDetail(wtkOverDay));
    }
}
BENCHMARK(BM_TimeCardCalc)->Unit(benchmark::kMicrosecond);

void BM_SalaryCalc(benchmark::State& state) {
    TEmployee e;
    e.BaseSalary = 280000;
    e.OverMinimum = 30000;
    e.HasSpouse = true;
    e.Dependents = 2;
    e.ResidentTax = 12000;
    // Items 3 and 6 are deductions, the rest supplies; amounts run 3000 to 18000, odd items count
    // per hour, item 4 is a commission.
    for (int i = 1; i <= 6; ++i) {
        auto item =
            std::make_unique<TSalaryItem>("手当" + std::to_string(i), i % 3 ? sikSupply : sikDeduction, i * 3000);
        item->ID = i;
        item->IncludePerHour = i % 2;
        item->IsCommission = i == 4;
        e.SalaryItems.push_back(std::move(item));
    }
    TSalary s(1, 2025, 4);
    s.ApplyEmployee(&e);
    s.Score.AvgRegularMinutes = 9600;
    s.Score.ActiveMinutes = 11000;
    s.Score.AbsenceDays = 1;
    s.Score.LateComingMinutes = 25;
    // Kind 0 is left unset; kind k gets 300 + 40k minutes, e.g. 340 for kind 1.
    for (int k = 1; k < WorkTimeKindCount; ++k)
        s.Score.SetWorkMinutes(k, 300 + 40 * k);
    for (auto _ : state) {
        s.Calc();
        benchmark::DoNotOptimize(s.TotalPayment.Price);
    }
}
BENCHMARK(BM_SalaryCalc)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
