#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The reference dumps (*.dump.txt) of the shared xBase fixtures: every order with its
// attributes and its keys in walk order.
struct DumpKey {
    int32_t recno = 0;
    std::string text;  // as printed: quoted text unescaped, a number, yyyymmdd or "<empty-date>"
};

struct DumpOrder {
    std::string tag, bag, key, forExpr;
    bool descending = false, unique = false;
    char keyType = 'C';
    int keySize = 0;
    std::vector<DumpKey> keys;
};

std::vector<DumpOrder> ReadDumpOrders(const std::string& dumpPath);

// Julian day number of a "yyyymmdd" text; 0 for "<empty-date>".
int32_t DumpDateToDay(const std::string& text);

// A fresh private folder for one test; removed by the caller or left in the temp folder.
std::string MakeTempFolder(const std::string& name);
// The file number a journal record keeps for the file at `path` (0 when there is none).
uint64_t FileNumber(const std::string& path);
// Copies a shared fixture into `folder`, writable.
std::string CopyFixture(const std::string& name, const std::string& folder);
// Copies a FoxPro fixture set (`set`.dbf with its .fpt and .cdx) into `folder`; the table's path.
std::string CopyFoxFixture(const std::string& set, const std::string& folder);
