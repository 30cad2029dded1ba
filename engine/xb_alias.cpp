/*
 * Keeps the process-wide alias list behind one mutex. Lookups scan it in order and compare names
 * without regard to case, so the first matching line wins; additions append and never replace an
 * earlier line.
 */
#include "engine/xb_alias.h"

#include <mutex>
#include <vector>

#include "engine/xb_system.h"

namespace {
struct AliasList {
    std::mutex lock;
    // The list starts with one line whose folder is empty, so a lookup of "Default Directory"
    // succeeds and yields an empty folder.
    std::vector<std::pair<std::string, std::string>> lines{{"Default Directory", ""}};
};

AliasList& aliases() {
    static AliasList list;
    return list;
}
}  // namespace

bool xbAliasFolder(const std::string& name, std::string& folder) {
    AliasList& a = aliases();
    std::lock_guard<std::mutex> guard(a.lock);
    for (const auto& [key, value] : a.lines) {
        if (xbCompareIgnoreCase(key, name) == 0) {
            folder = value;
            return true;
        }
    }
    return false;
}

void xbAliasAdd(const std::string& name, const std::string& folder) {
    AliasList& a = aliases();
    std::lock_guard<std::mutex> guard(a.lock);
    a.lines.emplace_back(name, folder);
}
