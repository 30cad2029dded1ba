#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "support/fuzz_feed.h"

// A private scratch folder for the process, in memory when the system has one.
inline const std::string& ScratchFolder() {
    struct Scratch {
        Scratch() {
            const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                                   ? "/dev/shm"
                                                   : std::filesystem::temp_directory_path();
            path = (base / "claimdesk-fuzz-XXXXXX").string();
            if (!::mkdtemp(path.data())) std::abort();
        }
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const Scratch scratch;
    return scratch.path;
}

// Anything but an engine message (which the feed functions take as a refusal) is a fault.
template <typename Work>
void MustNotEscape(Work&& work) {
    try {
        work();
    } catch (const EndlessWalk& e) {
        std::fprintf(stderr, "walk of tag %s does not end\n", e.tag.c_str());
        std::abort();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "not an engine message: %s\n", e.what());
        std::abort();
    }
}
