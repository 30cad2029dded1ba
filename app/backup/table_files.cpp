#include "app/backup/table_files.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace backup {
namespace {

constexpr std::array<const char*, 3> kExtensions = {".dbf", ".cdx", ".fpt"};

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The position of the name's extension in kExtensions, or -1.
int extensionRank(const std::string& name) {
    if (name.size() < 5) return -1;  // something before the extension
    const std::string ext = lower(name.substr(name.size() - 4));
    for (size_t i = 0; i < kExtensions.size(); ++i)
        if (ext == kExtensions[i]) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool isTableFileName(const std::string& name) {
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f) return false;
    return extensionRank(name) >= 0;
}

std::vector<std::string> listTableFiles(const std::string& folder) {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (!isTableFileName(name) || !entry.is_regular_file(typeError)) continue;
        found.emplace_back(extensionRank(name), name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& f : found) names.push_back(std::move(f.second));
    return names;
}

std::string proposedBackupName(const QDate& date) {
    return QString::asprintf("%04d%02d%02d.zip", date.year(), date.month(), date.day())
        .toStdString();
}

}  // namespace backup
