/*
 * Helpers of the settings file: the settings and database file names derived from the program's
 * path, date and colour values, and the DefaultBreaks section. That section is read with a
 * fallback to TimeCard and replaced as a whole on writing.
 */
#include "app/localsetting.h"

std::filesystem::path TLocalSetting::SettingFileNameFor(const std::filesystem::path& programPath) {
    std::filesystem::path p = programPath;
    // "app.exe" becomes "app.ini"; a path without an extension gets ".ini" added.
    return p.replace_extension(".ini");
}

void TLocalSetting::WriteDateTime(std::string_view section, std::string_view ident, TDateTime value) {
    WriteString(section, ident, DateTimeToStr(value));
}

TColor TLocalSetting::ReadColor(std::string_view section, std::string_view ident, TColor def) const {
    return StringToColorDef(ReadString(section, ident, ""), def);
}

std::string TLocalSetting::DataFileName(const std::filesystem::path& programPath) const {
    std::filesystem::path fallback = programPath;
    fallback.replace_extension(".sqlite3");
    // The fallback applies only when the key is absent from the file.
    return ReadString(LocalKeys::Database::FileName.Section, LocalKeys::Database::FileName.Ident, fallback.string());
}

std::vector<THMTimeRange> TLocalSetting::ReadDefaultBreaks() const {
    std::vector<std::string> texts;
    for (auto& [key, value] : ReadSectionValues(LocalKeys::DefaultBreaksSection))
        texts.push_back(value);
    // The TimeCard fallback is used only when DefaultBreaks has no lines at all.
    if (texts.empty() && Read(LocalKeys::TimeCard::UseDefaultBreak)) {
        THMTimeRange fallback(Read(LocalKeys::TimeCard::DefaultBreakStartTime),
                              Read(LocalKeys::TimeCard::DefaultBreakEndTime));
        texts.push_back(fallback.ToString());
    }
    // At most as many breaks as a day can sensibly have; a clock time beyond 47:59 reads as 0:00, as an
    // unreadable one does.
    if (texts.size() > kMaxDefaultBreaks) texts.resize(kMaxDefaultBreaks);
    std::vector<THMTimeRange> breaks = StringsToTimeRanges(texts);
    for (THMTimeRange& range : breaks)
        for (THMTime* t : {&range.StartTime, &range.EndTime})
            if (t->Hour > 47) *t = THMTime();
    return breaks;
}

void TLocalSetting::WriteDefaultBreaks(const std::vector<THMTimeRange>& breaks) {
    // Erasing first leaves no older, higher-numbered lines. Writing one break after three leaves
    // only "0", and an empty vector leaves the section empty.
    EraseSection(LocalKeys::DefaultBreaksSection);
    for (size_t i = 0; i < breaks.size(); ++i)
        WriteString(LocalKeys::DefaultBreaksSection, std::to_string(i), breaks[i].ToString());
}
