#include "app/backup/table_files.h"

#include <sys/stat.h>

#include <QDate>
#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "data/folder_file.h"
#include "data/table_dictionary.h"
#include "xb_data_folder.h"
#include "xb_filename.h"
#include "xb_memo.h"
#include "xb_text.h"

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

// The name the program asks the folder for to open `name` (a file of the table `table`, as
// taken), or empty for a file it never opens.
std::string askedName(const std::string& name, const std::string& table) {
    const int rank = extensionRank(name);
    const datadict::TableDef* def = datadict::findTable(rank == 0 ? name : table);
    if (def && def->folder != datadict::TableFolder::Data) def = nullptr;
    switch (rank) {
        case 0:
            return def ? def->fileName : "";
        case 1:
            if (table.empty()) return "";
            return def && !def->indexFile.empty() ? def->indexFile
                                                  : ReplaceExtension(table, ".cdx");
        default:
            return table.empty() ? "" : xbMemoFileName(table, ".fpt");
    }
}

// Of the names (in the folder's order) that differ only in letter case, the one the program
// opens stays: the folder's own lookup of the name the program asks for (that name exactly,
// else the one match in any case). Where the program opens none of them, the first stays.
// The others are taken out of `names` and given back.
std::vector<RefusedFile> otherSpellings(const XbDataFolder& folder,
                                        const std::vector<std::string>& names) {
    std::map<std::string, std::vector<std::string>> spellings;  // upper case -> names
    for (const std::string& name : names) spellings[xbUpperCase(name)].push_back(name);
    std::map<std::string, std::string> tableOf;  // upper-case stem -> the table taken
    std::vector<RefusedFile> refused;
    for (const std::string& name : names) {
        const std::vector<std::string>& same = spellings[xbUpperCase(name)];
        if (same.front() != name) continue;  // the group is decided at its first name
        std::string taken = same.front();
        if (same.size() > 1) {
            const auto table = tableOf.find(xbUpperCase(stemOf(name)));
            const std::string asked =
                askedName(name, table == tableOf.end() ? std::string() : table->second);
            const std::string found = asked.empty() ? "" : folder.Find(asked);
            if (std::find(same.begin(), same.end(), found) != same.end()) taken = found;
            for (const std::string& other : same)
                if (other != taken) refused.push_back({other, "", taken});
        }
        if (extensionRank(name) == 0) tableOf.emplace(xbUpperCase(stemOf(name)), taken);
    }
    return refused;
}

}  // namespace

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string withReason(const std::string& name, std::string why) {
    if (!why.empty() && why.back() == '.') why.pop_back();
    return name + " (" + why + ")";
}

std::string stemOf(const std::string& name) { return name.substr(0, name.find_last_of('.')); }

bool isTableName(const std::string& name) { return extensionRank(name) == 0; }

bool isTableFileName(const std::string& name) {
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f) return false;
    return extensionRank(name) >= 0;
}

std::vector<RefusedFile> refusedFiles(const std::vector<std::string>& names,
                                      const std::function<bool(const std::string&)>& beside) {
    std::vector<std::string> missing(names.size());
    std::vector<bool> refused(names.size(), false);
    std::set<std::string> held;             // upper-case names, each spelling's first
    std::map<std::string, size_t> tableAt;  // upper-case stem of each table -> its position
    for (size_t i = 0; i < names.size(); ++i) {
        refused[i] = !held.insert(xbUpperCase(names[i])).second;
        if (!refused[i] && extensionRank(names[i]) == 0)
            tableAt.emplace(xbUpperCase(stemOf(names[i])), i);
    }
    for (const auto& [stem, i] : tableAt) {
        const datadict::TableDef* def = datadict::findTable(names[i]);
        if (def && def->folder != datadict::TableFolder::Data) def = nullptr;
        // An index or memo file of today beside an older table would not belong to it.
        for (const char* extension : {".CDX", ".FPT"}) {
            const std::string companion = stemOf(names[i]) + extension;
            if (held.count(xbUpperCase(companion))) continue;
            const bool kept = def && (std::string(extension) == ".CDX" ? !def->indexFile.empty()
                                                                       : def->hasMemo());
            if ((kept || beside(companion)) && missing[i].empty()) {
                refused[i] = true;
                missing[i] = companion;
            }
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (refused[i] || extensionRank(names[i]) == 0) continue;
        const auto table = tableAt.find(xbUpperCase(stemOf(names[i])));
        if (table == tableAt.end() || refused[table->second]) {
            refused[i] = true;
            missing[i] = table == tableAt.end() ? stemOf(names[i]) + ".DBF" : names[table->second];
        }
    }
    std::vector<RefusedFile> list;
    for (size_t i = 0; i < names.size(); ++i)
        if (refused[i]) list.push_back({names[i], missing[i]});
    return list;
}

std::string refusedList(std::vector<RefusedFile> refused) {
    std::stable_sort(refused.begin(), refused.end(), [](const auto& a, const auto& b) {
        return std::pair(extensionRank(a.name), a.name) < std::pair(extensionRank(b.name), b.name);
    });
    std::vector<std::string> named;
    for (const RefusedFile& f : refused) {
        std::string why = "twice";
        if (!f.missing.empty())
            why = "without " + f.missing;
        else if (!f.taken.empty())
            why = "another spelling of " + f.taken;
        else if (!f.problem.empty())
            why = f.problem;
        named.push_back(withReason(f.name, why));
    }
    return joinedNames(named);
}

std::vector<std::string> listTableFiles(const std::string& folder,
                                        std::vector<std::string>* notFiles,
                                        std::vector<RefusedFile>* refused) {
    std::vector<std::pair<int, std::string>> found, others;
    std::shared_ptr<XbDataFolder> open;
    try {
        open = openFolder(folder);
        for (const std::string& name : open->Entries()) {
            struct stat st;
            if (!isTableFileName(name) || !open->Stat(name, st)) continue;
            (S_ISREG(st.st_mode) ? found : others).emplace_back(extensionRank(name), name);
        }
    } catch (const std::exception&) {
        // A folder that cannot be opened holds no files the program could use.
        return {};
    }
    const auto sorted = [](std::vector<std::pair<int, std::string>>& list) {
        std::sort(list.begin(), list.end());
        std::vector<std::string> names;
        names.reserve(list.size());
        for (auto& f : list) names.push_back(std::move(f.second));
        return names;
    };
    std::set<std::string> besides;  // upper case: a restore here finds them in any case
    for (const auto& other : others) besides.insert(xbUpperCase(other.second));
    if (notFiles) *notFiles = sorted(others);
    std::vector<std::string> names = sorted(found);
    if (refused) {
        *refused = otherSpellings(*open, names);
        for (const RefusedFile& f : *refused)
            names.erase(std::find(names.begin(), names.end(), f.name));
        // Every file of the folder goes into the set; a link or folder left out stays beside
        // it, as a restore into this folder would find it.
        for (RefusedFile& f : refusedFiles(names, [&besides](const std::string& name) {
                 return besides.count(xbUpperCase(name)) > 0;
             })) {
            names.erase(std::find(names.begin(), names.end(), f.name));
            refused->push_back(std::move(f));
        }
    }
    return names;
}

std::string proposedBackupName(const QDate& date) {
    return QString::asprintf("%04d%02d%02d.zip", date.year(), date.month(), date.day())
        .toStdString();
}

}  // namespace backup
