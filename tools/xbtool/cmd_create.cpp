// xbtool create: a new, empty table (and memo file) from a list of NAME;TYPE;LEN;DEC.

#include <cctype>
#include <cstdio>
#include <set>

#include "xb_data_folder.h"
#include "xb_dbf_build.h"
#include "xb_disk.h"
#include "xb_failure.h"
#include "xb_filename.h"
#include "xb_journal.h"
#include "xb_memo.h"
#include "xb_swap.h"
#include "xb_text.h"
#include "xbtool.h"

namespace xbtool {

namespace {

struct FieldDefinition {
    std::string name;
    char type;
    int width;
    int decimals;
};

int numberPart(const std::string& text, const std::string& definition) {
    size_t used = 0;
    int v = -1;
    try {
        v = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (text.empty() || used != text.size() || v < 0) throw UsageError{"bad field " + definition};
    return v;
}

// Letters, digits and underscores, at most 10 of them: a longer name is refused, never cut.
void checkName(const std::string& name, const std::string& definition) {
    if (name.size() > 10) throw UsageError{"field name longer than 10 characters in " + definition};
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            throw UsageError{"field name may hold only letters, digits and _ in " + definition};
}

// The types the table writers make and the widths and decimals each can hold.
void checkLayout(const FieldDefinition& f, const std::string& definition) {
    int fixedWidth = 0;
    switch (f.type) {
        case 'C':
            if (f.width < 1 || f.width > 65535 || f.decimals != 0)
                throw UsageError{"bad width in " + definition + " (C: 1-65535, no decimals)"};
            return;
        case 'N':
        case 'F':
            // Decimals need a digit and the point before them.
            if (f.width < 1 || f.width > 20 || (f.decimals > 0 && f.decimals > f.width - 2))
                throw UsageError{"bad width in " + definition +
                                 " (N, F: 1-20, decimals at most width - 2)"};
            return;
        case 'D':
            fixedWidth = 8;
            break;
        case 'L':
            fixedWidth = 1;
            break;
        case 'M':
        case 'G':
        case 'B':
            fixedWidth = 10;
            break;
        default:
            throw UsageError{"unknown field type in " + definition + " (C, N, F, D, L, M, G, B)"};
    }
    if (f.width != fixedWidth || f.decimals != 0)
        throw UsageError{"bad width in " + definition + " (" + std::string(1, f.type) + ": " +
                         std::to_string(fixedWidth) + ", no decimals)"};
}

FieldDefinition parseDefinition(const std::string& definition) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t semi; (semi = definition.find(';', start)) != std::string::npos; start = semi + 1)
        parts.push_back(definition.substr(start, semi - start));
    parts.push_back(definition.substr(start));
    if (parts.size() < 3 || parts.size() > 4 || parts[0].empty() || parts[1].size() != 1)
        throw UsageError{"bad field " + definition + " (NAME;TYPE;LEN;DEC)"};
    FieldDefinition f{parts[0], xbUpperChar(parts[1][0]), numberPart(parts[2], definition),
                      parts.size() == 4 ? numberPart(parts[3], definition) : 0};
    checkName(f.name, definition);
    checkLayout(f, definition);
    return f;
}

std::unique_ptr<GSO_DBFBuild> writerFor(const std::string& type, const std::string& file) {
    if (type == "foxpro") return std::make_unique<GSO_DBFoxBuild>(file);
    if (type == "dbase4") return std::make_unique<GSO_DB4Build>(file);
    if (type == "dbase3") return std::make_unique<GSO_DBFBuild>(file);
    throw UsageError{"unknown table type " + type};
}

}  // namespace

int cmdCreate(const Args& args) {
    std::string table, type;
    std::vector<FieldDefinition> fields;
    std::set<std::string> names;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--type") {
            if (++i >= args.size()) throw UsageError{"--type needs a value"};
            type = args[i];
        } else if (table.empty()) {
            table = args[i];
        } else {
            fields.push_back(parseDefinition(args[i]));
            if (!names.insert(xbUpperCase(fields.back().name)).second)
                throw UsageError{"field named twice: " + fields.back().name};
        }
    }
    if (table.empty() || type.empty() || fields.empty())
        throw UsageError{"a table, --type and at least one field are needed"};
    const auto writer = [&](const std::string& file) {
        auto w = writerFor(type, file);
        for (const FieldDefinition& f : fields)
            w->AddFieldDesc(f.name, f.type, f.width, f.decimals);
        return w;
    };
    const auto named = writer(table);
    const std::string path = xbExpandFileName(named->FileName());
    const auto folder = keepFolder(XbDataFolder::Of(path));
    // Written under names of its own and renamed in once whole, as copy does: a kill or a
    // failure on the way leaves no table without its memo file, and nothing that a rerun finds
    // in its way. The record is taken before the names are looked at.
    XbFileSwap swap(path, folder);
    const std::string staged = swap.Stage(path, ".dbf");
    std::vector<std::pair<std::string, std::string>> made = {{staged, path}};  // staged, user's
    if (named->HasMemo()) {
        const std::string ext = type == "foxpro" ? ".fpt" : ".DBT";
        made.emplace_back(xbMemoFileName(staged, ext), xbMemoFileName(path, ext));
        swap.StageAs(made[1].first, made[1].second);
    }
    // Every failure names the user's files, the record's too.
    std::vector<std::pair<std::string, std::string>> told = made;
    told.emplace_back(xbJournalName(path), path);
    xbUnderUserNames(told, [&] { swap.Begin(); });
    // A tool run must never empty a table that holds data, nor a memo or index file that a
    // table of that name had (in any letter case): the new table would take it for its own.
    if (folder->Exists(xbNameOfPath(path)))
        throw std::runtime_error("table " + named->FileName() + " already exists");
    for (const char* ext : {".fpt", ".dbt", ".cdx", ".mdx"}) {
        if (!named->HasMemo() && (ext[1] == 'f' || ext[1] == 'd')) continue;
        const std::string name = folder->Find(xbNameOfPath(ReplaceExtension(path, ext)));
        if (folder->Exists(name))
            throw std::runtime_error("file " + folder->PathOf(name) +
                                     " already exists: the new table would take it for its own");
    }
    xbUnderUserNames(told, [&] {
        const auto built = writer(staged);
        built->NameInMemo(path);
        built->WriteNewTable();
        for (const auto& file : made) {
            GSO_DiskFile written(folder, xbNameOfPath(file.first), false, true);
            written.OpenExisting();
            written.FlushFile();  // on the disk before the record says the set is whole
        }
        swap.Commit();
        swap.Apply(false);
    });
    swap.Finish();
    refuseWhenMoved(*folder, path, "made");
    return 0;
}

}  // namespace xbtool
