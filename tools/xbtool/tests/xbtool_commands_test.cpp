/*
 * Runs xbtool as a process against a fresh FoxPro table with fields NAME C8, QTY N5.1 and NOTES
 * M10. The tests check the dump after append, set, delete and recall, the messages and exit
 * statuses for bad input, a record lock held by this process, and the facts shown by header.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_tool.h"
#include "xb_date.h"
#include "xb_field.h"

namespace xbtool_commands_test {

namespace {

class XbtoolCommands : public ::testing::Test {
  protected:
    // Each test gets its own folder, and a failed create stops the test before its body runs.
    void SetUp() override {
        dir_ = ToolTempFolder("commands");
        table_ = dir_ + "/JOB.DBF";
        ASSERT_EQ(RunXbtool({"create", table_, "--type", "foxpro", "NAME;C;8;0", "QTY;N;5;1",
                             "NOTES;M;10;0"})
                      .status,
                  0);
    }
    std::string dump() {
        const ToolRun r = RunXbtool({"dump", table_});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    std::string dir_, table_;
};

TEST_F(XbtoolCommands, AppendSetDeleteAndRecallShowInTheDump) {
    // Field names match regardless of case, and append prints the new record's number.
    ToolRun r = RunXbtool({"append", table_, "NAME=Smith", "qty=2.5", "NOTES=first"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\n");
    WriteFileBytes(dir_ + "/memo.txt", "from\r\na file");
    // A value starting with @ takes the memo from that file: the 12 bytes of from\r\na file show
    // as NOTES=12 in the dump.
    r = RunXbtool({"append", table_, "NAME=Adams", "NOTES=@" + dir_ + "/memo.txt"});
    EXPECT_EQ(r.out, "2\n");
    ASSERT_EQ(RunXbtool({"set", table_, "1", "QTY=7", "NOTES="}).status, 0);
    ASSERT_EQ(RunXbtool({"delete", table_, "2"}).status, 0);
    // Each dump line gives R, the record number, * for deleted or - otherwise, then each field.
    // NAME is padded to 8 and QTY shows one decimal. The cleared memo shows 0:"" and the never-set
    // QTY of record 2 shows 0.0.
    EXPECT_EQ(dump(),
              "R 1 - NAME=\"Smith   \" QTY=7.0 NOTES=0:\"\"\n"
              "R 2 * NAME=\"Adams   \" QTY=0.0 NOTES=12:\"from\\r\\na file\"\n");
    ASSERT_EQ(RunXbtool({"recall", table_, "2"}).status, 0);
    // The character right after "R 2 " is record 2's deleted flag.
    EXPECT_EQ(dump().substr(dump().find("R 2 ") + 4, 1), "-");
}

TEST_F(XbtoolCommands, BadInputEndsWithAMessageAndChangesNothing) {
    ASSERT_EQ(RunXbtool({"append", table_, "NAME=Smith"}).status, 0);
    const std::string before = dump();
    // A memo file and an index file of another table once named so: a new table never takes
    // them over.
    WriteFileBytes(dir_ + "/n.fpt", "memos of another table");
    WriteFileBytes(dir_ + "/n.cdx", "index of another table");
    // In these cases status 2 goes with arguments the tool rejects by their form, and status 1
    // with what fails against the table or its files.
    struct Case {
        std::vector<std::string> args;
        int status;
        // The message is looked for anywhere in stderr. QTY=12345 fails because with one decimal
        // it prints as 12345.0, seven characters in a width of 5. toolongname is 11 characters for
        // a width of 8.
        std::string message;
    } cases[] = {
        {{"set", table_, "5", "NAME=x"}, 1, "Record number 5 is not in table "},
        {{"set", table_, "1", "NOSUCH=x"}, 1, "There is no field name "},
        {{"set", table_, "1", "QTY=12345"}, 1, "numeric value too big in field QTY - 12345.0"},
        {{"set", table_, "1", "NAME=toolongname"}, 1, "Value too long for field NAME"},
        {{"set", table_, "x1", "NAME=x"}, 2, "not a record number: x1"},
        {{"append", table_, "NOTES=@" + dir_ + "/missing"}, 1, "cannot read file"},
        {{"create", table_, "--type", "foxpro", "A;C;5;0"}, 1, "already exists"},
        {{"create", dir_ + "/N.DBF", "--type", "dbase2", "A;C;5;0"}, 2, "unknown table type"},
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "A;C;5;0", "a;N;3;0"},
         2,
         "field named twice"},
        // Names, types, widths and decimals within what the table's descriptors hold.
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "CUSTOMERNUM;C;5;0"},
         2,
         "field name longer than 10 characters"},
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "A-B;C;5;0"},
         2,
         "only letters, digits and _"},
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "A;X;5;0"}, 2, "unknown field type"},
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "A;C;0;0"}, 2, "bad width"},
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "A;C;5;2"}, 2, "bad width"},
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "A;N;21;0"}, 2, "bad width"},
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "A;N;5;4"}, 2, "bad width"},
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "A;D;10;0"}, 2, "bad width"},
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "A;M;10;2"}, 2, "bad width"},
        {{"create", dir_ + "/N.DBF", "--type", "foxpro", "A;C;5;0", "B;M;10;0"},
         1,
         "n.fpt already exists"},
        {{"create", dir_ + "/N.DBF", "--type", "dbase3", "A;C;5;0"}, 1, "n.cdx already exists"},
        {{"dump", dir_ + "/none.dbf"}, 1, "could not be found"},
        {{"frobnicate"}, 2, "unknown subcommand"},
    };
    for (const Case& c : cases) {
        // The trace names the command and its third argument: the record number for set, --type
        // for create, and nothing for frobnicate.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 2 ? c.args[2] : ""));
        const ToolRun r = RunXbtool(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // None of the cases changed the table's records, created N.DBF, or touched the other table's
    // memo and index files.
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/N.DBF"));
    EXPECT_EQ(ReadFileBytes(dir_ + "/n.fpt"), "memos of another table");
    EXPECT_EQ(ReadFileBytes(dir_ + "/n.cdx"), "index of another table");
}

TEST_F(XbtoolCommands, ARecordLockedElsewhereEndsTheCommand) {
    ASSERT_EQ(RunXbtool({"append", table_, "NAME=Smith"}).status, 0);
    const std::string before = dump();
    {
        // This process holds record 1's lock while the tool runs in another process.
        GSO_dBaseFld holder(table_, true, true);
        holder.GotoRecord(1);
        ASSERT_TRUE(holder.LockRecord());
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"set", table_, "1", "NAME=Other"},
              std::vector<std::string>{"delete", table_, "1"}}) {
            const ToolRun r = RunXbtool(args);
            EXPECT_EQ(r.status, 1);
            // Both set and delete fail with exactly the tool's prefix and the lock message on
            // stderr.
            EXPECT_EQ(r.err, "xbtool: Record is locked by another user\n");
        }
        EXPECT_EQ(dump(), before) << "a reader needs no lock";
    }
    // With holder out of scope, the same set succeeds.
    EXPECT_EQ(RunXbtool({"set", table_, "1", "NAME=Other"}).status, 0);
    EXPECT_NE(dump().find("Other"), std::string::npos);
}

TEST_F(XbtoolCommands, HeaderShowsTheTablesFacts) {
    const ToolRun r = RunXbtool({"header", table_});
    ASSERT_EQ(r.status, 0) << r.err;
    // reclen 24 is the delete flag plus widths 8, 5 and 10. headerlen 129 is 32 header bytes, 32
    // per field for the 3 fields and one terminator byte. QTY's offset 9 is the flag plus NAME's
    // 8.
    for (const char* line : {"version 0xf5\n", "reccount 0\n", "headerlen 129\n", "reclen 24\n",
                             "field 2 QTY N 5 1 offset=9\n", "memoblocksize 64\n"})
        EXPECT_NE(r.out.find(line), std::string::npos)
            << line;  // Dates read as everywhere in the tool's output: mm/dd/yyyy (the table was
                      // made today).
    EXPECT_NE(r.out.find("updated " + xbDate().DayToLocal(xbDate().TodayDay()) + "\n"),
              std::string::npos)
        << r.out;
}

}  // namespace

}  // namespace xbtool_commands_test
