// Tables and memos that xbtool writes read back identically through independent readers
// (python3-dbf and the Perl module's dbf_dump), and their tables read back through xbtool.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/run_tool.h"

namespace xbtool_interop_test {

namespace {

// Both scripts run through this interpreter with -c, so the arguments after the script text arrive
// as sys.argv[1] onward.
const char* const kPython = "/usr/bin/python3";

// Prints every record as recno|deleted|ID|NAME|AMT|DT|OK|hex of the memo.
const char* const kReadScript = R"(
import sys, dbf
t = dbf.Table(sys.argv[1])
t.open()
for i, r in enumerate(t):
    notes = r.notes or ''
    dt = r.dt.strftime('%Y%m%d') if r.dt else ''
    print('%d|%d|%d|%s|%.2f|%s|%s|%s' % (i + 1, dbf.is_deleted(r), r.id, r.name.rstrip(),
          r.amt, dt, 'T' if r.ok else 'F', notes.encode('latin-1').hex()))
)";

// One record as appended, kept as the exact text the expected outputs are built from. The
// six-value initialisers used below leave deleted at false.
struct Row {
    int id;
    std::string name;
    std::string amt;  // as given and as python prints it: two decimals
    std::string dt;   // yyyymmdd
    bool ok;
    std::string memo;
    bool deleted = false;
};

// Lower-case hex, two digits per byte, matches bytes.hex() in the read script, so memos holding
// zero bytes still compare as plain text. Iterating as unsigned char keeps bytes above 0x7f at two
// digits.
std::string hex(const std::string& bytes) {
    std::string out;
    char h[3];
    for (unsigned char c : bytes) {
        std::snprintf(h, sizeof h, "%02x", c);
        out += h;
    }
    return out;
}

// Letters from `first` on, round the alphabet of its case.
std::string pattern(size_t n, char first) {
    // `first` is taken to be a letter, and the sequence wraps at z. For example, pattern(5, 'y')
    // gives "yzabc": offset 24 gives y, 25 gives z, then 26 % 26 = 0 gives a.
    const char base = first >= 'a' ? 'a' : 'A';
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(base + (first - base + i) % 26);
    return s;
}

// The memo goes in as @file rather than inline, so binary bytes and zero bytes reach the tool
// unchanged.
std::vector<std::string> fieldArgs(const Row& r, const std::string& memoFile) {
    return {"ID=" + std::to_string(r.id),
            "NAME=" + r.name,
            "AMT=" + r.amt,
            "DT=" + r.dt,
            std::string("OK=") + (r.ok ? "T" : "F"),
            "NOTES=@" + memoFile};
}

// A failed ASSERT_EQ here returns only from this helper, not from the test. An empty expectOut
// skips the output check.
void run(const std::vector<std::string>& args, const std::string& expectOut = "") {
    const ToolRun r = RunXbtool(args);
    ASSERT_EQ(r.status, 0) << r.err;
    if (!expectOut.empty()) {
        EXPECT_EQ(r.out, expectOut);
    }
}

class XbtoolInterop : public ::testing::TestWithParam<const char*> {};

TEST_P(XbtoolInterop, WrittenTablesAndMemosReadBackThroughIndependentReaders) {
    const std::string kind = GetParam();
    // Picks the memo lengths and decides whether the extra binary row 7 is added.
    const bool fox = kind == "foxpro";
    const std::string dir = ToolTempFolder("interop-" + kind);
    const std::string table = dir + "/T.DBF";
    run({"create", table, "--type", kind, "ID;N;6;0", "NAME;C;20;0", "AMT;N;10;2", "DT;D;8;0",
         "OK;L;1;0", "NOTES;M;10;0"});

    // Memo lengths at the block edges of each format; FoxPro also keeps binary bytes.
    std::vector<Row> rows;
    const std::vector<size_t> lengths = fox ? std::vector<size_t>{56, 57, 120, 121, 3000}
                                            : std::vector<size_t>{510, 511, 512, 1024, 3000};
    // For i = 0 this gives id 1, "Name 0", AMT "0.50", DT "20240221" and OK true. i % 9 + 1 keeps
    // the last date digit in 1..9.
    for (size_t i = 0; i < lengths.size(); ++i)
        rows.push_back({static_cast<int>(i + 1), "Name " + std::to_string(i),
                        std::to_string(i) + ".50", "2024022" + std::to_string(i % 9 + 1),
                        i % 2 == 0, pattern(lengths[i], 'a')});
    // An empty name and an empty memo. The read script strips the padding from the name, so it
    // prints as empty.
    rows.push_back({6, "", "-7.25", "19991231", false, ""});
    if (fox)
        rows.push_back(
            {7, "Binary", "0.00", "20000101", true, std::string("a\0b\x1A\x1A\r\nz", 8)});
    // Every row reuses the same memo file, overwritten each time. append prints the new record
    // number, which equals the id because rows go in order starting at 1.
    for (const Row& r : rows) {
        const std::string memo = dir + "/memo.bin";
        WriteFileBytes(memo, r.memo);
        std::vector<std::string> args{"append", table};
        for (const std::string& a : fieldArgs(r, memo)) args.push_back(a);
        run(args, std::to_string(r.id) + "\n");
    }
    // Rewrites: one in place (shorter), one moved (longer), one deletion.
    rows[1].memo = pattern(lengths[1] - 1, 'A');
    // Three times the original length, so this memo is the "longer" rewrite that has to move.
    rows[2].memo = pattern(lengths[2] * 3, 'k');
    // Record 4 stays in the table flagged as deleted, so the Python reader still lists it with
    // flag 1.
    rows[3].deleted = true;
    // These are vector indexes, and the record numbers passed to set are i + 1.
    for (int i : {1, 2}) {
        const std::string memo = dir + "/memo.bin";
        WriteFileBytes(memo, rows[static_cast<size_t>(i)].memo);
        run({"set", table, std::to_string(i + 1), "NOTES=@" + memo});
    }
    run({"delete", table, "4"});

    std::string expected;
    // One line per physical record in file order, so i + 1 is the record number that Python's
    // enumerate prints.
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        expected += std::to_string(i + 1) + "|" + (r.deleted ? "1" : "0") + "|" +
                    std::to_string(r.id) + "|" + r.name + "|" + r.amt + "|" + r.dt + "|" +
                    (r.ok ? "T" : "F") + "|" + hex(r.memo) + "\n";
    }
    const ToolRun py = RunProgram(kPython, {"-c", kReadScript, table});
    ASSERT_EQ(py.status, 0) << py.err;
    EXPECT_EQ(py.out, expected);

