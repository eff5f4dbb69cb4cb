#pragma once
// Zip archives of the backup: writing files into a new archive that is read back before it takes its name, and
// reading an archive that comes from outside, entry by entry, with every entry checked before anything of it is
// written. Failures are exceptions carrying a Japanese message.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct zip;

// One file of a new archive: stored under Name (a bare file name at the archive's root).
struct TZipSource {
    std::string Name;
    std::filesystem::path File;
};

// Writes the files, compressed with Deflate, into a temporary file in the target's folder, reads every entry
// back and compares its size and CRC with the file it came from, and only then renames it over target (an
// older archive of that name is replaced only by a complete one). Nothing is left behind on failure.
void WriteZipArchive(const std::filesystem::path& target, const std::vector<TZipSource>& sources);

struct TZipEntry {
    uint64_t Index = 0;
    std::string Name;
    uint64_t Size = 0;           // as the archive states it
    uint64_t CompressedSize = 0; // as the archive states it
    std::time_t ModifiedTime = 0;
    bool IsLink = false;
    bool IsFolder = false;
};

// The limits an entry taken from an archive must keep.
struct TZipLimits {
    uint64_t MaxSize = uint64_t(2) << 30; // 2 GiB
    // Above MinSizeForRatio bytes, an entry may expand at most MaxRatio times its compressed size.
    uint64_t MinSizeForRatio = uint64_t(1) << 20;
    uint64_t MaxRatio = 100;
};

// Why an entry may not be taken from an archive from outside ("" when it may): an absolute path, a drive letter,
// a ".." part, a link, a size beyond the limits or an expansion far beyond its compressed size.
std::string ZipEntryFault(const TZipEntry& entry, const TZipLimits& limits = {});
// The entry's name is a bare file name (no folder part).
bool IsRootEntry(const TZipEntry& entry);

class TZipReader {
public:
    // Opens an archive for reading; fails when it is not a readable zip archive.
    explicit TZipReader(const std::filesystem::path& archive);
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    const std::vector<TZipEntry>& Entries() const { return FEntries; }
    // Writes the entry's content to file (created; it must not exist). Stops and fails when the content grows
    // beyond its stated size or the limit, or its CRC does not match.
    void Extract(const TZipEntry& entry, const std::filesystem::path& file, const TZipLimits& limits = {});

private:
    zip* FArchive = nullptr;
    std::vector<TZipEntry> FEntries;
};
