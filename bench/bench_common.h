#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Prints "<name> <milliseconds>" for the time between its making and the end of its scope.
struct BenchTimer {
    std::string name;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    ~BenchTimer() {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::printf("%s %.1f\n", name.c_str(), ms);
        std::fflush(stdout);
    }
};

// The folder of a run: the second argument when given, else `prefix` and the process number
// in the temporary folder; made when missing.
inline std::string BenchFolder(int argc, char** argv, const std::string& prefix) {
    const std::string folder =
        argc > 2 ? argv[2]
                 : (std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid())))
                       .string();
    std::filesystem::create_directories(folder);
    return folder;
}

// A key text of record i: 11 characters, in an order unrelated to i.
inline std::string BenchKeyName(int64_t i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%010llu",
                  static_cast<unsigned long long>((static_cast<uint64_t>(i) * 2654435761ULL) %
                                                  4294967296ULL));
    return buf;
}