    // The Perl reader shows the records that are not deleted.
    std::string perlExpected;
    // Leaves out deleted rows and any memo holding a zero byte. The binary row 7 is the only memo
    // with one.
    for (const Row& r : rows)
        if (!r.deleted && r.memo.find('\0') == std::string::npos)
            perlExpected += std::to_string(r.id) + "|" + r.name + "|" + r.memo + "<EOR>\n";
    const ToolRun perl = RunProgram(
        "/usr/bin/dbf_dump", {"--fs", "|", "--rs", "<EOR>\n", "--fields", "ID,NAME,NOTES", table});
    ASSERT_EQ(perl.status, 0) << perl.err;
    std::string perlOut;
    // Drop the binary record, which the Perl reader prints with its zero bytes.
    size_t start = 0;
    // Splits on the 6-character "<EOR>\n" and keeps each record with its separator, dropping the
    // one that starts with "7|".
    for (size_t end; (end = perl.out.find("<EOR>\n", start)) != std::string::npos;
         start = end + 6) {
        const std::string rec = perl.out.substr(start, end + 6 - start);
        if (rec.rfind("7|", 0) != 0) perlOut += rec;
    }
    EXPECT_EQ(perlOut, perlExpected);
}

// Tables that python3-dbf writes, with memos at block edges, dump through xbtool.
const char* const kWriteScript = R"(
import sys, dbf
t = dbf.Table(sys.argv[1], 'ID N(6,0); NAME C(12); AMT N(8,2); DT D; OK L; NOTES M',
              dbf_type=sys.argv[2])
t.open(dbf.READ_WRITE)
t.append((1, 'Abc', 12.5, dbf.Date(2024, 2, 29), True, 'x' * 504))
t.append((2, '', -0.25, None, False, ''))
t.append((3, 'Long', 0, dbf.Date(1999, 12, 31), True, 'Line1\r\nLine2\t' + 'y' * 2000))
dbf.delete(t[1])
t.close()
)";

// The script deletes t[1], its second record, so the dump marks R 2 with '*'. NAME is padded to
// its 12 columns. The NOTES length is 13 ("Line1\r\nLine2\t") plus 2000 = 2013.
TEST_P(XbtoolInterop, TablesOfAnIndependentWriterDumpThroughXbtool) {
    const std::string kind = GetParam();
    const std::string dir = ToolTempFolder("peer-" + kind);
    const std::string table = dir + "/P.DBF";
    const ToolRun py =
        RunProgram(kPython, {"-c", kWriteScript, table, kind == "foxpro" ? "fp" : "db3"});
    ASSERT_EQ(py.status, 0) << py.err;
    const ToolRun dump = RunXbtool({"dump", table});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out,
              "R 1 - ID=1 NAME=\"Abc         \" AMT=12.50 DT=02/29/2024 OK=T NOTES=504:\"" +
                  std::string(504, 'x') + "\"\n" +
                  "R 2 * ID=2 NAME=\"            \" AMT=-0.25 DT=<empty-date> OK=F NOTES=0:\"\"\n" +
                  "R 3 - ID=3 NAME=\"Long        \" AMT=0.00 DT=12/31/1999 OK=T "
                  "NOTES=2013:\"Line1\\r\\nLine2\\t" +
                  std::string(2000, 'y') + "\"\n");
}

// Each TEST_P runs once per kind, and the first test tests GetParam() against "foxpro".
INSTANTIATE_TEST_SUITE_P(Kinds, XbtoolInterop, ::testing::Values("foxpro", "dbase3"));

}  // namespace

}  // namespace xbtool_interop_test
