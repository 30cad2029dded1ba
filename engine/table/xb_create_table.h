#pragma once

#include <string>
#include <vector>

// Which writer makes a new table: Clipper and DBaseIII the dBase III writer, DBaseIV the
// dBase IV writer, FoxPro2 the FoxPro 2 writer.
enum class TxbDBFTypes { Clipper, DBaseIII, DBaseIV, FoxPro2 };

// One field of a new table as a field line gives it: "NAME;T;width;decimals".
struct TxbFieldLine {
    std::string name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

// Reads the field lines of a new table. An empty list, a malformed line or a name that
// repeats an earlier one (as the table stores names: capitals, 10 characters) fails with
// "Field list is invalid" (EXbError) before anything is written.
std::vector<TxbFieldLine> xbParseFieldLines(const std::vector<std::string>& lines);

// Writes the new, empty table (and its empty memo file when it has memo fields) with the
// writer of `type`, replacing an existing file. Returns the file name as written.
std::string xbWriteNewTable(const std::string& fileName, TxbDBFTypes type,
                            const std::vector<TxbFieldLine>& fields);
