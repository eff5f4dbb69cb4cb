// A backup archive from outside on any bytes: reading it for a restore either fails with a message or yields a
// data file of this program, and writes nothing beside the archive; its private folder goes with it. An entry
// the checks let through has a plain relative name.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "fuzz/harness.h"
#include "workflows/backup.h"
#include "workflows/ziparchive.h"

namespace fs = std::filesystem;

namespace {

// One scratch folder per process, in memory where the system offers it, holding only the archive.
const fs::path& ScratchFolder() {
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path f = base / ("orvane-fuzz-backup-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

int FileCount(const fs::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++n;
    return n;
}

void CheckEntries(const fs::path& archive) {
    try {
        TZipReader reader(archive);
        for (const TZipEntry& e : reader.Entries()) {
            if (!ZipEntryFault(e).empty()) continue;
            const fs::path name(e.Name);
            FUZZ_CHECK(!e.Name.empty() && !name.is_absolute() && !name.has_root_name() && e.Name[0] != '/' &&
                       e.Name[0] != '\\');
            for (const fs::path& part : name)
                FUZZ_CHECK(part != "..");
            FUZZ_CHECK(!e.IsLink);
        }
    } catch (const std::runtime_error&) {
        // not a readable archive
    }
}

} // namespace

int FuzzBackupArchive(const uint8_t* data, size_t size) {
    const fs::path& folder = ScratchFolder();
    const fs::path archive = folder / "backup.zip";
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    CheckEntries(archive);
    fs::path extracted;
    try {
        TRestorePackage package(archive, folder / "data.sqlite3", folder / "orvane.ini");
        if (package.HasDataFile()) {
            FUZZ_CHECK(fs::is_regular_file(package.DataFile()));
            extracted = package.DataFile();
        }
        if (!package.SettingFile().empty()) FUZZ_CHECK(fs::is_regular_file(package.SettingFile()));
    } catch (const std::runtime_error&) {
        // a refused archive is a good outcome
    }
    FUZZ_CHECK(FileCount(folder) == 1);
    if (!extracted.empty()) FUZZ_CHECK(!fs::exists(extracted.parent_path()));
    return 0;
}

ORVANE_FUZZ_ENTRY(FuzzBackupArchive)
