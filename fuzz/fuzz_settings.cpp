// The settings file reader on any file: every key the program reads stays within its range, the colour style
// loads, and a value written reads back.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/localsetting.h"
#include "app/styles.h"
#include "fuzz/harness.h"

namespace {

namespace K = LocalKeys;

const TIntKey* const IntKeys[] = {
    &K::General::HomeType,
    &K::TimeCard::DateRange,
    &K::Home::TimeCardDays,
    &K::Home::SalaryMonths,
    &K::Salary::CutLineType,
    &K::Salary::PrintMarginLeft,
    &K::Salary::PrintMarginTop,
    &K::Print::MarginLeft,
    &K::Print::MarginTop,
    &K::Print::MarginRight,
    &K::Print::MarginBottom,
    &K::Print::MarginLeftInDialog,
    &K::PaidHoliday::AllowFutureDays,
    &K::InputData::InitDate,
    &K::Import::HomeTerm,
    &K::Import::HomeDriver,
    &K::Import::MainTerm,
    &K::Import::MainDriver,
    &K::Install::Id,
    &K::Style::TitleUnderLineWidth,
};
const TClockKey* const ClockKeys[] = {&K::TimeCard::DefaultStartTime, &K::TimeCard::DefaultEndTime,
                                      &K::TimeCard::DefaultBreakStartTime, &K::TimeCard::DefaultBreakEndTime};

// One scratch file per process, in memory where the system offers it (the writes flush to disk).
const std::filesystem::path& ScratchFile() {
    static const std::filesystem::path file =
        (std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path()) /
        ("orvane-fuzz-settings-" + std::to_string(getpid()) + ".ini");
    return file;
}

} // namespace

int FuzzSettings(const uint8_t* data, size_t size) {
    const std::filesystem::path& file = ScratchFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    TLocalSetting settings(file);

    for (const TIntKey* key : IntKeys) {
        const int v = settings.Read(*key);
        FUZZ_CHECK(v >= key->Min && v <= key->Max);
    }
    for (const TClockKey* key : ClockKeys)
        FUZZ_CHECK(settings.Read(*key).Hour <= 48);
    const std::vector<THMTimeRange> breaks = settings.ReadDefaultBreaks();
    FUZZ_CHECK(breaks.size() <= TLocalSetting::kMaxDefaultBreaks);
    for (const THMTimeRange& b : breaks)
        FUZZ_CHECK(b.StartTime.Hour <= 47 && b.EndTime.Hour <= 47);
    (void)settings.Read(K::Database::FileName);
    (void)settings.ReadColor("Style", "MainMenuTextColor", 0);

    const TKestDriverStyle style(file.string());
    FUZZ_CHECK(style.FTitleUnderLineWidth >= 0 && style.FTitleUnderLineWidth <= 20);
    FUZZ_CHECK(style.FMainMenuTextColor <= 0x00FFFFFF && style.FDisabledBackColor <= 0x00FFFFFF);

    // Sections the file names, read whole; then one write, which must read back and keep the other keys.
    for (const auto& [key, value] : settings.ReadSectionValues("DefaultBreaks"))
        (void)settings.ReadString("DefaultBreaks", key, "");
    const int homeDays = settings.Read(K::Home::TimeCardDays);
    settings.Write(K::TimeCard::DateRange, 12);
    FUZZ_CHECK(settings.Read(K::TimeCard::DateRange) == 12);
    FUZZ_CHECK(settings.Read(K::Home::TimeCardDays) == homeDays);
    return 0;
}

ORVANE_FUZZ_ENTRY(FuzzSettings)
