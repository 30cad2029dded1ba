#include "app/backup/leftovers.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "data/restore_record.h"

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

void removeIn(const fs::path& folder, const std::string& archiveName, bool staging) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (staging && name.rfind(".restore-", 0) == 0 && entry.is_directory(typeError))
            fs::remove_all(entry.path(), typeError);
        else if (isUnfinishedArchive(name, archiveName) && entry.is_regular_file(typeError))
            fs::remove(entry.path(), typeError);
    }
}

}  // namespace

void clearLeftovers(const std::string& folder, const std::string& archive) {
    // Staged files of a restore that reached its commit are the data: they go in first.
    settleRestore(folder);
    removeIn(folder, {}, true);
    if (!archive.empty()) {
        const fs::path a(archive);
        if (a.parent_path() != fs::path(folder).parent_path())
            removeIn(a.parent_path(), a.filename().string(), false);
    }
}

}  // namespace backup
