/*
 * Builds a small table and a compound index with the engine, then alters their bytes into forms
 * other writers produce, and checks that each still opens and reads the same or is refused with
 * the invalid-header message. smallTable gives the header tests and the deletion-mark test a known
 * three-record table. putLE16 and attributesAt write and read the little-endian words these
 * changes touch. nodePages picks the index pages whose attribute words are altered, and the same
 * pages are checked again after an append rewrites some of them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "support/cdx_walk.h"
#include "support/handler_table.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_cdx.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_field.h"

namespace foreign_files_test {

// Files as other programs write them: header forms, deletion marks and index nodes that this
// engine never writes itself, made here by changing bytes of a table the engine wrote.

namespace {

// NAME C(10), DT D, QTY N(5): header 129 bytes, records of 24 bytes, the 0x0D mark at 128.
constexpr uint32_t kHeader = 129, kRecord = 24;

// Record 1 holds ALPHA, record 2 BRAVO and record 3 CHARLIE, each dated 20240229 with QTY 7, so
// every case checks the same values.
std::string smallTable(const std::string& dir) {
    const std::string path =
        NewTable(dir, "T.DBF", '3', {{"NAME", 'C', 10, 0}, {"DT", 'D', 8, 0}, {"QTY", 'N', 5, 0}});
    GSO_dBaseFld t(path, false, true);
    for (const char* name : {"ALPHA", "BRAVO", "CHARLIE"}) {
        t.BlankRecord();
        t.PutTextAt(1, name);
        t.PutTextAt(2, "20240229");
        t.PutTextAt(3, "7");
        t.AppendRecord();
    }
    return path;
}

// Low byte first: 128 is written as 0x80 at `at`, then 0x00 at `at + 1`; the header length word is
// at byte 8.
void putLE16(std::string& b, size_t at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

TEST(ForeignFiles, TableHeaderFormsOfOtherWriters) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        bool opens;
        const char* firstDate;  // the date of record 1 as text, when it opens
    };
    // Descriptors start at byte 32, each 32 bytes long; byte 16 of a descriptor is its width and
    // byte 17 the one read as a width high byte, so 32+17 belongs to NAME. Record 1 starts at 129
    // with its deletion byte, which puts its date at 129+1+10.
    const Case cases[] = {
        {"a date of zero bytes is an empty date",
         [](std::string& b) { b.replace(kHeader + 1 + 10, 8, std::string(8, '\0')); }, true, ""},
        {"a stray width high byte on a character field", [](std::string& b) { b[32 + 17] = 1; },
         true, "02/29/2024"},
        {"a field list without its mark ends with the header",
         [](std::string& b) {
             // With the mark gone and a header length of 128, the records start one byte earlier
             // and still line up with the three descriptors.
             b.erase(128, 1);
             putLE16(b, 8, 128);
         },
         true, "02/29/2024"},
        {"a high byte with widths that add up neither way",
         [](std::string& b) {
             // A width of 11 gives 1+11+8+5 = 25 and 11+256 gives 281; neither matches the record
             // length of 24.
             b[32 + 16] = 11;
             b[32 + 17] = 1;
         },
         false, nullptr},
        {"no mark and a header that ends inside a descriptor",
         [](std::string& b) {
             // A header length of 130 leaves 98 bytes after the first 32, which is not a whole
             // number of 32-byte descriptors.
             b[128] = ' ';
             putLE16(b, 8, 130);
         },
         false, nullptr},
        {"a field list without its mark, one descriptor short of the records",
         [](std::string& b) {
             // Erasing the QTY descriptor and the mark after it leaves two fields totalling 1+10+8
             // = 19 bytes, against records of 24.
             b.erase(96, 33);
             putLE16(b, 8, 96);
         },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = MakeTempFolder("foreign-header");
        const std::string path = smallTable(dir);
        std::string bytes = ReadBytes(path);
        c.change(bytes);
        WriteBytes(path, bytes);
        // A refused header must raise the engine's message naming the path, not merely fail to
        // open.
        if (!c.opens) {
            try {
                GSO_dBaseFld t(path, true, false);
                ADD_FAILURE() << "opened";
            } catch (const EXbError& e) {
                EXPECT_EQ(std::string(e.what()), "Table Header for " + path + " is invalid");
            }
            continue;
        }
        GSO_dBaseFld t(path, true, false);
        ASSERT_EQ(t.FieldCount(), 3);
        EXPECT_EQ(t.FieldWidthAt(1), 10);
        EXPECT_EQ(t.RecordCount(), 3);
        t.GotoRecord(1);
        EXPECT_EQ(t.GetTextAt(1), "ALPHA");
        EXPECT_EQ(t.GetTextAt(2), c.firstDate);
        // A date of zero bytes reads as date 0 and as empty text; every other opening case keeps a
        // nonzero date.
        EXPECT_EQ(t.GetDateAt(2) == 0, std::string(c.firstDate).empty());
        t.GotoRecord(3);
        EXPECT_EQ(t.GetTextAt(1), "CHARLIE");
        EXPECT_EQ(t.GetTextAt(3), "7");
    }
}

TEST(ForeignFiles, OnlyAStarMarksARecordDeleted) {
    const std::string dir = MakeTempFolder("foreign-mark");
    const std::string path = smallTable(dir);
    // Record 1's deletion byte becomes '*' and record 2's becomes a NUL; record 3 keeps the byte
    // the engine wrote.
    PatchBytes(path, kHeader, "*");
    PatchBytes(path, kHeader + kRecord, std::string(1, '\0'));
    {
        auto t = OpenHandler(path, true);
        const bool expected[] = {true, false, false};
        for (int n = 1; n <= 3; ++n) {
            t->GotoRecord(n);
            EXPECT_EQ(t->RecordMarkedDeleted(), expected[n - 1]) << n;
        }
        // Recalling a record that is not marked leaves its byte as another program wrote it.
        t->GotoRecord(2);
        // Record 2 is not marked, so the recall must not rewrite its byte; the check reads the
        // file directly.
        t->UnmarkDeleted();
        EXPECT_EQ(ReadBytes(path)[kHeader + kRecord], '\0');
    }
    auto t = OpenHandler(path, false);
    // The pack removes only the starred ALPHA, so BRAVO becomes record 1.
    t->Pack();
    ASSERT_EQ(t->RecordCount(), 2);
    t->GotoRecord(1);
    EXPECT_EQ(t->GetTextAt(1), "BRAVO");
}

// Every node page of a compound index file: all pages past the directory's header except
// the tags' headers.
std::vector<uint32_t> nodePages(const std::set<uint32_t>& headers, size_t size) {
    std::vector<uint32_t> pages;
    // The first 1024 bytes hold the file's directory, and each tag header spans two pages, so the
    // caller adds both HeaderOffset and HeaderOffset+512.
    for (uint32_t p = 1024; p + 512 <= size; p += 512)
        if (!headers.count(p)) pages.push_back(p);
    return pages;
}

uint16_t attributesAt(const std::string& bytes, uint32_t page) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[page]) |
                                 static_cast<uint8_t>(bytes[page + 1]) << 8);
}

// Other writers set node attribute bits beyond root and leaf: they are read past, the tags
// walk and seek as before, and a node written again keeps them.
TEST(ForeignFiles, CompoundIndexNodesWithForeignAttributeBits) {
    const std::string dir = MakeTempFolder("foreign-cdx");
    const std::string dbf = MakeHandlerTable(dir, "T.DBF", NumberedRows(400), {});
    const std::string cdx = dir + "/T.CDX";
    std::set<uint32_t> headers;
    std::map<std::string, std::vector<std::pair<int32_t, std::string>>> walks;
    {
        auto t = OpenHandler(dbf, false);
        GSobjCDXFile file(t->IndexLink(), cdx, true, true, false, true);
        ASSERT_TRUE(file.AddTag("NAME", "NAME", "", true, false));
        ASSERT_TRUE(file.AddTag("QTY", "QTY", "", false, false));
        for (const char* tag : {"NAME", "QTY"}) {
            GSobjIndexTag* made = file.TagByName(tag);
            walks[tag] = WalkTag(*made);
            headers.insert(static_cast<uint32_t>(made->HeaderOffset()));
            headers.insert(static_cast<uint32_t>(made->HeaderOffset()) + 512);
        }
        file.Close();
    }
    // The page list is taken from the index as closed, before any bytes change, and the same list
    // is checked after the append.
    const std::vector<uint32_t> pages = nodePages(headers, ReadBytes(cdx).size());
    constexpr uint16_t kForeign = 0x8004;
    std::string bytes = ReadBytes(cdx);
    ASSERT_GT(pages.size(), 6u) << "interior nodes are wanted too";
    // The foreign bits are ORed in, so each page keeps its own root and leaf bits.
    for (uint32_t p : pages) putLE16(bytes, p, attributesAt(bytes, p) | kForeign);
    WriteBytes(cdx, bytes);

    auto t = OpenHandler(dbf);
    t->OpenIndexFile(cdx);
    for (const char* tag : {"NAME", "QTY"}) {
        SCOPED_TRACE(tag);
        t->SelectTag(tag, false);
        // Walks taken after the change must match those recorded right after the tags were built.
        EXPECT_EQ(WalkTag(*t->ActiveTag()), walks[tag]);
        EXPECT_EQ(WalkTag(*t->ActiveTag(), true).size(), walks[tag].size());
    }
    t->SelectTag("NAME", false);
    ASSERT_TRUE(t->Seek("N237"));
    EXPECT_EQ(t->RecordNumber(), 237);

    // An append rewrites a leaf and its parents.
    t->BlankRecord();
    t->PutText("NAME", "N2375");
    t->PutNumber("QTY", 5);
    t->AppendRecord();
    const std::string after = ReadBytes(cdx);
    EXPECT_NE(after, bytes);
    // Pages the append left untouched keep the bits anyway; the check matters for the leaf and
    // parent pages it rewrote.
    for (uint32_t p : pages) EXPECT_EQ(attributesAt(after, p) & kForeign, kForeign) << p;
    ASSERT_TRUE(t->Seek("N2375"));
    EXPECT_EQ(t->RecordNumber(), 401);
    t->SelectTag("QTY", false);
    EXPECT_EQ(WalkTag(*t->ActiveTag()).back().first, 401);
}

}  // namespace

}  // namespace foreign_files_test
