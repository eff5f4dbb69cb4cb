#pragma once
// The ANSI code page of the Japanese systems the program serves: code page 932 (Shift_JIS with the
// Microsoft extensions). CSV files and the grid's copy texts are reduced to it.
// These two functions are the one place that knows how the conversion is done (iconv here); a Windows
// build swaps their bodies for WideCharToMultiByte / MultiByteToWideChar.

#include <string>
#include <string_view>

// UTF-8 text to CP932 bytes; every character the code page does not hold becomes "?".
std::string Utf8ToAnsi(std::string_view utf8);

// CP932 bytes back to UTF-8; an invalid byte becomes "?".
std::string AnsiToUtf8(std::string_view ansi);
