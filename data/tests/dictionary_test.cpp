/*
 * Checks the built-in table dictionary, its index tag sets and the dataset settings against
 * expected layouts and consistency rules. findTable returns a TableDef by file name, and the tests
 * expect it to accept names in any letter case. A TableDef carries its columns, index and memo
 * file names, and a tag set that tagsOf and findTag resolve into tags. fieldsOf pulls field names
 * out of tag key and FOR expressions, so each tag can be checked against the columns of its own
 * table. The dataset and open-order tests then tie every dataset back to a dictionary table and
 * tag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "data/dataset_settings.h"
#include "data/index_tags.h"
#include "data/table_dictionary.h"

namespace dictionary_test {

using namespace datadict;

namespace {

// Kind letters: C text, I whole number, $ money, R real, D date, L logical, M memo.
struct Expected {
    const char* name;
    // One of the kind letters listed above, compared against kindLetter of the column.
    char kind;
    int width;  // 0 where the width is ours to choose
};

// Gives the letter each Expected entry uses for a kind. The '?' after the switch covers a value
// outside the enumeration, which no expectation can match.
char kindLetter(ColumnKind k) {
    switch (k) {
        case ColumnKind::Text:
            return 'C';
        case ColumnKind::Int:
            return 'I';
        case ColumnKind::Money:
            return '$';
        case ColumnKind::Real:
            return 'R';
        case ColumnKind::Date:
            return 'D';
        case ColumnKind::Logical:
            return 'L';
        case ColumnKind::Memo:
            return 'M';
    }
    return '?';
}

// The table must exist and the column count must match before any column is indexed, so a short
// table fails instead of reading past its end. Name and kind are compared at each position, and
// width only where the expectation gives one above zero. The trace labels each failure with the
// 1-based column number.
void expectLayout(const std::string& table, const std::vector<Expected>& expected) {
    const TableDef* t = findTable(table);
    ASSERT_NE(t, nullptr) << table;
    ASSERT_EQ(t->columns.size(), expected.size()) << table;
    for (size_t i = 0; i < expected.size(); ++i) {
        const ColumnDef& c = t->columns[i];
        SCOPED_TRACE(table + " column " + std::to_string(i + 1));
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(kindLetter(c.kind), expected[i].kind) << c.name;
        if (expected[i].width > 0) {
            EXPECT_EQ(c.width, expected[i].width) << c.name;
        }
    }
}

// Columns of the orders table in stored order; JOB.DBF and AJOB.DBF must share exactly this
// layout.
const std::vector<Expected> kOrderColumns = {
    {"ORDER", 'I', 0},     {"REQNO", 'C', 8},    {"FDT", 'D', 0},       {"TYPE", 'C', 1},
    {"HOLD", 'C', 2},      {"TSTATUS", 'C', 20}, {"STATUSD", 'D', 0},   {"DATE", 'D', 0},
    {"DATEIN", 'D', 0},    {"LIC", 'C', 7},      {"STATE", 'C', 2},     {"EXP", 'D', 0},
    {"YEAR", 'I', 0},      {"MAKE", 'C', 10},    {"MODEL", 'C', 10},    {"BODY", 'C', 5},
    {"VIN", 'C', 20},      {"ENGNO", 'C', 20},   {"COLOR", 'C', 10},    {"ACCT", 'C', 20},
    {"INSTR", 'C', 80},    {"INSTR1", 'C', 40},  {"INSTR2", 'C', 40},   {"INSTR3", 'C', 40},
    {"MILE", 'I', 0},      {"BILLED", 'D', 0},   {"RELEASE", 'D', 0},   {"RECON", '$', 0},
    {"REP", 'I', 0},       {"EXPDATE", 'D', 0},  {"REPOD", 'D', 0},     {"REPOT", 'C', 5},
    {"MILEAGE", 'I', 0},   {"LETTER", 'L', 1},   {"STORERATE", '$', 0}, {"DAYS", 'I', 0},
    {"STORAGE", 'R', 0},   {"LIEN", 'D', 0},     {"REQUEST", 'D', 0},   {"COMPANY", 'I', 0},
    {"AGENCY", 'C', 8},    {"CASENO", 'C', 15},  {"RATE", '$', 0},      {"SALE", 'D', 0},
    {"LEIN", 'D', 0},      {"TOWING", '$', 0},   {"LABOR", '$', 0},     {"OTHER1", '$', 0},
    {"OTHER2", '$', 0},    {"OTHER3", '$', 0},   {"FORM1", 'L', 1},     {"PUBLIC", 'L', 1},
    {"CUSTOMER", 'C', 10}, {"RLI", 'I', 0},      {"KSROFFSET", 'I', 0}, {"DMV1", 'C', 7},
    {"DMV2", 'C', 22},     {"DMV3", 'C', 2},     {"LTTR", 'L', 1},      {"TOWTYPE", 'C', 1},
    {"BILLCERT", 'L', 1},  {"RERUN", 'I', 0},    {"APPDATE", 'D', 0},   {"COMMENTS", 'C', 70},
    {"CONDITON", 'I', 0},  {"TITLE", 'L', 1},    {"REGCARD", 'L', 1},   {"VALIDATION", 'L', 1},
    {"LIENSALE", 'L', 1},  {"SALVAGE", 'L', 1},  {"NONREPAIR", 'L', 1}, {"JUNK", 'L', 1},
    {"REG42", 'C', 10},    {"AQKNO", 'I', 0},    {"REQTIME", 'C', 5},   {"BILLSALE", 'L', 1},
    {"BUNDLED", 'D', 0},   {"CLEAR", 'D', 0},    {"FACTS", 'M', 0},
};

TEST(Dictionary, OrdersTableHasItsSeventyNineColumnsInOrder) {
    // The count is asserted first, so an accidental edit to the list is caught before the layouts
    // are compared.
    ASSERT_EQ(kOrderColumns.size(), 79u);
    expectLayout("JOB.DBF", kOrderColumns);
    expectLayout("AJOB.DBF", kOrderColumns);
    // job is used without a null check, so the lower-case lookup must find the table.
    const TableDef* job = findTable("job.dbf");
    EXPECT_EQ(job->indexFile, "JOB.CDX");
    EXPECT_EQ(findTable("AJOB.DBF")->indexFile, "AJOB.CDX");
    // The memo file is expected to carry the table's base name with the FPT extension.
    EXPECT_EQ(job->memoFile(), "JOB.FPT");
    // "Under 5 digits" columns.
    for (const char* name : {"YEAR", "DAYS", "COMPANY", "RERUN", "CONDITON"})
        EXPECT_LE(job->column(name)->width, 4) << name;
}

// Each field line reads NAME;type;width;decimals. Numbers appear as N with their decimals, so
// TOWING is 8 wide with 2 decimals.
TEST(Dictionary, QuickEntrySheetFieldLines) {
    const TableDef* sheet = findTable("ESHEETS.DBF");
    ASSERT_NE(sheet, nullptr);
    const std::vector<std::string> lines = {
        "RECNO;N;6;0",  "LIC;C;7;0",       "STATE;C;2;0",   "VIN;C;17;0", "YEAR;C;2;0",
        "MAKE;C;5;0",   "MODEL;C;7;0",     "REFER;C;10;0",  "TYPE;C;2;0", "NAMES;L;1;0",
        "DATEIN;D;8;0", "CUSCODE;C;10;0",  "TOWING;N;8;2",  "RATE;N;5;2", "EXP;C;2;0",
        "FACTS;C;50;0", "COMMENTS;C;50;0", "PDAGENCY;C;5;0"};
    EXPECT_EQ(sheet->fieldLines(), lines);
    // The sheet lives in the temp folder and has neither a memo file nor an index file.
    EXPECT_EQ(sheet->folder, TableFolder::Temp);
    EXPECT_FALSE(sheet->hasMemo());
    EXPECT_TRUE(sheet->indexFile.empty());
}

TEST(Dictionary, LedgerLayoutsAndFixedWidths) {
    expectLayout(
        "detail.DBF",
        {{"RECNO", 'I', 0},    {"CUSCODE", 'C', 10}, {"DATE", 'D', 0},    {"LIEN_NO", 'I', 0},
         {"MAILED", 'D', 0},   {"LIEN_FEE", '$', 0}, {"POSTAGE", '$', 0}, {"CERT_FEE", '$', 0},
         {"ADD_FEE", '$', 0},  {"OS_MVR", '$', 0},   {"ADD_KSR", '$', 0}, {"CANCEL", '$', 0},
         {"PD_DATE", 'D', 0},  {"INVNO", 'I', 0},    {"POSTED", 'L', 1},  {"LONG", 'I', 0},
         {"CONTROL", 'C', 14}, {"PAYMENT", '$', 0},  {"REP", 'I', 0},     {"CODE", 'C', 1}});
    // Here the integer widths are pinned, so NUMBER, LOGIN and ACCESS must be exactly 2, 1 and 2
    // digits.
    expectLayout("USERS.DBF", {{"NAME", 'C', 10},
                               {"PASSWORD", 'C', 10},
                               {"NUMBER", 'I', 2},
                               {"LOGIN", 'I', 1},
                               {"ACCESS", 'I', 2}});
    expectLayout("MAILLOGS.DBF",
                 {{"CERTNO", 'C', 22}, {"PAGE", 'C', 2}, {"MAILDATE", 'D', 0}, {"IMAGE", 'M', 0}});
    expectLayout("DMVFORMS.DBF", {{"NAME", 'C', 50},
                                  {"REVISION", 'C', 10},
                                  {"START", 'D', 0},
                                  {"EXPIRE", 'D', 0},
                                  {"NUMBER", 'C', 10},
                                  {"LANDSCAPE", 'L', 1},
                                  {"FORM", 'M', 0}});
    // VPHONE gives width 0, so only its name and kind are checked.
    expectLayout("VENDORS.DBF", {{"RECNO", 'I', 0},
                                 {"VNAME", 'C', 30},
                                 {"VADD", 'C', 30},
                                 {"VCITY", 'C', 20},
                                 {"VSTATE", 'C', 2},
                                 {"VZIP", 'C', 5},
                                 {"VPHONE", 'C', 0}});

    // Values the program writes must fit.
    struct Fit {
        const char* table;
        const char* column;
        int atLeast;
    };
    for (const Fit& f : {Fit{"CUSTOMER.DBF", "BLOCKSTR", 10}, Fit{"CUSTOMER.DBF", "COMMENTS", 60},
                         Fit{"COMPANY.DBF", "IDBLOCK", 6}, Fit{"COMPANY.DBF", "SERIAL", 10},
                         Fit{"RPI.DBF", "ZIP", 9}, Fit{"KSR.DBF", "CONTROL", 9},
                         Fit{"RPI.DBF", "CERTNO", 22}, Fit{"KSR.DBF", "CERTNO", 22},
                         Fit{"CUSTOMER.DBF", "STATE", 2},  // county code "-1" to "60"
                         Fit{"public.dbf", "AGENCY", 8}}) {
        // The table lookup result is dereferenced without a check, so every listed table must
        // exist. A missing column is reported with both names.
        const ColumnDef* c = findTable(f.table)->column(f.column);
        ASSERT_NE(c, nullptr) << f.table << " " << f.column;
        EXPECT_GE(c->width, f.atLeast) << f.table << " " << f.column;
    }
}

// Identifiers of an expression that are not followed by "(" (field names, not functions).
std::vector<std::string> fieldsOf(const std::string& expr) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < expr.size()) {
        unsigned char ch = static_cast<unsigned char>(expr[i]);
        // Skips a quoted literal up to its closing quote of the same kind, so words inside strings
        // are never taken as fields.
        if (expr[i] == '"' || expr[i] == '\'') {
            i = expr.find(expr[i], i + 1) + 1;
        } else if (std::isalpha(ch) || expr[i] == '_') {
            size_t start = i;
            while (i < expr.size() &&
                   (std::isalnum(static_cast<unsigned char>(expr[i])) || expr[i] == '_'))
                ++i;
            // A name at the very end of the expression has nothing after it and so counts as a
            // field.
            if (i >= expr.size() || expr[i] != '(') out.push_back(expr.substr(start, i - start));
        } else {
            ++i;
        }
    }
    return out;
}

TEST(Dictionary, EveryTableIsWellFormed) {
    std::set<std::string> files;
    for (const TableDef& t : allTables()) {
        SCOPED_TRACE(t.fileName);
        // File names must be unique across the dictionary.
        EXPECT_TRUE(files.insert(t.fileName).second);
        // A table has an index file exactly when it names a tag set, and a named set must resolve
        // to at least one tag.
        EXPECT_EQ(t.indexFile.empty(), t.tagSet.empty());
        EXPECT_EQ(t.tagSet.empty(), tagsOf(t.tagSet).empty());
        std::set<std::string> names;
        int recordLength = 1;
        for (const ColumnDef& c : t.columns) {
            EXPECT_FALSE(c.name.empty());
            // Column names are 1 to 10 characters, have no lower-case letters, and are unique
            // within their table.
            EXPECT_LE(c.name.size(), 10u) << c.name;
            EXPECT_TRUE(std::none_of(c.name.begin(), c.name.end(), ::islower)) << c.name;
            EXPECT_TRUE(names.insert(c.name).second) << "repeated " << c.name;
            EXPECT_GT(c.width, 0) << c.name;
            EXPECT_LT(c.width, 255) << c.name;
            if (c.kind == ColumnKind::Int || c.kind == ColumnKind::Text) {
                EXPECT_EQ(c.decimals, 0) << c.name;
            }
            if (c.kind == ColumnKind::Money || c.kind == ColumnKind::Real) {
                // Money and real columns need decimals plus at least two more places; for example,
                // 2 decimals require a width of at least 4.
                EXPECT_GT(c.decimals, 0) << c.name;
                EXPECT_LE(c.decimals + 2, c.width) << c.name;
            }
            // The record length starts at 1 to count the one-byte deletion flag of dBase-style
            // records. The sum of all widths must stay below 4000.
            recordLength += c.width;
        }
        EXPECT_LT(recordLength, 4000);
    }
}

// Each tag's key must begin with the listed column, as found by fieldsOf; for example, CPHONE on
// CUSTOMER.DBF begins with PHONE1 and SIXVIN on JOB.DBF begins with REG42.
TEST(Dictionary, EveryTagIsSearchedByTheColumnItIsNamedFor) {
    // The column that each tag's order begins with.
    struct Searched {
        const char* table;
        const char* tag;
        const char* column;
    };
    const Searched searched[] = {
        {"JOB.DBF", "JB", "ORDER"},
        {"JOB.DBF", "CUSTJB", "CUSTOMER"},
        {"JOB.DBF", "CREFER", "COLOR"},
        {"JOB.DBF", "LIC", "LIC"},
        {"JOB.DBF", "VIN", "VIN"},
        {"JOB.DBF", "SIXVIN", "REG42"},
        {"JOB.DBF", "LIENDT", "LIEN"},
        {"JOB.DBF", "READY", "DMV2"},
        {"AJOB.DBF", "JB", "ORDER"},
        {"CUSTOMER.DBF", "CNAME", "CNAME"},
        {"CUSTOMER.DBF", "CUSCODE", "CUSCODE"},
        {"CUSTOMER.DBF", "CPHONE", "PHONE1"},
        {"public.dbf", "AGENCY", "AGENCY"},
        {"STATMENT.DBF", "INVNO", "INVNO"},
        {"STATMENT.DBF", "CUSCODE", "CUSCODE"},
        {"STATMENT.DBF", "RECPTNO", "RECEIPT"},
        {"detail.DBF", "LIENNO", "LIEN_NO"},
        {"detail.DBF", "INUM", "INVNO"},
        {"detail.DBF", "CONTROL", "CONTROL"},
        {"detail.DBF", "READY", "CUSCODE"},
        {"KSR.DBF", "ORDER", "ORDER"},
        {"KSR.DBF", "KCTRL", "CONTROL"},
        {"RPI.DBF", "RPI", "ORDER"},
        {"NEWSPAPE.DBF", "NEWS1", "NEWSPAPER"},
        {"NEWSPAPE.DBF", "NEWS2", "PHONE"},
        {"VENDORS.DBF", "VNAME", "VNAME"},
        {"DMVFORMS.DBF", "NUMBER", "NUMBER"},
        {"Forms.dbf", "FORMID", "FORMID"},
        {"fdata.DBF", "FORMID", "FORMID"},
        {"DMV.DBF", "DMV", "STATE"},
        {"CONDITIO.DBF", "CODES", "CODE"},
        {"CCZIP.DBF", "CCZIPS", "CC"},
    };
    for (const Searched& s : searched) {
        const TableDef* t = findTable(s.table);
        ASSERT_NE(t, nullptr) << s.table;
        const IndexTagDef* tag = findTag(t->tagSet, s.tag);
        ASSERT_NE(tag, nullptr) << s.table << " " << s.tag;
        std::vector<std::string> fields = fieldsOf(tag->key);
        ASSERT_FALSE(fields.empty()) << tag->key;
        EXPECT_EQ(fields.front(), s.column) << s.table << " " << s.tag << ": " << tag->key;
    }
    // A tag names its index file's tag in any case.
    EXPECT_NE(findTag("KSR", "KCtrl"), nullptr);
    EXPECT_NE(findTag("JOB", "CustJb"), nullptr);
}

// Tag names are at most 10 characters and unique within their table. Every field in a key or FOR
// expression must be a column of that table, which columnIndex reports as zero or above.
TEST(Dictionary, TagExpressionsReferOnlyToColumnsOfTheirTable) {
    for (const TableDef& t : allTables()) {
        std::set<std::string> tagNames;
        for (const IndexTagDef& tag : tagsOf(t.tagSet)) {
            SCOPED_TRACE(t.fileName + " " + tag.name);
            EXPECT_LE(tag.name.size(), 10u);
            EXPECT_TRUE(tagNames.insert(tag.name).second);
            for (const std::string& expr : {tag.key, tag.forExpr})
                for (const std::string& f : fieldsOf(expr))
                    EXPECT_GE(t.columnIndex(f), 0) << f << " in " << expr;
        }
    }
}

// A search by one column seeks through the first tag, in the index file's order (by name),
// whose key begins with that column; a key that goes on with further columns would make the
// exact seek miss. Every column that some tag is keyed on alone must find such a tag first.
TEST(Dictionary, OneColumnSearchesPickTheirOneColumnTag) {
    for (const TableDef& t : allTables()) {
        std::vector<IndexTagDef> byName = tagsOf(t.tagSet);
        std::sort(byName.begin(), byName.end(),
                  [](const IndexTagDef& a, const IndexTagDef& b) { return a.name < b.name; });
        for (const IndexTagDef& single : byName) {
            std::vector<std::string> fields = fieldsOf(single.key);
            // Only an unconditioned tag keyed on exactly one field starts a check.
            if (fields.size() != 1 || !single.forExpr.empty()) continue;
            for (const IndexTagDef& tag : byName) {
                std::vector<std::string> f = fieldsOf(tag.key);
                // Tags with a FOR condition are passed over. The first remaining tag in name order
                // that starts with the same column must have a single-field key, and the break
                // stops at that tag. For example, a tag CUSTJB keyed on CUSTOMER plus more would
                // sort ahead of a tag named CUSTOMER and fail the check.
                if (!tag.forExpr.empty() || f.empty() || f.front() != fields.front()) continue;
                EXPECT_EQ(f.size(), 1u) << t.fileName << ": a search by " << fields.front()
                                        << " would seek " << tag.name;
                break;
            }
        }
    }
}

TEST(DatasetSettings, EveryDatasetReachesATableTagOfTheDictionary) {
    // There are exactly 30 datasets with unique names. Each one's table exists, and its folder and
    // index file match that table.
    ASSERT_EQ(allDatasets().size(), 30u);
    std::set<std::string> names;
    int dataFolder = 0;
    for (const DatasetDef& d : allDatasets()) {
        SCOPED_TRACE(d.name);
        EXPECT_TRUE(names.insert(d.name).second);
        const TableDef* t = findTable(d.tableName);
        ASSERT_NE(t, nullptr) << d.tableName;
        EXPECT_EQ(d.folder, t->folder);
        if (d.folder == TableFolder::Data) ++dataFolder;
        EXPECT_EQ(d.indexFile, t->indexFile);
        if (!d.startTag.empty()) {
            // A start tag, when given, must exist in its table's tag set.
            EXPECT_NE(findTag(t->tagSet, d.startTag), nullptr);
        }
        // Persistent fields may not outnumber the table's columns, and every declared width must
        // name a real column.
        EXPECT_LE(d.persistentFields, static_cast<int>(t->columns.size()));
        for (const DeclaredWidth& w : d.declaredWidths)
            EXPECT_GE(t->columnIndex(w.column), 0) << w.column;
    }
    // 29 of the 30 datasets use the data folder.
    EXPECT_EQ(dataFolder, 29);
    // The persistent field counts of 79 and 20 equal the column totals of the order and detail
    // layouts checked above.
    EXPECT_EQ(findDataset("tbOrders")->persistentFields, 79);
    EXPECT_EQ(findDataset("tbInvDetail")->persistentFields, 20);
    EXPECT_EQ(findDataset("tbESheets")->exactCount, true);
    // Data sources with an empty dataset are skipped; all others, and the sheet creator, must name
    // a known dataset.
    for (const DataSourceDef& s : allDataSources())
        if (!s.dataset.empty()) {
            EXPECT_NE(findDataset(s.dataset), nullptr) << s.name;
        }
    EXPECT_NE(findDataset(esheetsCreator().dataset), nullptr);
}

TEST(DatasetSettings, OpenOrderCoversEveryDatasetOpenedAtStartOnce) {
    const std::vector<OpenStep>& steps = openOrder();
    // There are exactly 28 steps, each naming a known dataset flagged openedAtStart, appearing
    // once, and with a non-empty word.
    ASSERT_EQ(steps.size(), 28u);
    EXPECT_EQ(steps.front().dataset, "tbControl");
    EXPECT_EQ(steps[5].dataset, "tbESheets");
    EXPECT_EQ(steps[25].word, "Signle RLIs");
    EXPECT_EQ(steps.back().word, "Customer Invoices");
    std::set<std::string> opened;
    for (const OpenStep& s : steps) {
        const DatasetDef* d = findDataset(s.dataset);
        ASSERT_NE(d, nullptr) << s.dataset;
        EXPECT_TRUE(d->openedAtStart) << s.dataset;
        EXPECT_TRUE(opened.insert(s.dataset).second) << s.dataset;
        EXPECT_FALSE(s.word.empty());
    }
    // The check also runs the other way: every openedAtStart dataset appears in the steps. With 30
    // datasets and 28 steps, exactly two are not opened at start.
    for (const DatasetDef& d : allDatasets())
        EXPECT_EQ(opened.count(d.name) == 1, d.openedAtStart) << d.name;
}

}  // namespace

}  // namespace dictionary_test
