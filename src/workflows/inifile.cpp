/*
 * Reads and writes an INI-style settings file, keeping each line's original text so that untouched
 * lines, comments and a UTF-8 byte-order mark come through a write unchanged. Every read or write
 * first calls Sync, which rereads the whole file and parses it into FLines again only when its
 * bytes differ from FContent. A write then edits FLines, and Save rebuilds the text with CRLF
 * endings, writes it durably to a ".tmp~" file beside the target and renames it over. Section and
 * key names match without ASCII case and surrounding blanks, and the first match wins.
 */
#include "workflows/inifile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Names compare without ASCII case and without the blanks around them.
bool SameName(std::string_view stored, std::string_view wanted) {
    // Only wanted is trimmed: stored names come from ParseLine, which has already trimmed them.
    std::string w = Trim(wanted);
    if (stored.size() != w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
        if (Lower(stored[i]) != Lower(w[i])) return false;
    return true;
}

// Line breaks become spaces, so a value can never start a new line or section when the file is
// read again.
std::string OneLine(std::string_view value) {
    std::string s(value);
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// Writes the bytes to a new file and flushes them to the disk before it returns, so that a power loss after a
// rename finds the whole file.
bool WriteDurably(const std::filesystem::path& path, const std::string& content) {
#ifdef _WIN32
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    // The whole buffer goes to one _write, so a short count fails the write; _commit then flushes
    // it to the disk.
    bool ok = _write(fd, content.data(), unsigned(content.size())) == int(content.size()) && _commit(fd) == 0;
    return _close(fd) == 0 && ok;
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    // write may take fewer bytes than asked, so the loop resumes after those written; EINTR
    // retries, while zero or any other error ends it as a failure.
    for (size_t done = 0; ok && done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // The file is closed even after a failed write; true only when the writes, fsync and close all
    // succeeded.
    return ::close(fd) == 0 && ok;
#endif
}

// Flushes a folder's entries to the disk, so that a rename in it survives a power loss. Windows keeps them
// with the file.
void SyncFolder(const std::filesystem::path& folder) {
#ifndef _WIN32
    // An empty parent path stands for the current folder; failures are ignored, since the rename
    // has already taken place.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

} // namespace

TIniFile::TIniFile(std::filesystem::path fileName) : FFileName(std::move(fileName)) {}

// Accepts an optional sign, then decimal digits or hex digits after "$" or "0x", with nothing but
// blanks around them. For example "-$10" gives -16 and " 42 " gives 42, while "0x" and "12a" fail
// and leave value untouched.
bool TIniFile::TryParseInteger(std::string_view text, int& value) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    bool negative = false;
    size_t i = 0;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        i = 1;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it is refused.
    if (i >= s.size()) return false;
    for (size_t k = i; k < s.size(); ++k) {
        char c = s[k];
        bool digit = (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit) return false;
    }
    errno = 0;
    unsigned long long magnitude = std::strtoull(s.c_str() + i, nullptr, base);
    // strtoull sets errno on overflow past unsigned long long, which fails the parse.
    if (errno != 0) return false;
    long long v;
    if (base == 16) {
        // Hexadecimal texts are 32-bit patterns: $FFFFFFFF is -1.
        if (magnitude > 0xFFFFFFFFull) return false;
        // For example $80000000 gives INT32_MIN, and "-$FFFFFFFF" becomes -(-1), that is 1.
        v = int32_t(uint32_t(magnitude));
    } else {
        // 2147483648 is let through so that "-2147483648" parses; without a sign it fails the
        // range check below.
        if (magnitude > 2147483648ull) return false;
        v = (long long)magnitude;
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = int(v);
    return true;
}

// A line is a section when, trimmed, it starts with "[" and holds a "]" (text after it ignored); a
// value when it holds "=" after at least one character and does not start with ";" or "#". Any
// other line, blank ones included, keeps TLine's default kind and only its text.
TIniFile::TLine TIniFile::ParseLine(std::string text) {
    TLine line;
    std::string t = Trim(text);
    if (!t.empty() && t.front() == '[') {
        size_t close = t.find(']');
        if (close != npos) {
            line.Kind = TLine::lkSection;
            line.Name = Trim(std::string_view(t).substr(1, close - 1));
        }
    } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
        size_t eq = t.find('=');
        if (eq != npos && eq > 0) {
            line.Kind = TLine::lkValue;
            line.Name = Trim(std::string_view(t).substr(0, eq));
            line.Value = Trim(std::string_view(t).substr(eq + 1));
        }
    }
    // The untrimmed text is kept, and it is what Save writes back.
    line.Text = std::move(text);
    return line;
}

void TIniFile::Sync() const {
    // The file is read again for every operation: it is small, and another object (or program) may have
    // changed it within the file system's time-stamp resolution, so time stamps cannot tell.
    std::ifstream in(FFileName, std::ios::binary);
    std::string content;
    // A missing or unreadable file reads as empty, so reads return their defaults and the first
    // write creates the file.
    if (in) {
        std::stringstream buffer;
        buffer << in.rdbuf();
        content = buffer.str();
    }
    // Unchanged bytes skip the parse; FLoaded makes the first call parse even an empty file.
    if (FLoaded && content == FContent) return;
    FContent = content;
    FLoaded = true;
    // The mark is remembered and stripped so that the first line parses; Save writes it back.
    FHasBom = content.rfind("\xEF\xBB\xBF", 0) == 0;
    if (FHasBom) content.erase(0, 3);

    FLines.clear();
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        std::string raw = content.substr(pos, end == npos ? npos : end - pos);
        // LF and CRLF endings are both accepted; a final line break adds no empty line, since the
        // loop stops once pos reaches the end.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        FLines.push_back(ParseLine(std::move(raw)));
        if (end == npos) break;
        pos = end + 1;
    }
}

void TIniFile::Save() {
    // Every line is written with CRLF, whatever endings the file had before.
    std::string content = FHasBom ? "\xEF\xBB\xBF" : "";
    for (const TLine& line : FLines) {
        content += line.Text;
        content += "\r\n";
    }
    // Written beside the file and moved over it, so a failure never leaves half a settings file.
    std::filesystem::path temp = FFileName;
    temp += ".tmp~";
    if (!WriteDurably(temp, content)) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error("設定ファイルに書き込めませんでした: " + FFileName.string());
    }
    std::error_code ec;
    std::filesystem::rename(temp, FFileName, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("設定ファイルに書き込めませんでした: " + FFileName.string());
    }
    // The folder is flushed so that the rename itself survives; FContent becomes what was written,
    // so the next Sync finds the same bytes and does not parse again.
    SyncFolder(FFileName.parent_path());
    FContent = std::move(content);
    FLoaded = true;
}

