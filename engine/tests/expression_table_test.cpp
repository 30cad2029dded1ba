/*
 * Runs the expression engine against real tables on disk. Filters written the way the program
 * writes them are checked by the record numbers they pick, and single values are read back as
 * text. The table's expression link is checked for how it registers field names and refuses
 * unknown aliases. Index key expressions are checked against each tag format's STR width and
 * against keys stored in reference dumps. makeJobTable builds and fills a table, while passing and
 * valueOn move the table before evaluating, so each evaluation reads the current record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/number_format.h"
#include "support/xbase_dump.h"
#include "xb_date.h"
#include "xb_dbf_build.h"
#include "xb_error.h"
#include "xb_expr_handler.h"
#include "xb_expr_index.h"
#include "xb_field.h"

namespace expression_table_test {

// Expressions over real tables through the link that every open table carries.

namespace {

// JOB.DBF with the program's kind of columns, three records; record 2 is deleted.
std::unique_ptr<GSO_dBaseFld> makeJobTable(const std::string& dir) {
    // The builder only describes the columns; WriteNewTable writes the empty file that the object
    // opened next reads and fills.
    GSO_DBFoxBuild build(dir + "/JOB.DBF");
    build.AddFieldDesc("HOLD", 'C', 4, 0);
    build.AddFieldDesc("LIEN", 'D', 8, 0);
    build.AddFieldDesc("SALE", 'D', 8, 0);
    build.AddFieldDesc("REQNO", 'C', 6, 0);
    build.AddFieldDesc("FORM1", 'L', 1, 0);
    build.AddFieldDesc("AMOUNT", 'N', 10, 2);
    build.AddFieldDesc("NOTES", 'M', 10, 0);
    build.AddFieldDesc("TRUE", 'L', 1, 0);  // hidden by the global TRUE
    // CUSTOMERNA fills the ten-character limit of a plain field name, so the test using
    // CUSTOMERNAME can show lookup by the first ten characters.
    build.AddFieldDesc("CUSTOMERNA", 'C', 8, 0);
    build.WriteNewTable();
    auto t = std::make_unique<GSO_dBaseFld>(dir + "/JOB.DBF", true, true);
    struct Row {
        const char *hold, *lien, *sale, *reqno;
        bool form1;
        double amount;
        const char* notes;
    };
    // Record 1 has a blank LIEN and the zero date 18991230 in SALE. Record 2 has a LIEN, no SALE
    // and a negative amount. Record 3 has a 2023 SALE and REQNO "9".
    const Row rows[] = {
        {"SV", "", "18991230", "123", false, 12.5, "first memo"},
        {"CA", "20240115", "", "", true, -3, ""},
        {"LX", "", "20231231", "9", false, 0, ""},
    };
    for (const Row& r : rows) {
        // The buffer is blanked before each row so no value from the previous row carries over;
        // AppendRecord then adds it as the next record number.
        t->BlankRecord();
        t->PutText("HOLD", r.hold);
        t->PutText("LIEN", r.lien);
        t->PutText("SALE", r.sale);
        t->PutText("REQNO", r.reqno);
        t->PutLogical("FORM1", r.form1);
        t->PutNumber("AMOUNT", r.amount);
        t->PutText("NOTES", r.notes);
        t->PutText("CUSTOMERNA", "ACME");
        t->AppendRecord();
    }
    // The deletion comes after all appends, so the flag lands on the second record written.
    t->GotoRecord(2);
    t->MarkDeleted();
    return t;
}

// The record numbers for which a logical expression is true, in physical order.
std::vector<int> passing(GSO_dBaseFld& t, const std::string& filter) {
    // The handler is compiled once, before the walk; each Evaluate reads whatever record the table
    // is on at that moment.
    TxbExpHandler h(t.ExpressionLink(), filter);
    std::vector<int> out;
    // The walk does not skip deleted records, so record 2 is visited and can pass.
    for (t.GotoRecord(xbgo::kFirst); !t.IsEOF(); t.GotoRecord(xbgo::kNext)) {
        EXPECT_EQ(h.Evaluate(), TxbValueType::Boolean) << filter;
        if (h.Value().Logical()) out.push_back(t.RecordNumber());
    }
    return out;
}

std::string valueOn(GSO_dBaseFld& t, int32_t record, const std::string& expression) {
    // The table is positioned before the compile and evaluation, so the text is that record's
    // value.
    t.GotoRecord(record);
    TxbExpHandler h(t.ExpressionLink(), expression);
    h.Evaluate();
    return h.Value().AsText();
}

TEST(ExpressionTable, TheProgramsFiltersSelectTheRightRecords) {
    const std::string dir = MakeTempFolder("exprjob");
    auto t = makeJobTable(dir);
    using V = std::vector<int>;
    // Record 1 passes with a blank LIEN, REQNO "123" and FORM1 false; record 2 fails on its LIEN;
    // record 3 passes with REQNO "9".
    EXPECT_EQ(passing(*t, "(Empty(LIEN)) AND (NOT EMPTY(REQNO)) AND (NOT FORM1)"), (V{1, 3}));
    // Only record 1 passes: its SALE is in 1899 and HOLD starts with S. Record 2 has an empty SALE
    // but HOLD starts with C, and record 3 has a 2023 SALE.
    EXPECT_EQ(passing(*t,
                      "((EMPTY(SALE) OR LEFT(DTOS(SALE),4) = '1899') AND "
                      "(LEFT(HOLD,1) <> 'C') AND (LEFT(HOLD,1) <> 'A'))"),
              (V{1}));
    EXPECT_EQ(passing(*t,
                      "(Empty(LIEN) .or. LEFT(DTOS(LIEN),4) = '1899') .and. "
                      "(Left(HOLD,1) = 'S' .or. Left(HOLD,1) = 'L' .or. Left(HOLD,1) = 'V')"),
              (V{1, 3}));
    EXPECT_EQ(passing(*t, "EMPTY(SALE)"), (V{2}));  // 30 December 1899 is a date, not empty
    EXPECT_EQ(passing(*t, "LIEN = CTOD('01/15/2024')"), (V{2}));
    // The empty date from CTOD('') equals no record's LIEN, not even the blank ones of records 1
    // and 3.
    EXPECT_EQ(passing(*t, "LIEN = CTOD('')"), V{});
    // Record 3 passes because TRIM leaves "LX", whose last letter is X; record 2 passes on its
    // amount of -3.
    EXPECT_EQ(passing(*t, "RIGHT(TRIM(HOLD),1) = 'X' .OR. AMOUNT < 0"), (V{2, 3}));
    EXPECT_EQ(passing(*t, "DELETED()"), (V{2}));
    // RECNO, BOF and EOF read the table's position, so the walk's own position decides the result.
    EXPECT_EQ(passing(*t, "RECNO() > 1 .AND. !BOF() .AND. !EOF()"), (V{2, 3}));
    // Field names match in any letter case, bare or with the alias joined by -> or a period, and a
    // text literal may use either quote.
    for (const char* same : {"HOLD = 'SV'", "hold = 'SV'", "JOB->HOLD = 'SV'", "JOB.HOLD = 'SV'",
                             "job->hold = \"SV\""})
        EXPECT_EQ(passing(*t, same), (V{1})) << same;
    EXPECT_EQ(passing(*t, "TRUE"), (V{1, 2, 3}));  // the field TRUE (blank: false) is hidden
    // A plain name longer than ten characters is matched by its first ten, so CUSTOMERNAME finds
    // CUSTOMERNA.
    EXPECT_EQ(passing(*t, "CUSTOMERNAME = 'ACME'"), (V{1, 2, 3}));
    EXPECT_EQ(passing(*t, "JOB->CUSTOMERNA = 'ACME'"), (V{1, 2, 3}));  // qualified: looked up whole

    // A blank date gives eight spaces from DTOS, while record 1's SALE comes back in its stored
    // form.
    EXPECT_EQ(valueOn(*t, 1, "DTOS(LIEN) + '|' + DTOS(SALE)"), "        |18991230");
    EXPECT_EQ(valueOn(*t, 2, "LEN(REQNO) + LEN(HOLD)"), "10");  // full widths, blank or not
    EXPECT_EQ(valueOn(*t, 1, "NOTES"), "first memo");
    EXPECT_EQ(valueOn(*t, 2, "'[' + NOTES + ']'"), "[]");
    // STR with width 8 and one decimal right-aligns 12.5 in eight characters.
    EXPECT_EQ(valueOn(*t, 1, "STR(AMOUNT, 8, 1)"), "    12.5");
    // TYPE gives one letter per field kind, whatever the letter case of the name: D for the date,
    // M for the memo and L for the logical.
    EXPECT_EQ(valueOn(*t, 1, "TYPE('LIEN') + TYPE('notes') + TYPE('Form1')"), "DML");
    // LIEN is the second field, giving 2 * 10. An unknown name gives 0 here, whereas TYPE below
    // throws for it.
    EXPECT_EQ(valueOn(*t, 1, "FIELDNO('lien') * 10 + FIELDNO('NOSUCH')"), "20");
    EXPECT_THROW(
        {
            try {
                valueOn(*t, 1, "TYPE('NOSUCH')");
            } catch (const EXbError& e) {
                EXPECT_NE(std::string(e.what()).find("There is no field name"), std::string::npos);
                EXPECT_NE(std::string(e.what()).find("NOSUCH"), std::string::npos);
                throw;
            }
        },
        EXbError);
}

TEST(ExpressionTable, LinkRegistersEachFieldTwiceAndRefusesStrangers) {
    const std::string dir = MakeTempFolder("exprlink");
    auto t = makeJobTable(dir);
    TxbExpUserLink* link = t->ExpressionLink();
    ASSERT_NE(link, nullptr);
    // The bare name and the alias-qualified, lower-case name return the same variable object.
    TxbUserDefFieldVar* hold = link->FindVariable("HOLD");
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(link->FindVariable("job.hold"), hold);
    // The count matches the two names, bare and qualified, under which the link holds this one
    // variable.
    EXPECT_EQ(hold->RefCount(), 2);
    EXPECT_EQ(hold->Width(), 4);
    // Field numbers start at 1 here: field 1 is HOLD.
    EXPECT_EQ(t->Field(1)->FieldVar()->VarNames(), "HOLD");

    TxbExpHandler h(link, "(Empty(LIEN)) AND (NOT EMPTY(REQNO)) AND (NOT FORM1)");
    // Names of kind 17 are the field names the compiled tree refers to, listed in order of
    // appearance, each followed by a semicolon.
    EXPECT_EQ(h.NamesOfKind(17), "LIEN;REQNO;FORM1;");
    try {
        // Only the table's own alias is known, so another alias fails at compile time, inside the
        // constructor.
        TxbExpHandler other(link, "OTHER->HOLD = 'SV'");
        FAIL() << "a foreign alias compiled";
    } catch (const EXbExpression& e) {
        EXPECT_STREQ(e.what(), "Alias OTHER is unknown");
    }

    // A stored date that is no date stops the evaluation with the field layer's message.
    t->GotoRecord(3);
    // Field 2 is LIEN; record 3 now holds text there that is no valid date.
    t->PutRawAt(2, "2024XX15");
    // The compile succeeds; the bad value only shows up when the record is read at evaluation.
    TxbExpHandler lien(link, "EMPTY(LIEN)");
    try {
        lien.Evaluate();
        FAIL() << "a bad date evaluated";
    } catch (const EXbError& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid date in field"), std::string::npos);
    }
}

// An index tag's expressions take its format's STR width and give typed keys; a value without
// a key form gives none.
TEST(ExpressionTable, IndexExpressionsFollowTheTagsFormat) {
    const std::string dir = MakeTempFolder("exprindex");
    // The fixture table and its memo file are copied so the test opens its own copy.
    CopyFixture("fox5.dbf", dir);
    CopyFixture("fox5.fpt", dir);
    GSO_dBaseFld t(dir + "/fox5.dbf", true, false);
    t.GotoRecord(4);
    // One key variant is reused, and each Evaluate overwrites it.
    TxbVariant key;
    const struct {
        const char* text;
        int strWidth;
        TxbVariant::Type type;
        const char* key;
    } cases[] = {
        {"STR(QTY)", 10, TxbVariant::Character, "        60"},  // CDX, MDX
        {"STR(QTY)", -1, TxbVariant::Character, "   60"},       // NTX: the field's width
        {"STR(QTY)", 1, TxbVariant::Character, "*"},            // NDX
        {"DT", 10, TxbVariant::Date, "02/29/2000"},
        {"AMOUNT", 10, TxbVariant::Numeric, "1000000"},
        {"QTY>50", 10, TxbVariant::Logical, "T"},
    };
    for (const auto& c : cases) {
        // Each case compiles with its tag format's STR width. A negative width means the field's
        // own width, and a width too narrow for the number fills it with stars.
        auto e = xbCompileIndexExpression(t.ExpressionLink(), c.text, c.strWidth);
        EXPECT_TRUE(e->Evaluate(key)) << c.text;
        EXPECT_EQ(key.ValueType(), c.type) << c.text;
        EXPECT_EQ(key.AsText(), c.key) << c.text;
    }
    // "()" compiles but yields no value, so Evaluate returns false and gives no key.
    EXPECT_FALSE(xbCompileIndexExpression(t.ExpressionLink(), "()", 10)->Evaluate(key));
    // The unbalanced parenthesis fails at compile time, before any evaluation.
    EXPECT_THROW(xbCompileIndexExpression(t.ExpressionLink(), "UPPER(NAME", 10), EXbExpression);
}

// The keys that an independent implementation stored for the reference tables are exactly
// what our expressions give on their records (every tag but the unique one, FOR included).
TEST(ExpressionTable, KeyExpressionsGiveTheReferenceKeys) {
    const std::string dir = MakeTempFolder("exprkeys");
    for (const char* name : {"fox1000", "clip1000"}) {
        SCOPED_TRACE(name);
        // The dump is read from the fixture folder, while the table is opened from the temporary
        // copy.
        const std::string base = std::string(CLAIMDESK_XBASE_FIXTURES) + "/" + name;
        CopyFixture(std::string(name) + ".dbf", dir);
        // clip1000 keeps its memos in a .dbt file and fox1000 in a .fpt file.
        CopyFixture(std::string(name) + (std::string(name) == "clip1000" ? ".dbt" : ".fpt"), dir);
        GSO_dBaseFld t(dir + "/" + name + ".dbf", true, false);
        std::ifstream dump(base + ".dump.txt");
        std::string line, key, forExpr;
        bool unique = false;
        std::vector<std::string> expected;
        int orders = 0;
        // Checks one order. It is skipped when no key line was read or the order is unique.
        // Otherwise every record is walked, records the FOR expression rejects are skipped, and
        // each key is formatted as the dump writes it. Both lists are compared after sorting.
        auto check = [&] {
            if (key.empty() || unique) return;
            ++orders;
            // An empty FOR text gives a handler without a tree, which the loop treats as every
            // record passing.
            TxbExpHandler k(t.ExpressionLink(), key), f(t.ExpressionLink(), forExpr);
            std::vector<std::string> actual;
            for (t.GotoRecord(xbgo::kFirst); !t.IsEOF(); t.GotoRecord(xbgo::kNext)) {
                // The comma operator runs the evaluation first, then tests its logical value.
                if (f.HasTree() && (f.Evaluate(), !f.Value().Logical())) continue;
                std::string v;
                switch (k.Evaluate()) {
                    case TxbValueType::Text:
                        // Text keys are quoted, numbers go through FloatToStr, and a date with a
                        // day number of zero or less counts as empty; other dates are shown in
                        // stored form.
                        v = "\"" + k.Value().Text() + "\"";
                        break;
                    case TxbValueType::Number:
                        v = numbers::FloatToStr(k.Value().Number());
                        break;
                    case TxbValueType::Date:
                        v = k.Value().Number() <= 0
                                ? "<empty-date>"
                                : xbDate().DayToStored(static_cast<int32_t>(k.Value().Number()));
                        break;
                    default:
                        v = "?";
                }
                actual.push_back(std::to_string(t.RecordNumber()) + " " + v);
            }
            // Sorting both sides makes the comparison ignore the order in which the dump lists the
            // records.
            std::sort(actual.begin(), actual.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(actual, expected) << key << " FOR " << forExpr;
        };
        while (std::getline(dump, line)) {
            // A section header closes the previous order before the reset; at the first header
            // nothing is checked, because key is still empty.
            if (line.rfind("[order", 0) == 0 || line.rfind("[summary", 0) == 0) {
                check();
                key.clear();
                forExpr.clear();
                expected.clear();
                unique = false;
            } else if (line.rfind("key ", 0) == 0) {
                key = line.substr(4);
            } else if (line.rfind("for ", 0) == 0) {
                forExpr = line.substr(4);
            } else if (line.rfind("unique ", 0) == 0) {
                unique = line == "unique Y";
            } else if (line.rfind("K ", 0) == 0) {
                // Drops the K and the token after it.
                expected.push_back(line.substr(line.find(' ', 2) + 1));  // "<recno> <key>"
            }
        }
        // The last order is checked here in case the dump ends without another header.
        check();
        // Nine orders are checked in each fixture, with the unique one not counted.
        EXPECT_EQ(orders, 9);
    }
}

}  // namespace

}  // namespace expression_table_test
