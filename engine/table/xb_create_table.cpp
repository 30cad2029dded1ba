#include "xb_create_table.h"

#include <charconv>
#include <memory>
#include <set>

#include "xb_dbf_build.h"
#include "xb_error.h"
#include "xb_text.h"

namespace {

[[noreturn]] void invalidList() { throw EXbError(XbMsg::FieldListInvalid, {}); }

// A whole number, optionally signed, nothing around it.
bool wholeNumber(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last;
}

TxbFieldLine parseLine(std::string line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
    const size_t nameEnd = line.find(';');
    if (nameEnd == std::string::npos || nameEnd == 0) invalidList();
    TxbFieldLine f;
    f.name = line.substr(0, nameEnd);
    // The type letter is one character directly followed by the next ";".
    if (nameEnd + 2 >= line.size() || line[nameEnd + 2] != ';') invalidList();
    f.type = line[nameEnd + 1];
    const size_t widthStart = nameEnd + 3;
    const size_t widthEnd = line.find(';', widthStart);
    if (widthEnd == std::string::npos) invalidList();
    if (!wholeNumber(line.substr(widthStart, widthEnd - widthStart), f.width)) invalidList();
    if (!wholeNumber(line.substr(widthEnd + 1, 3), f.decimals)) invalidList();
    // Widths the descriptor cannot hold would make a table whose records do not match its
    // header: a C field keeps up to 65535 in two bytes, every other type one byte each.
    const int maxWidth = (f.type == 'C' || f.type == 'c') ? 0xFFFF : 0xFF;
    if (f.width < 0 || f.width > maxWidth || f.decimals < 0 || f.decimals > 0xFF) invalidList();
    return f;
}

}  // namespace

std::vector<TxbFieldLine> xbParseFieldLines(const std::vector<std::string>& lines) {
    if (lines.empty()) invalidList();
    std::vector<TxbFieldLine> fields;
    std::set<std::string> names;
    for (const std::string& line : lines) {
        TxbFieldLine f = parseLine(line);
        // Names are stored in capitals and cut to 10 characters: two names that meet there
        // would give the table two fields of one name.
        if (!names.insert(xbUpperCase(f.name.substr(0, 10))).second) invalidList();
        fields.push_back(std::move(f));
    }
    return fields;
}

std::string xbWriteNewTable(const std::string& fileName, TxbDBFTypes type,
                            const std::vector<TxbFieldLine>& fields) {
    std::unique_ptr<GSO_DBFBuild> writer;
    switch (type) {
        case TxbDBFTypes::DBaseIV:
            writer = std::make_unique<GSO_DB4Build>(fileName);
            break;
        case TxbDBFTypes::FoxPro2:
            writer = std::make_unique<GSO_DBFoxBuild>(fileName);
            break;
        default:
            writer = std::make_unique<GSO_DBFBuild>(fileName);
            break;
    }
    for (const TxbFieldLine& f : fields) writer->AddFieldDesc(f.name, f.type, f.width, f.decimals);
    writer->ReplaceExisting();
    writer->WriteNewTable();
    return writer->FileName();
}
