// orvane-demodata: writes a new demo data file.
//   orvane-demodata --out FILE [--seed N] [--employees N] [--months N] [--until yyyy-MM-dd]

#include <cstring>
#include <iostream>

#include "demogen.h"
#include "domain/numfmt.h"
#include "store/sqlquery.h"

namespace {

const char* const Usage =
    "usage: orvane-demodata --out FILE [--seed N] [--employees N] [--months N] [--until yyyy-MM-dd]\n"
    "  --out FILE          the new demo data file (an existing file is not overwritten)\n"
    "  --seed N            the seed of the generated figures (default 1)\n"
    "  --employees N       how many employees (default 30)\n"
    "  --months N          how many months of time cards and salaries (default 12)\n"
    "  --until yyyy-MM-dd  the last day of the data (default today)\n"
    "  --help              this text\n";

} // namespace

int main(int argc, char** argv) {
    TDemoOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The next argument, or an empty string after the last one; an option that takes a value
        // skips it by advancing i itself, so a trailing --out sets an empty file name and ends in
        // the usage text.
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        // Accepts only whole numbers of at least 1 and consumes the value only after it parsed; on
        // failure the throw ends the program with code 2.
        auto number = [&](int& target) {
            if (!TryStrToInt(value, target) || target < 1)
                throw std::invalid_argument(arg + " needs a positive number");
            ++i;
        };
        try {
            if (arg == "--help" || arg == "-h") {
                std::cout << Usage;
                return 0;
            } else if (arg == "--out") {
                o.FileName = value;
                ++i;
            } else if (arg == "--seed") {
                // The seed goes through an int, so only 1 to INT_MAX are accepted before the
                // conversion to uint32_t.
                int seed = 0;
                number(seed);
                o.Seed = uint32_t(seed);
            } else if (arg == "--employees") {
                number(o.Employees);
            } else if (arg == "--months") {
                number(o.Months);
            } else if (arg == "--until") {
                // An unreadable date yields the default-constructed TDateTime, which is then taken
                // as the failure.
                o.Until = get_datetime(value, TDateTime());
                if (o.Until == TDateTime()) throw std::invalid_argument("--until needs a date yyyy-MM-dd");
                ++i;
            } else {
                throw std::invalid_argument("unknown option " + arg);
            }
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 2;
        }
    }
    if (o.FileName.empty()) {
        std::cerr << Usage;
        return 2;
    }
    // Progress is set only after parsing and goes to stderr, so stdout carries just the one
    // summary line.
    o.Progress = [](const std::string& text) { std::cerr << text << "\n"; };
    try {
        TDemoResult r = WriteDemoData(o);
        std::cout << o.FileName << ": " << r.Employees << " employees, " << r.TimeCards << " time cards, " << r.Salaries
                  << " salaries, " << r.CalendarDays << " calendar days\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
