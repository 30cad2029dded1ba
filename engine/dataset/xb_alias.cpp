#include "xb_alias.h"

#include <mutex>
#include <vector>

#include "platform/ini/ini_file.h"
#include "xb_file_calls.h"
#include "xb_text.h"

namespace {
using Lines = std::vector<std::pair<std::string, std::string>>;

// Every key of the section "Alias" as a line; a missing file or section gives none.
Lines aliasFileLines(const std::string& cfgFile) {
    Lines lines;
    for (const std::string& line : TIniFile(cfgFile).ReadSectionValues("Alias")) {
        const size_t eq = line.find('=');
        lines.emplace_back(line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
    }
    return lines;
}

// The list is read from the Windows folder's "xbase.cfg" once, before its first use; later
// changes to the file have no effect.
struct AliasList {
    std::mutex lock;
    Lines lines = aliasFileLines(xbWindowsFolder() + "/xbase.cfg");
};

AliasList& aliases() {
    static AliasList list;
    return list;
}
}  // namespace

void xbAliasLoad(const std::string& cfgFile) {
    Lines lines = aliasFileLines(cfgFile);
    AliasList& a = aliases();
    std::lock_guard<std::mutex> guard(a.lock);
    a.lines = std::move(lines);
}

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
