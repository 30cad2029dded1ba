#include "app/backup/table_files.h"

#include <sys/stat.h>

#include <QDate>
#include <algorithm>
#include <array>

#include "data/folder_file.h"
#include "xb_data_folder.h"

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

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

bool isTableFileName(const std::string& name) {
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f) return false;
    return extensionRank(name) >= 0;
}

std::vector<std::string> listTableFiles(const std::string& folder,
                                        std::vector<std::string>* notFiles) {
    std::vector<std::pair<int, std::string>> found, others;
    try {
        const auto open = openFolder(folder);
        for (const std::string& name : open->Entries()) {
            struct stat st;
            if (!isTableFileName(name) || !open->Stat(name, st)) continue;
            (S_ISREG(st.st_mode) ? found : others).emplace_back(extensionRank(name), name);
        }
    } catch (const std::exception&) {
        // A folder that cannot be opened holds no files the program could use.
    }
    const auto sorted = [](std::vector<std::pair<int, std::string>>& list) {
        std::sort(list.begin(), list.end());
        std::vector<std::string> names;
        names.reserve(list.size());
        for (auto& f : list) names.push_back(std::move(f.second));
        return names;
    };
    if (notFiles) *notFiles = sorted(others);
    return sorted(found);
}

std::string proposedBackupName(const QDate& date) {
    return QString::asprintf("%04d%02d%02d.zip", date.year(), date.month(), date.day())
        .toStdString();
}

}  // namespace backup
