#pragma once
// Whether a file is a healthy data file of this program, found out without writing a byte to it: a file the
// user picked may be anything (a text file, another program's database, a damaged copy), and the schema upkeep
// must never run on such a file.

#include <exception>
#include <string>

namespace SQLite {
class Database;
}

enum TDataFileFault {
    dffNone,        // a data file that may be opened
    dffMissing,     // no file of that name
    dffNotDataFile, // a folder, an empty file, not a database, or a database without this program's tables
    dffDamaged,     // this program's data file, but cut short or with faults in its pages
    dffReadOnly,    // the file or its folder cannot be written
    dffLocked       // another program (or another copy of this one) holds the file
};

struct TDataFileCheck {
    TDataFileFault Fault = dffNone;
    std::string Reason; // why, in the user's words; empty when sound
};

// The checks made before a data file is opened for writing: the file and its folder, the database header and
// the size it gives, the program's tables and the readability of the company table. Opens the file read-only;
// only a file left with a hot journal (a save cut off by a crash) is first rolled back to its last completed
// save, as any connection to it would do.
TDataFileCheck CheckDataFile(const std::string& path);

// The pages and indexes of the whole file (PRAGMA quick_check) through a read-only connection of its own that
// does not wait for the data module's lock, so it may run beside the open program. Empty when sound, else the
// first findings (one per line). A save made while it runs may show as a finding; confirm on the data module.
std::string QuickCheckDataFile(const std::string& path);

// The findings of PRAGMA quick_check on an open connection: empty when sound.
std::string QuickCheckFindings(SQLite::Database& db);

// The message of a failure for the user: a fault of the data file met while working (pages damaged, the disk
// full, a read or write refused, the file held by another program) in Japanese with what to do, the database's
// own words on a line after it; any other failure's message as it is.
std::string DataErrorText(const std::exception& error);
