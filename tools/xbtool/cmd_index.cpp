// xbtool index and reindex: add a tag (or replace one, when asked) to an index file of any
// format; rebuild index files whole.
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_failure.h"
#include "xb_filename.h"
#include "xb_mdx.h"
#include "xb_ndx.h"
#include "xb_ntx.h"
#include "xb_staged_build.h"
#include "xb_swap.h"
#include "xb_table_indexes.h"
#include "xb_table_versions.h"
#include "xb_text.h"
#include "xbtool.h"

namespace xbtool {

namespace {

struct TagRequest {
    std::string table, tag, key, forExpr, indexFile;
    bool descending = false, unique = false, replace = false;
};

TagRequest parseIndexArgs(const Args& args) {
    TagRequest r;
    std::vector<std::string> positional;
    const std::vector<std::string> files = takeIndexFiles(args, positional);
    if (files.size() > 1) throw UsageError{"index builds a tag in one index file"};
    if (!files.empty()) r.indexFile = files.front();
    std::vector<std::string> rest;
    for (size_t i = 0; i < positional.size(); ++i) {
        if (positional[i] == "--descending") {
            r.descending = true;
        } else if (positional[i] == "--replace") {
            r.replace = true;
        } else if (positional[i] == "--unique") {
            r.unique = true;
        } else if (positional[i] == "--for") {
            if (++i >= positional.size()) throw UsageError{"--for needs an expression"};
            r.forExpr = positional[i];
        } else {
            rest.push_back(positional[i]);
        }
    }
    if (rest.size() != 3) throw UsageError{"a table, a tag and a key expression are needed"};
    r.table = rest[0];
    r.tag = rest[1];
    r.key = rest[2];
    return r;
}

// The index file a new tag goes to when no --index names one: the production index the table
// has; else the one its type has, which a dBase IV table (the marks that only it writes) keeps
// in an .mdx, and a dBase III table in a single-order .ndx per tag. A table without memo
// fields bears the same mark whoever wrote it: it gets a .cdx, as FoxPro tables do.
std::string defaultIndexFile(TableWithIndexes& table, const std::string& tag) {
    if (!table.Indexes().empty()) return table.Indexes().front()->FilePath();
    switch (table.Version()) {
        case xbver::kPlain4:
        case xbver::kDb4Memo:
            return ReplaceExtension(table.FileName(), ".mdx");
        case xbver::kDb3Memo:
            return InFolderOf(table.FileName(), tag + ".ndx");
        default:
            return ReplaceExtension(table.FileName(), ".cdx");
    }
}

// The format of an index file by its extension: ".CDX", ".MDX", ".NDX" or ".NTX".
std::string formatOf(const std::string& path) {
    const std::string ext = xbUpperCase(FileExtension(path));
    if (ext != ".CDX" && ext != ".MDX" && ext != ".NDX" && ext != ".NTX")
        throw UsageError{"not an index file name (.cdx, .mdx, .ndx or .ntx): " + path};
    return ext;
}

// A new index file of the format, made exclusively (an existing one is emptied only when
// `replace` says so).
std::unique_ptr<GSobjIndexFile> createIndexFile(TableWithIndexes& table, const std::string& path,
                                                const std::string& format, bool replace) {
    IndexedTable* link = table.IndexLink();
    if (format == ".CDX")
        return std::make_unique<GSobjCDXFile>(link, path, replace, true, false, true);
    if (format == ".MDX")
        return std::make_unique<GSobjMDXFile>(link, path, replace, true, false, true);
    if (format == ".NDX")
        return std::make_unique<GSobjNDXFile>(link, path, replace, true, false, true);
    return std::make_unique<GSobjNTXFile>(link, path, replace, true, false, true);
}

// Renames the finished build `done` (in `folder`) to the user's `path` there, never over a file:
// one there already fails the build, told by the user's name and the system's reason. The file
// is not opened again under its new name: another build or reader may hold it from the rename
// on, and the build is done.
void renameInto(GSO_DiskFile& done, const XbDataFolder& folder, const std::string& path) {
    done.CloseFile();
    if (!folder.RenameNoReplace(xbNameOfPath(done.FileName()), xbNameOfPath(path))) {
        const int error = errno;
        throw EXbError(XbMsg::RenameError, {path}).WithSystemError(error);
    }
}

// A compound file (.cdx, .mdx) that is not there yet is built whole, with its first tag, under
// a name of its own and renamed in: a kill leaves the table as it was. Beside the table the
// staged name is recorded first, so that the next open of the table removes it.
void addTagToNewFile(TableWithIndexes& table, const std::string& path, const std::string& format,
                     const TagRequest& r) {
    std::optional<XbFileSwap> swap;
    std::optional<XbStagedBuild> build;
    std::string staged;
    std::shared_ptr<XbDataFolder> folder = table.Folder();
    if (XbDataFolder::Of(path)->SameAs(*folder)) {
        swap.emplace(table.FileName(), folder);
        staged = swap->Stage(path, FileExtension(path));
        swap->Begin();
    } else {
        staged = build.emplace(path).Path();
        folder = build->Folder();
    }
    // Every failure names the user's file, never the staged one.
    xbUnderUserNames({{staged, path}}, [&] {
        {
            auto file = createIndexFile(table, staged, format, false);
            if (!file->IsOpened()) throw EXbError(XbMsg::CouldNotCreate, {path});
            if (!file->AddTag(r.tag, r.key, r.forExpr, !r.descending, r.unique))
                throw EXbError(XbMsg::CannotEvaluate, {});
            file->Close();
        }
        GSO_DiskFile done(staged, false, true);
        done.UseFolder(folder);
        done.OpenExisting();
        done.FlushFile();  // on the disk before its name says it is there
        if (swap) {
            done.CloseFile();
            swap->Commit();
            swap->Apply(false);  // a file that appeared meanwhile (another build's) stays
            swap->Finish();
        } else {
            if (!build->Holds(done.Handle()))
                throw EXbError(XbMsg::NotARegularFile, {done.FileName()});
            renameInto(done, *folder, path);  // refuses a file that appeared meanwhile
        }
    });
    // The swap marked a new production index in the table's header; the file is not opened
    // again: another build may hold it from the rename on.
}

// A single-order file (.ndx, .ntx) is built whole under a name of its own beside the target
// and then renamed into place, so that nobody ever opens a half-built file. A file that is
// there already is replaced only when nobody has it open, and it is held so from before the
// table is read to its replacement: a writer that keeps it is refused meanwhile, so that no row
// is written through it that the new file lacks.
void buildSingleOrderFile(TableWithIndexes& table, const TagRequest& r, const std::string& path,
                          const std::string& format, bool replace) {
    const XbStagedBuild build(path);
    const std::string& built = build.Path();
    const XbDataFolder& folder = *build.Folder();
    std::optional<GSO_DiskFile> old;
    if (replace && xbFileExists(path)) {
        old.emplace(path, false, true);
        old->UseFolder(build.Folder());
        openAlone(*old);
        table.RefreshHeader();  // rows appended through it before the hold are read
    }
    // Every failure names the user's file, never the staged one.
    xbUnderUserNames({{xbExpandFileName(built), path}}, [&] {
        {
            auto file = createIndexFile(table, built, format, true);
            if (!file->AddTag(BareFileName(path), r.key, r.forExpr, !r.descending, r.unique))
                throw EXbError(XbMsg::CannotEvaluate, {});
            file->Close();
        }
        GSO_DiskFile done(built, false, true);
        done.UseFolder(build.Folder());
        done.OpenExisting();
        if (!build.Holds(done.Handle())) throw EXbError(XbMsg::NotARegularFile, {path});
        done.FlushFile();  // on the disk before its name says it is there
        // Without --replace a file that appeared meanwhile (another build's) stays.
        if (!old) {
            renameInto(done, folder, path);
            return;
        }
        done.CloseFile();
        // The file replaced is the one held since before the build.
        if (!folder.NamesHandle(xbNameOfPath(old->FileName()), old->Handle()))
            throw std::runtime_error(path +
                                     " was replaced or removed while it was rebuilt: the new "
                                     "build was not put in its place");
        if (!folder.Rename(xbNameOfPath(done.FileName()), xbNameOfPath(old->FileName()))) {
            const int error = errno;
            throw EXbError(XbMsg::RenameError, {path}).WithSystemError(error);
        }
    });
}

// Copies `from` into the new file `to`, both in the table's open `folder`.
void copyFile(const std::string& from, const std::string& to,
              const std::shared_ptr<XbDataFolder>& folder) {
    GSO_DiskFile in(from, false, false), out(to, false, true);
    in.UseFolder(folder);
    out.UseFolder(folder);
    in.OpenExisting();
    out.CreateNew();
    std::vector<char> bytes(1 << 16);
    for (uint32_t at = 0;;) {
        const uint32_t got = in.ReadAt(at, bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (got == 0) break;
        out.WriteAt(at, bytes.data(), got);
        at += got;
    }
    out.CloseFile();
}

// The tag goes into a copy of the compound file, swapped in once it is whole: a kill on the
// way leaves the file with every tag it had, a replaced one too.
void addTagByCopy(TableWithIndexes& table, GSobjIndexFile& file, const TagRequest& r) {
    const std::string target = file.FilePath();
    table.CloseIndexes();
    XbFileSwap swap(table.FileName());
    const std::string staged = swap.Stage(target, FileExtension(target));
    swap.Begin();
    xbUnderUserNames({{staged, target}}, [&] {
        copyFile(target, staged, table.Folder());
        GSobjIndexFile* copy = table.OpenIndex(staged);
        if (!copy->AddTag(r.tag, r.key, r.forExpr, !r.descending, r.unique))
            throw EXbError(XbMsg::IndexCorrupted, {target});
        table.CloseIndexes();
        GSO_DiskFile done(staged, false, true);
        done.UseFolder(table.Folder());
        done.OpenExisting();
        done.FlushFile();
        done.CloseFile();
        swap.Commit();
    });
    swap.Apply();  // a new production index is marked in the table's header
    swap.Finish();
}

// Adds the tag to the index file at `path` of the open table.
void addTag(std::unique_ptr<TableWithIndexes>& table, const TagRequest& r,
            const std::string& path) {
    const std::string format = formatOf(path);
    if (format == ".NDX" || format == ".NTX") {
        // The tag of a single-order file is known by the file's name.
        if (xbUpperCase(r.tag) != xbUpperCase(BareFileName(path)))
            throw UsageError{
                "an " + xbLowerCase(format) +
                " file holds one tag, named after the file: " + xbUpperCase(BareFileName(path))};
        if (format == ".NDX" && (!r.forExpr.empty() || r.descending))
            throw UsageError{"an .ndx file has no FOR expression and no descending order"};
        if (!r.replace && xbFileExists(path))
            throw std::runtime_error("tag " + r.tag + " already exists in " + path +
                                     " (--replace replaces it)");
        buildSingleOrderFile(*table, r, path, format, r.replace);
        return;
    }
    // Every open handle keeps its list of the file's tags: nobody else may have the table open.
    table.reset();
    table = openExclusiveTable(r.table, {});
    if (!xbFileExists(path)) {
        addTagToNewFile(*table, path, format, r);
        return;
    }
    GSobjIndexFile* file = table->OpenIndex(path);
    if (!r.replace && file->TagByName(r.tag) != nullptr)
        throw std::runtime_error("tag " + r.tag + " already exists in " + file->FilePath() +
                                 " (--replace replaces it)");
    addTagByCopy(*table, *file, r);
}

}  // namespace

int cmdIndex(const Args& args) {
    const TagRequest r = parseIndexArgs(args);
    auto table = openIndexedTable(r.table, false, {});
    const std::string path =
        xbExpandFileName(r.indexFile.empty() ? defaultIndexFile(*table, r.tag) : r.indexFile);
    // Built, staged and swapped in the folders that were opened, also once they are moved.
    const auto tableFolder = keepFolder(table->Folder());
    const auto indexFolder = keepFolder(XbDataFolder::Of(path));
    const std::string tableFile = table->FileName();
    // A failure names the user's file, never the build's staged one.
    xbUnderUserNames({{XbStagedBuild::PathFor(path), path}}, [&] { addTag(table, r, path); });
    refuseWhenMoved(*indexFolder, path, "built");
    refuseWhenMoved(*tableFolder, tableFile, "indexed");
    return 0;
}

int cmdReindex(const Args& args) {
    std::vector<std::string> positional;
    const std::vector<std::string> indexFiles = takeIndexFiles(args, positional);
    if (positional.size() != 1) throw UsageError{"a table is needed"};
    // The new index files replace the old ones whole: no one else may have the table open.
    auto table = openExclusiveTable(positional[0], indexFiles);
    if (table->Indexes().empty())
        throw EXbError(XbMsg::FileNotFound, {table->ProductionIndexName()});
    // Rebuilt, staged and swapped in the folders that were opened, also once they are moved.
    const auto tableFolder = keepFolder(table->Folder());
    const std::string tableFile = table->FileName();
    std::vector<std::pair<std::shared_ptr<XbDataFolder>, std::string>> built;
    for (const GSobjIndexFile* index : table->Indexes())
        built.emplace_back(keepFolder(XbDataFolder::Of(index->FilePath())), index->FilePath());
    table->Reindex();
    table->CloseIndexes();
    for (const auto& [folder, file] : built) refuseWhenMoved(*folder, file, "rebuilt");
    refuseWhenMoved(*tableFolder, tableFile, "reindexed");
    return 0;
}

}  // namespace xbtool
