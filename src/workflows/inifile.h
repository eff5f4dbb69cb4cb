#pragma once
// An ini file read and written through at once: every write goes to the file before it returns, and every
// read sees the file as it is now (changes made by another object over the same file included).
//
// Form: "[Section]" opens a section, "Key=Value" holds one value. Section and key names compare without regard
// to ASCII case, blanks around names and values are dropped, a value is one line of text. Lines this class
// does not touch (unknown sections and keys, comments, blank lines) keep their place and spelling. Texts are
// UTF-8; a byte-order mark at the start of the file is kept.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(std::filesystem::path fileName);
    virtual ~TIniFile() = default;

    const std::filesystem::path& FileName() const { return FFileName; }

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view def) const;
    // Decimal, or hexadecimal after "$" or "0x"; any other text (and a missing key) gives def.
    int ReadInteger(std::string_view section, std::string_view ident, int def) const;
    // An integer; non-zero is true.
    bool ReadBool(std::string_view section, std::string_view ident, bool def) const;

    // A line break inside value would end the value and start a new line of the file; it is written as a blank.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, int value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;
    // Key names of a section, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // Key-value pairs of a section, in file order.
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view ident);

    // The integer reading rule on its own: decimal with an optional sign, "$1F", "0x1F" (hexadecimal up to
    // eight digits, taken as the 32-bit pattern).
    static bool TryParseInteger(std::string_view text, int& value);

private:
    struct TLine {
        std::string Text;  // the line as it stands in the file
        enum Kind { lkOther, lkSection, lkValue } Kind = lkOther;
        std::string Name;  // section or key name, blanks dropped
        std::string Value; // value, blanks dropped
    };

    std::filesystem::path FFileName;
    // The file as last read or written: its bytes and their lines.
    mutable std::string FContent;
    mutable std::vector<TLine> FLines;
    mutable bool FHasBom = false;
    mutable bool FLoaded = false;

    void Sync() const;
    void Save();
    static TLine ParseLine(std::string text);
    // [begin, end) of the lines of the first section of that name; begin == end == npos when absent.
    std::pair<size_t, size_t> FindSection(std::string_view section) const;
    size_t FindKey(std::pair<size_t, size_t> range, std::string_view ident) const;
};
