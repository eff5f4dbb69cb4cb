#pragma once
// The benchmarks' data file: 300 employees × 36 months until 2026-06-30 (seed 1), generated once into the build
// folder and kept between runs.

#include <filesystem>
#include <iostream>
#include <string>

#include "demogen.h"

inline const TDateTime BenchUntil = EncodeDate(2026, 6, 30);
constexpr int BenchEmployees = 300;

// Generates the file at path when it is not there yet.
inline void EnsureBenchFile(const std::string& path) {
    if (std::filesystem::exists(path)) return;
    std::cerr << "generating " << path << " (" << BenchEmployees << " employees, 36 months) ...\n";
    TDemoOptions o;
    o.FileName = path + ".part";
    std::filesystem::remove(o.FileName);
    o.Employees = BenchEmployees;
    o.Months = 36;
    o.Until = BenchUntil;
    WriteDemoData(o);
    std::filesystem::rename(o.FileName, path);
}
