/*
 * Turns full paths into names stored relative to a folder and back, and resolves paths to their
 * real form.
 */
#include "xb_record_paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string xbNameBelow(const std::string& folder, const std::string& path) {
    // A file right in the folder, as a table's own files are, by plain text.
    if (!folder.empty() && folder.back() != '/' && path.size() > folder.size() + 1 &&
        path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/' &&
        path.find('/', folder.size() + 1) == std::string::npos &&
        path.find("/.") == std::string::npos)
        return path.substr(folder.size() + 1);
    // Otherwise std::filesystem relates the paths lexically. A path outside the folder, whose
    // relative form starts with "..", comes back unchanged.
    const fs::path p(path);
    if (p.parent_path() == fs::path(folder)) return p.filename().string();
    const fs::path inside = p.lexically_relative(folder);
    if (!inside.empty() && *inside.begin() != ".." && inside.is_relative()) return inside.string();
    return path;
}

std::string xbNameFrom(const std::string& folder, const std::string& name) {
    // Only a name starting with '/' counts as absolute. An empty name yields the folder with a
    // trailing separator.
    return name.empty() || name[0] != '/' ? (fs::path(folder) / name).string() : name;
}

std::string xbRealPath(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a failure return the input rather than throw.
    const fs::path p = fs::weakly_canonical(path, ec);
    return ec ? path : p.string();
}
