/*
 * Runs xbtool eval on a copy of the fox5 table and compares what it prints. The first test expects
 * one "E recno value" line per record, each type in its own form: strings quoted with blanks kept
 * and CR LF written as \r\n, dates as MM/DD/YYYY or <empty-date>, logicals as T or F. The second
 * expects a bad expression to fail with its message on stderr.
 */
#include <gtest/gtest.h>

#include "support/run_tool.h"

namespace xbtool_eval_test {

namespace {

TEST(XbtoolEval, PrintsOneValuePerRecordInTheDumpForm) {
    const std::string dir = ToolTempFolder("eval");
    const std::string table = CopySharedFixture("fox5.dbf", dir);
    CopySharedFixture("fox5.fpt", dir);
    struct Case {
        const char* expression;
        const char* out;
    };
    // NAME values keep their trailing blanks to 20 characters; AMOUNT * 2 gives -15 for record 2,
    // printed without a decimal part.
    const Case cases[] = {
        {"UPPER(NAME)",
         "E 1 \"SMITH               \"\nE 2 \"ADAMS               \"\n"
         "E 3 \"ZIMMER              \"\nE 4 \"BROWN               \"\n"
         "E 5 \"SMITH               \"\n"},
        {"DT",
         "E 1 01/15/2024\nE 2 12/31/1999\nE 3 <empty-date>\nE 4 02/29/2000\nE 5 01/01/1970\n"},
        {"QTY > 50 .AND. !DELETED()", "E 1 F\nE 2 F\nE 3 F\nE 4 T\nE 5 T\n"},
        {"AMOUNT * 2", "E 1 246.9\nE 2 -15\nE 3 0\nE 4 2000000\nE 5 -0.02\n"},
        {"RIGHT(NOTES, 7)",
         "E 1 \"lo memo\"\nE 2 \"\"\nE 3 \"89\\r\\nend\"\nE 4 \"xxxxxxx\"\nE 5 \"\\r\\nLine2\"\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunXbtool({"eval", table, c.expression});
        EXPECT_EQ(run.status, 0) << c.expression << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.expression;
    }
}

TEST(XbtoolEval, AnExpressionThatFailsEndsWithItsMessage) {
    const std::string dir = ToolTempFolder("evalbad");
    const std::string table = CopySharedFixture("fox5.dbf", dir);
    CopySharedFixture("fox5.fpt", dir);
    const struct {
        const char* expression;
        const char* message;
    } cases[] = {
        {"QTY >", "Syntax Error in expression \"QTY >\""},
        {"LEFT(NAME", "Missing closing parentheses"},
        {"NOSUCH = 1", "There is no function for NOSUCH"},
        {"QTY + NAME", "The two sides of an operation do not match"},
    };
    // An empty stdout means the failure comes before any record line is printed.
    for (const auto& c : cases) {
        const ToolRun run = RunXbtool({"eval", table, c.expression});
        EXPECT_NE(run.status, 0) << c.expression;
        EXPECT_EQ(run.out, "") << c.expression;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Giving no expression is its own failure, exit status 2.
    EXPECT_EQ(RunXbtool({"eval", table}).status, 2);
}

}  // namespace

}  // namespace xbtool_eval_test
