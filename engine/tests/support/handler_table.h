#pragma once

#include <memory>
#include <string>
#include <vector>

class GSO_dBHandler;

// A small FoxPro table for handler tests: ID N(6), NAME C(10), QTY N(5), NOTES M. `deleted`
// lists the 1-based records that are marked deleted; every third record gets a memo.
struct HandlerRow {
    int id;
    std::string name;
    int qty;
};
std::string MakeHandlerTable(const std::string& folder, const std::string& name,
                             const std::vector<HandlerRow>& rows, const std::vector<int>& deleted);
// Rows 1..n with ID = n, NAME "N<n>", QTY = n * 10.
std::vector<HandlerRow> NumberedRows(int n);
// Opens a handler, shared unless `shared` is false, with write access.
std::unique_ptr<GSO_dBHandler> OpenHandler(const std::string& path, bool shared = true);
// The record numbers of a walk from first to EOF (or last to BOF when backward).
std::vector<int> WalkRecords(GSO_dBHandler& table, bool backward = false);
