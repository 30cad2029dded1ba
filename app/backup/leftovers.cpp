#include "app/backup/leftovers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "app/backup/table_files.h"
#include "data/folder_file.h"
#include "xb_data_folder.h"
#include "xb_restore_record.h"

namespace fs = std::filesystem;

namespace backup {
namespace {

constexpr size_t kTempSuffix = 7;  // "." and six characters, as the zip library names them

bool endsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

// "<archive>.XXXXXX": what the zip library writes before it renames the finished archive.
bool isUnfinishedArchive(const std::string& name, const std::string& archiveName) {
    if (name.size() <= kTempSuffix || name[name.size() - kTempSuffix] != '.') return false;
    for (size_t i = name.size() - kTempSuffix + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    const std::string base = name.substr(0, name.size() - kTempSuffix);
    if (!archiveName.empty()) return base == archiveName;
    return endsWithNoCase(base, ".zip") || endsWithNoCase(base, ".qor");
}

// Empties the folder `name` inside `parent` and removes it; what is inside is reached through
// the folder itself, so a link in it is removed, never followed.
void removeFolder(const XbDataFolder& parent, const std::string& name) {
    try {
        const XbDataFolder inside(parent, name);
        for (const std::string& entry : inside.Entries()) {
            struct stat st;
            if (inside.Stat(entry, st) && S_ISDIR(st.st_mode))
                removeFolder(inside, entry);
            else
                inside.Remove(entry);
        }
    } catch (const std::exception&) {
        return;  // no longer a folder: left as it is
    }
    ::unlinkat(parent.Handle(), name.c_str(), AT_REMOVEDIR);
}

void removeIn(const std::string& folder, const std::string& archiveName, bool staging) {
    std::shared_ptr<XbDataFolder> open;
    try {
        open = openFolder(folder);
    } catch (const std::exception&) {
        return;
    }
    for (const std::string& name : open->Entries()) {
        struct stat st;
        if (!open->Stat(name, st)) continue;
        if (staging && name.rfind(".restore-", 0) == 0 && S_ISDIR(st.st_mode))
            removeFolder(*open, name);
        else if (isUnfinishedArchive(name, archiveName) && S_ISREG(st.st_mode))
            open->Remove(name);
    }
}

}  // namespace

void clearLeftovers(const std::string& folder, const std::string& archive) {
    // Staged files of a restore that reached its commit are the data: they go in first.
    xbSettleRestore(xbRestoreRecordTable(folder));
    removeIn(folder, {}, true);
    if (!archive.empty()) {
        const fs::path a(archive);
        if (a.parent_path() != fs::path(folder).parent_path())
            removeIn(a.parent_path().string(), a.filename().string(), false);
    }
}

}  // namespace backup
