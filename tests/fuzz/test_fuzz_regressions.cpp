// Inputs a fuzz run found (fuzz/regressions/<target>/) and the seed corpus (fuzz/corpus/<target>/), replayed
// through the same functions the fuzz targets run; an input that crashes or breaks a property ends the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fuzz/harness.h"

namespace {

int Replay(const std::string& target, int (*run)(const uint8_t*, size_t)) {
    int count = 0;
    for (const char* kind : {"regressions", "corpus"}) {
        const std::filesystem::path folder = std::filesystem::path(ORVANE_FUZZ_DIR) / kind / target;
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string input = bytes.str();
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(run(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
            ++count;
        }
    }
    return count;
}

} // namespace

TEST(FuzzRegressions, TimeTexts) {
    EXPECT_GT(Replay("timetext", FuzzTimeText), 0);
}

TEST(FuzzRegressions, SettingsFiles) {
    EXPECT_GT(Replay("settings", FuzzSettings), 0);
}

TEST(FuzzRegressions, ServiceReplies) {
    EXPECT_GT(Replay("linkreply", FuzzLinkReply), 0);
}

TEST(FuzzRegressions, BackupArchives) {
    EXPECT_GT(Replay("backup", FuzzBackupArchive), 0);
}