// Returns the first section of that name as its header's index and the index of the next header
// (or the end); {npos, npos} when there is none. Later sections of the same name are not seen.
std::pair<size_t, size_t> TIniFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (FLines[i].Kind != TLine::lkSection || !SameName(FLines[i].Name, section)) continue;
        size_t end = i + 1;
        while (end < FLines.size() && FLines[end].Kind != TLine::lkSection)
            ++end;
        return {i, end};
    }
    return {npos, npos};
}

size_t TIniFile::FindKey(std::pair<size_t, size_t> range, std::string_view ident) const {
    if (range.first == npos) return npos;
    // Only lines after the header are searched, so keys standing before any section are never
    // found.
    for (size_t i = range.first + 1; i < range.second; ++i)
        if (FLines[i].Kind == TLine::lkValue && SameName(FLines[i].Name, ident)) return i;
    return npos;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident, std::string_view def) const {
    Sync();
    size_t k = FindKey(FindSection(section), ident);
    return k == npos ? std::string(def) : FLines[k].Value;
}

int TIniFile::ReadInteger(std::string_view section, std::string_view ident, int def) const {
    int v;
    // A missing key reads as empty text, which fails the parse, so def is returned, as it is for
    // any malformed value.
    return TryParseInteger(ReadString(section, ident, ""), v) ? v : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) const {
    // Any nonzero integer is true; a text such as "true" is no integer and yields def.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    Sync();
    std::string text = OneLine(value);
    auto range = FindSection(section);
    if (range.first == npos) {
        // A missing section is appended at the end, after a blank line unless the file is empty or
        // already ends with a blank line.
        if (!FLines.empty() && !Trim(FLines.back().Text).empty()) FLines.push_back(ParseLine(""));
        FLines.push_back(ParseLine("[" + std::string(section) + "]"));
        FLines.push_back(ParseLine(std::string(ident) + "=" + text));
    } else if (size_t k = FindKey(range, ident); k != npos) {
        // The key keeps its spelling in the file; only its value changes.
        std::string name = FLines[k].Text.substr(0, FLines[k].Text.find('='));
        FLines[k] = ParseLine(name + "=" + text);
    } else {
        // A new key goes after the section's last value, before any blank lines that close it.
        size_t at = range.first + 1;
        // For a section of a header, "a=1", a blank line and ";note", the key goes right after
        // "a=1"; with no values it goes right after the header.
        for (size_t i = range.first + 1; i < range.second; ++i)
            if (FLines[i].Kind == TLine::lkValue) at = i + 1;
        FLines.insert(FLines.begin() + std::ptrdiff_t(at), ParseLine(std::string(ident) + "=" + text));
    }
    // Each write saves at once, so several writes rewrite the file several times.
    Save();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int value) {
    WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
    // Written as 1 or 0, which ReadBool reads back through ReadInteger.
    WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(std::string_view section) const {
    Sync();
    return FindSection(section).first != npos;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
    Sync();
    return FindKey(FindSection(section), ident) != npos;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> names;
    // Names come in file order; a key repeated in the section is listed each time, though
    // ReadString sees only its first value.
    for (auto& [name, value] : ReadSectionValues(section))
        names.push_back(name);
    return names;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(std::string_view section) const {
    Sync();
    std::vector<std::pair<std::string, std::string>> values;
    auto range = FindSection(section);
    if (range.first == npos) return values;
    for (size_t i = range.first + 1; i < range.second; ++i)
        if (FLines[i].Kind == TLine::lkValue) values.emplace_back(FLines[i].Name, FLines[i].Value);
    return values;
}

void TIniFile::EraseSection(std::string_view section) {
    Sync();
    bool changed = false;
    // Every section of that name goes, so that no older copy of it shows through afterwards.
    for (auto range = FindSection(section); range.first != npos; range = FindSection(section)) {
        size_t end = range.second;
        // The header goes together with every line up to the next header, comments and blank lines
        // included.
        FLines.erase(FLines.begin() + std::ptrdiff_t(range.first), FLines.begin() + std::ptrdiff_t(end));
        changed = true;
    }
    // Nothing is written when no section of that name existed.
    if (changed) Save();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
    Sync();
    size_t k = FindKey(FindSection(section), ident);
    // A missing key or section returns without writing.
    if (k == npos) return;
    FLines.erase(FLines.begin() + std::ptrdiff_t(k));
    Save();
}
