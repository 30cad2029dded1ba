#include "data/data_folder_maker.h"

#include <filesystem>
#include <system_error>

#include "engine/xb_dbf_build.h"
#include "engine/xb_field.h"
#include "platform/core/exception.h"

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

void MakeDataFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) throw Exception("Cannot make the data folder " + folder);
    if (!fs::is_empty(folder, ec) || ec)
        throw Exception("The folder " + folder +
                        " is not empty; a new data folder needs an empty one");
    for (const TableDef& table : allTables()) {
        if (table.folder != TableFolder::Data) continue;
        CreateTableFile(table, folder);
        if (!table.indexFile.empty()) CreateIndexFile(table, folder);
    }
    for (const StartRow& row : startRows()) appendStartRow(row, folder);
}

}  // namespace datadict
