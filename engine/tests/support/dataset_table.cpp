/*
 * Builds and opens tables for dataset tests. It writes a FoxPro table of twelve fixed fields and
 * fills it with numbered rows. It then points datasets at a folder and table: OpenDataSet opens
 * its dataset at once, while IndexedDataSet leaves its dataset closed with one index file and a
 * tag set.
 */
#include "support/dataset_table.h"

#include <filesystem>

#include "xb_dataset.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"

std::string MakeDataSetTable(const std::string& folder, const std::string& name, int rows,
                             std::initializer_list<int> deleted) {
    const std::string path = (std::filesystem::path(folder) / name).string();
    GSO_DBFoxBuild build(path);
    build.AddFieldDesc("ORDER", 'N', 6, 0);
    build.AddFieldDesc("HOLD", 'C', 2, 0);
    build.AddFieldDesc("NAME", 'C', 20, 0);
    build.AddFieldDesc("SMALL", 'N', 4, 0);
    build.AddFieldDesc("MID", 'N', 8, 0);
    build.AddFieldDesc("BIG", 'N', 10, 0);
    build.AddFieldDesc("AMOUNT", 'N', 8, 2);
    build.AddFieldDesc("SALE", 'D', 8, 0);
    build.AddFieldDesc("PAID", 'L', 1, 0);
    build.AddFieldDesc("FACTS", 'M', 10, 0);
    build.AddFieldDesc("FORM", 'G', 10, 0);
    build.AddFieldDesc("COUNTER", 'N', 8, 0);
    build.WriteNewTable();
    GSO_dBHandler t(path, false, true);
    // Each row starts from a blank record, so every field except ORDER and NAME keeps its blank
    // value.
    for (int i = 1; i <= rows; ++i) {
        t.BlankRecord();
        t.PutNumber("ORDER", i);
        t.PutText("NAME", "N" + std::to_string(i));
        t.AppendRecord();
    }
    // Record numbers are 1-based in append order, so deleted = {2} marks the row whose ORDER is 2.
    // Marking happens after all appends.
    for (int n : deleted) {
        t.GotoRecord(n);
        t.MarkDeleted();
    }
    return path;
}

std::unique_ptr<TXbDataSet> OpenDataSet(const std::string& folder, const std::string& table) {
    auto ds = std::make_unique<TXbDataSet>();
    ds->SetDatabaseName(folder);
    ds->SetTableName(table);
    ds->Open();
    return ds;
}

std::unique_ptr<TXbDataSet> IndexedDataSet(const std::string& folder, const std::string& table,
                                           const std::string& indexFile, const std::string& tag) {
    auto ds = std::make_unique<TXbDataSet>();
    ds->SetDatabaseName(folder);
    ds->SetTableName(table);
    ds->SetIndexFiles({indexFile});
    ds->SetIndexName(tag);
    // Unlike OpenDataSet, this does not call Open; the caller opens the dataset after any further
    // settings.
    return ds;
}
