#include "controls/ansicodepage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte, so the walk always moves on).
size_t SequenceLength(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

size_t AnsiLength(unsigned char c) {
    return ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
}

// Converts with iconv; a character that cannot be converted becomes "?" and the walk goes on after it.
std::string Convert(const char* to, const char* from, std::string_view in, size_t (*skip)(unsigned char)) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("文字コードの変換を準備できません");
    std::string out;
    out.reserve(in.size() * 2);
    char buffer[256];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, size_t(dst - buffer));
        if (r == size_t(-1) && errno != E2BIG) {
            // EILSEQ: not representable or malformed; EINVAL: a cut sequence at the end.
            size_t n = std::min(left, skip(static_cast<unsigned char>(*src)));
            src += n;
            left -= n;
            out.push_back('?');
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, SequenceLength); }

std::string AnsiToUtf8(std::string_view ansi) { return Convert("UTF-8", "CP932", ansi, AnsiLength); }
