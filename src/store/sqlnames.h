#pragma once
// Table and column names are program text; this check keeps anything else out of statement texts.

#include <stdexcept>
#include <string>

inline const std::string& SqlName(const std::string& name) {
    bool ok = !name.empty();
    for (char c : name)
        ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    if (!ok) throw std::invalid_argument("不正な名前です: " + name);
    return name;
}
