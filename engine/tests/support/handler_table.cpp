/*
 * Builds and reads the FoxPro table the handler tests use. The builder writes the empty table, an
 * exclusive handler fills it with the rows and marks the listed deletions, and tests later reopen
 * it through OpenHandler and list its records with WalkRecords.
 */
#include "support/handler_table.h"

#include <filesystem>

#include "xb_dbf_build.h"
#include "xb_dbsy.h"

std::string MakeHandlerTable(const std::string& folder, const std::string& name,
                             const std::vector<HandlerRow>& rows, const std::vector<int>& deleted) {
    const std::string path = (std::filesystem::path(folder) / name).string();
    GSO_DBFoxBuild build(path);
    build.AddFieldDesc("ID", 'N', 6, 0);
    build.AddFieldDesc("NAME", 'C', 10, 0);
    build.AddFieldDesc("QTY", 'N', 5, 0);
    build.AddFieldDesc("NOTES", 'M', 10, 0);
    build.WriteNewTable();
    // Opened not shared but with write access, so appends and deletion marks go straight to the
    // new file.
    GSO_dBHandler t(path, false, true);
    for (size_t i = 0; i < rows.size(); ++i) {
        t.BlankRecord();
        t.PutNumber("ID", rows[i].id);
        t.PutText("NAME", rows[i].name);
        t.PutNumber("QTY", rows[i].qty);
        // Only rows 0, 3, 6 and so on get a memo, which are records 1, 4, 7 and so on.
        if (i % 3 == 0) t.PutText("NOTES", "memo of " + rows[i].name);
        t.AppendRecord();
    }
    // Deletions are marked after every append, so `deleted` holds 1-based record numbers of the
    // finished table.
    for (int n : deleted) {
        t.GotoRecord(n);
        t.MarkDeleted();
    }
    return path;
}

std::vector<HandlerRow> NumberedRows(int n) {
    std::vector<HandlerRow> rows;
    for (int i = 1; i <= n; ++i) rows.push_back({i, "N" + std::to_string(i), i * 10});
    return rows;
}

std::unique_ptr<GSO_dBHandler> OpenHandler(const std::string& path, bool shared) {
    auto t = std::make_unique<GSO_dBHandler>(path, shared, true);
    return t;
}

std::vector<int> WalkRecords(GSO_dBHandler& table, bool backward) {
    std::vector<int> seen;
    // GotoRecord takes the negative numbers as moves: -3 starts the forward walk and -4 the
    // backward one, and -1 and -2 then step in each direction until EOF or BOF.
    table.GotoRecord(backward ? -4 : -3);
    while (!table.IsEOF() && !table.IsBOF()) {
        seen.push_back(table.RecordNumber());
        table.GotoRecord(backward ? -2 : -1);
    }
    return seen;
}
