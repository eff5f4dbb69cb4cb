#pragma once

#include <sqlite3.h>

#include <string>

// How a connection to a data file is opened and tuned.
//
// The connection is used by one thread only (the page check opens its own), so SQLite's lock around every call on
// it is left out.
inline int DataFileOpenFlags(bool write) {
    return (write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
}

// The page cache keeps the pages of a month's cards and salaries of a few thousand employees between one screen's
// reads and the next (the program's connection holds its lock for the whole session, so the cache stays valid);
// memory is taken only as pages are read. A month's cards of 3,000 employees alone fill about 40 MB, so a month's
// ledger needs more than 64 MB to find its pages again at its next opening.
inline constexpr int DataFilePageCacheKiB = 128 * 1024;

inline std::string PageCachePragma() {
    return "PRAGMA cache_size=-" + std::to_string(DataFilePageCacheKiB);
}
