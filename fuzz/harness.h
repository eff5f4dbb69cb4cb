#pragma once
// The fuzz targets' shared frame. Each target is a function over the input bytes that must neither crash nor
// break the stated property; FUZZ_CHECK ends the run with a message when a property fails. A fuzz build
// (ORVANE_FUZZ_TARGET) makes the function libFuzzer's entry; the ordinary tests call it on every input kept in
// fuzz/regressions.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

int FuzzTimeText(const uint8_t* data, size_t size);
int FuzzSettings(const uint8_t* data, size_t size);
int FuzzLinkReply(const uint8_t* data, size_t size);
int FuzzBackupArchive(const uint8_t* data, size_t size);

#ifdef ORVANE_FUZZ_TARGET
#define ORVANE_FUZZ_ENTRY(function)                                                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                                          \
        return function(data, size);                                                                                   \
    }
#else
#define ORVANE_FUZZ_ENTRY(function)
#endif
