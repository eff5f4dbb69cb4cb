/*
 * Gives each test its own temporary folder, held by QTemporaryDir, with whole-file binary write
 * and read helpers that take any path.
 */
#pragma once
// A scratch folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QTemporaryDir>

class TTempDir {
public:
    // Only joins name onto the folder; nothing is created until a file is written there.
    std::filesystem::path Path(const std::string& name) const {
        return std::filesystem::path(FDir.path().toStdString()) / name;
    }

    static void WriteFile(const std::filesystem::path& p, const std::string& content) {
        std::ofstream out(p, std::ios::binary);
        out << content;
    }
    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    QTemporaryDir FDir;
};
