#pragma once
// The program's texts are UTF-8 std::strings below the screens; Q turns one into a QString for a widget.

#include <QString>
#include <string>

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
