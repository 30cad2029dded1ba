#include "data/file_copy.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/paths/windows_path.h"

namespace fs = std::filesystem;

namespace {

constexpr std::streamsize kBlockSize = 2048;

fs::path localPath(const std::string& name) {
    return fs::path(paths::resolveCaseInsensitive(paths::mapWindowsPath(name)));
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// Copies exactly `size` bytes; false when the source ends early or a write fails.
bool copyBytes(std::ifstream& in, std::ofstream& out, std::uintmax_t size) {
    char buffer[kBlockSize];
    std::uintmax_t left = size;
    while (left > 0) {
        std::streamsize want = left < static_cast<std::uintmax_t>(kBlockSize)
                                   ? static_cast<std::streamsize>(left)
                                   : kBlockSize;
        in.read(buffer, want);
        std::streamsize got = in.gcount();
        if (got <= 0) return false;
        if (!out.write(buffer, got)) return false;
        left -= static_cast<std::uintmax_t>(got);
    }
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

bool FileCopy(const std::string& source, const std::string& destination) {
    if (source == destination) return false;
    fs::path from = localPath(source);
    fs::path to = localPath(destination);
    // Opening the destination would empty the source before a byte is read.
    if (sameFile(from, to)) return false;

    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::error_code ec;
    std::uintmax_t size = fs::file_size(from, ec);
    if (ec) return false;

    bool copied;
    {
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        copied = copyBytes(in, out, size);
    }
    in.close();
    if (!copied) {
        fs::remove(to, ec);
        return false;
    }
    auto modified = fs::last_write_time(from, ec);
    if (!ec) fs::last_write_time(to, modified, ec);
    auto status = fs::status(from, ec);
    if (!ec) fs::permissions(to, status.permissions(), ec);
    return true;
}
