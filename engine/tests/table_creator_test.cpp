#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_create_table.h"
#include "xb_error.h"
#include "xb_field.h"

namespace table_creator_test {

namespace {

std::string ParseError(const std::vector<std::string>& lines) {
    try {
        xbParseFieldLines(lines);
    } catch (const EXbError& e) {
        return e.what();
    }
    return "";
}

TEST(TableCreator, FieldLinesGiveExactlyTheirFields) {
    const std::vector<TxbFieldLine> fields = xbParseFieldLines(kSheetLines);
    ASSERT_EQ(fields.size(), kSheetLines.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const TxbFieldLine& f = fields[i];
        EXPECT_EQ(f.name + ";" + f.type + ";" + std::to_string(f.width) + ";" +
                      std::to_string(f.decimals),
                  kSheetLines[i]);
    }
    // Trailing blanks and semicolons go; decimals are read from their first three characters.
    const std::vector<TxbFieldLine> loose = xbParseFieldLines({"Towing;n;8;2;;  ", "X;N;9;0012"});
    EXPECT_EQ(loose[0].name, "Towing");
    EXPECT_EQ(loose[0].type, 'n');
    EXPECT_EQ(loose[0].decimals, 2);
    EXPECT_EQ(loose[1].decimals, 1);
}

TEST(TableCreator, BadFieldListsAreRefusedWhole) {
    const std::vector<std::vector<std::string>> bad = {
        {},                      // no fields at all
        {"LIC;C;7"},             // no decimals part
        {"LIC;C;7;"},            // ... also when the line ends in ";"
        {"LIC;C;7;0", "   ;;"},  // empty after trimming
        {"LIC"},                 // no ";"
        {";C;7;0"},              // no name
        {"LIC;CC;7;0"},          // two type letters
        {"LIC;;7;0"},            // no type letter
        {"LIC;C;seven;0"},       // width not a number
        {"LIC;C; 7;0"},          // ... nor with a blank
        {"LIC;C;7;x"},           // decimals not a number
        {"LIC;N;-4;0"},          // a width no descriptor holds
        {"LIC;N;300;0"},
        {"LIC;C;7;0", "lic;N;3;0"},                         // names differing only in case
        {"CUSTOMERNUMBER;C;7;0", "customernumber2;C;3;0"},  // equal once cut to 10
    };
    for (const auto& lines : bad) {
        SCOPED_TRACE(lines.empty() ? std::string("(empty)") : lines.back());
        EXPECT_EQ(ParseError(lines), "Field list is invalid");
    }
    EXPECT_EQ(ParseError({"LIC;C;7;0"}), "");
    EXPECT_EQ(ParseError({"WIDE;C;300;0"}), "");
}

TEST(TableCreator, WritersByTableType) {
    const std::string dir = MakeTempFolder("creator");
    struct Case {
        TxbDBFTypes type;
        uint8_t version;  // with a memo field
        const char* memo;
    } cases[] = {{TxbDBFTypes::Clipper, 0x83, "A.DBT"},
                 {TxbDBFTypes::DBaseIII, 0x83, "A.DBT"},
                 {TxbDBFTypes::DBaseIV, 0x8B, "A.DBT"},
                 {TxbDBFTypes::FoxPro2, 0xF5, "A.FPT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const std::string sub = MakeTempFolder("creator");
        const std::string file =
            xbWriteNewTable(sub + "/a", c.type, xbParseFieldLines({"NO;N;6;0", "NOTES;M;10;0"}));
        EXPECT_EQ(file, sub + "/a.DBF");
        EXPECT_EQ(static_cast<uint8_t>(ReadBytes(file)[0]), c.version);
        EXPECT_NO_THROW(ReadBytes(sub + "/a" + std::string(c.memo).substr(1)));
    }
    // An existing table is replaced, and the new one reads back with the lines' fields.
    const std::string path = dir + "/esheets.DBF";
    WriteBytes(path, "old contents");
    xbWriteNewTable(path, TxbDBFTypes::FoxPro2, xbParseFieldLines(kSheetLines));
    GSO_dBaseFld table(path, true, false);
    EXPECT_EQ(table.RecordCount(), 0);
    ASSERT_EQ(table.FieldCount(), 18);
    for (int i = 1; i <= 18; ++i) {
        const std::string line = table.FieldNameAt(i) + ";" + table.FieldTypeAt(i) + ";" +
                                 std::to_string(table.FieldWidthAt(i)) + ";" +
                                 std::to_string(table.FieldDecimalsAt(i));
        EXPECT_EQ(line, kSheetLines[i - 1]);
    }
    EXPECT_EQ(ReadBytes(path)[0], 0x03);  // no memo field
}

}  // namespace

}  // namespace table_creator_test
