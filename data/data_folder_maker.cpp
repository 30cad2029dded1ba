#include "data/data_folder_maker.h"

#include <filesystem>
#include <system_error>

#include "data/index_tags.h"
#include "platform/core/exception.h"
#include "xb_cdx.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"
#include "xb_field.h"
#include "xb_filename.h"

namespace fs = std::filesystem;

namespace datadict {
namespace {

std::string pathIn(const std::string& folder, const std::string& file) {
    return (fs::path(folder) / file).string();
}

void appendStartRow(const StartRow& row, const std::string& folder) {
    const TableDef* table = findTable(row.table);
    if (!table) throw Exception("No table " + row.table + " in the dictionary");
    GSO_dBaseFld dbf(pathIn(folder, table->fileName), false, true);
    dbf.BlankRecord();
    for (const ColumnDef& c : table->columns)
        if (c.kind == ColumnKind::Logical) dbf.PutLogical(c.name, false);
    for (const auto& [column, value] : row.values) dbf.PutText(column, value);
    dbf.AppendRecord();
}

}  // namespace

const std::vector<StartRow>& startRows() {
    static const std::vector<StartRow> rows = {
        {"COMPANY.DBF", {{"IDBLOCK", "000000"}, {"SERIAL", "0000000000"}}},
        {"DEFAULTS.DBF", {}},
        {"RATES.DBF", {}},
        // The first order gets number 1001, the order shown to a user who has none yet.
        {"CONTROL.DBF", {{"ORDER", "1000"}}},
    };
    return rows;
}

void CreateTableFile(const TableDef& table, const std::string& folder) {
    GSO_DBFoxBuild writer(pathIn(folder, table.fileName));
    for (const ColumnDef& c : table.columns)
        writer.AddFieldDesc(c.name, c.typeLetter(), c.width, c.decimals);
    writer.WriteNewTable();
}

void CreateIndexFile(const TableDef& table, const std::string& folder) {
    GSO_dBHandler dbf(pathIn(folder, table.fileName), false, true);
    GSobjCDXFile cdx(dbf.IndexLink(), pathIn(folder, table.indexFile), true, true, false, true);
    for (const IndexTagDef& tag : tagsOf(table.tagSet))
        if (!cdx.AddTag(tag.name, tag.key, tag.forExpr, true, false))
            throw Exception("Cannot build the tag " + tag.name + " of " + table.indexFile + " on " +
                            tag.key);
    cdx.Close();
}

void MakeDataFolder(const std::string& folder) {
    fs::path target = fs::absolute(folder).lexically_normal();
    if (!target.has_filename()) target = target.parent_path();
    std::error_code ec;
    if (fs::exists(target) && !fs::is_directory(target))
        throw Exception(folder +
                        " is not a folder; a new data folder needs a missing or empty one");
    if (fs::exists(target) && (!fs::is_empty(target, ec) || ec))
        throw Exception("The folder " + folder +
                        " is not empty; a new data folder needs an empty one");
    fs::create_directories(target.parent_path(), ec);

    // The tables are made beside the target and moved in whole, so a failure never leaves a
    // half-made data folder that a later start would take for a finished one.
    const fs::path work =
        target.parent_path() / ("." + target.filename().string() + ".new-" + UniqueName());
    if (!fs::create_directory(work, ec))
        throw Exception("Cannot make the data folder " + folder + ": " + ec.message());
    try {
        for (const TableDef& table : allTables()) {
            if (table.folder != TableFolder::Data) continue;
            CreateTableFile(table, work.string());
            if (!table.indexFile.empty()) CreateIndexFile(table, work.string());
        }
        for (const StartRow& row : startRows()) appendStartRow(row, work.string());
        // Replaces an empty folder; refused when one with files appeared meanwhile.
        fs::rename(work, target);
    } catch (const fs::filesystem_error& e) {
        fs::remove_all(work, ec);
        throw Exception("Cannot make the data folder " + folder + ": " + e.code().message());
    } catch (...) {
        fs::remove_all(work, ec);
        throw;
    }
}

}  // namespace datadict
