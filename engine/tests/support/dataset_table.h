#pragma once

#include <memory>
#include <string>

class TXbDataSet;

// A FoxPro table for dataset tests: ORDER N(6), HOLD C(2), NAME C(20), SMALL N(4), MID N(8),
// BIG N(10), AMOUNT N(8,2), SALE D, PAID L, FACTS M, FORM G, COUNTER N(8). Row i has ORDER i,
// NAME "N<i>" and COUNTER 0; `deleted` lists the records marked deleted.
std::string MakeDataSetTable(const std::string& folder, const std::string& name, int rows,
                             std::initializer_list<int> deleted = {});

// A dataset on folder/table, opened.
std::unique_ptr<TXbDataSet> OpenDataSet(const std::string& folder, const std::string& table);

// A dataset on folder/table with one index file and `tag` in force, not yet opened.
std::unique_ptr<TXbDataSet> IndexedDataSet(const std::string& folder, const std::string& table,
                                           const std::string& indexFile, const std::string& tag);
