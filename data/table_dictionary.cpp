/*
 * Builds the one static list of table descriptions and the checks run against real table files.
 * The small factories fill a ColumnDef with kind, width and decimals, and buildTables assembles
 * them once into allTables, which findTable and usesColumn search by file name without regard to
 * case. fieldDifference compares a description with the FieldShape list that fieldsOf reads from
 * an open table and returns the first mismatch as a sentence. The ColumnDef and TableDef methods
 * derive type letters, creator field lines and the memo file name from the same description.
 */
#include "data/table_dictionary.h"

#include "xb_field.h"
#include "xb_text.h"

namespace datadict {
namespace {

// Money columns hold up to 999,999,999.99; counters and record numbers up to ten digits.
constexpr int kMoneyWidth = 12;
// Twelve places less two decimals less one for the point leave nine digits before it, as
// wholeDigits counts them.
constexpr int kMoneyDecimals = 2;
constexpr int kCounterWidth = 10;

// Text columns never carry decimals, so only the width varies.
ColumnDef C(const char* name, int width) { return {name, ColumnKind::Text, width, 0}; }
ColumnDef I(const char* name, int width = kCounterWidth) {
    return {name, ColumnKind::Int, width, 0};
}
ColumnDef Money(const char* name, int width = kMoneyWidth, int decimals = kMoneyDecimals) {
    return {name, ColumnKind::Money, width, decimals};
}
ColumnDef Real(const char* name, int width, int decimals) {
    return {name, ColumnKind::Real, width, decimals};
}
// Date, logical and memo columns have fixed widths, so callers pass only a name; a date takes one
// place per character of "yyyymmdd".
ColumnDef D(const char* name) { return {name, ColumnKind::Date, 8, 0}; }
ColumnDef L(const char* name) { return {name, ColumnKind::Logical, 1, 0}; }
ColumnDef M(const char* name) { return {name, ColumnKind::Memo, 10, 0}; }

// Columns that older data folders lack (`Optional`), and the columns of the tables that only
// have to exist (`unused`).
ColumnDef Optional(ColumnDef column, bool memoToo = false) {
    // The column is taken by value, so this returns a changed copy and every other factory result
    // keeps the default need, Needed.
    column.need = ColumnNeed::Optional;
    // memoToo is set only here, so only optional columns may be found stored as a memo instead.
    column.memoToo = memoToo;
    return column;
}
std::vector<ColumnDef> unused(std::vector<ColumnDef> columns) {
    // fieldDifference skips Unused columns before even looking for them, so such a table passes
    // whatever its fields are.
    for (ColumnDef& column : columns) column.need = ColumnNeed::Unused;
    return columns;
}

std::string withoutExtension(const std::string& fileName) {
    // rfind gives npos when there is no dot, and substr(0, npos) keeps the whole name; "JOB.DBF"
    // gives "JOB".
    return fileName.substr(0, fileName.rfind('.'));
}

// The orders: JOB.DBF and its archive AJOB.DBF share this layout, in the order the order
// datasets declare the columns.
std::vector<ColumnDef> orderColumns() {
    // Each call returns a fresh vector, so JOB.DBF and AJOB.DBF each own their own copy of the
    // layout.
    return {
        I("ORDER"),
        C("REQNO", 8),
        D("FDT"),
        C("TYPE", 1),
        C("HOLD", 2),
        C("TSTATUS", 20),
        D("STATUSD"),
        D("DATE"),
        D("DATEIN"),
        C("LIC", 7),
        C("STATE", 2),
        D("EXP"),
        I("YEAR", 4),
        C("MAKE", 10),
        C("MODEL", 10),
        C("BODY", 5),
        C("VIN", 20),
        C("ENGNO", 20),
        C("COLOR", 10),
        C("ACCT", 20),
        C("INSTR", 80),
        C("INSTR1", 40),
        C("INSTR2", 40),
        C("INSTR3", 40),
        I("MILE", 8),
        D("BILLED"),
        D("RELEASE"),
        Money("RECON"),
        I("REP", 4),
        D("EXPDATE"),
        D("REPOD"),
        C("REPOT", 5),
        I("MILEAGE", 8),
        L("LETTER"),
        Money("STORERATE"),
        I("DAYS", 4),
        Real("STORAGE", kMoneyWidth, kMoneyDecimals),
        D("LIEN"),
        D("REQUEST"),
        I("COMPANY", 4),
        C("AGENCY", 8),
        C("CASENO", 15),
        Money("RATE"),
        D("SALE"),
        D("LEIN"),
        Money("TOWING"),
        Money("LABOR"),
        Money("OTHER1"),
        Money("OTHER2"),
        Money("OTHER3"),
        L("FORM1"),
        L("PUBLIC"),
        C("CUSTOMER", 10),
        I("RLI", 4),
        I("KSROFFSET", 6),
        C("DMV1", 7),
        C("DMV2", 22),
        C("DMV3", 2),
        L("LTTR"),
        C("TOWTYPE", 1),
        L("BILLCERT"),
        I("RERUN", 4),
        D("APPDATE"),
        C("COMMENTS", 70),
        I("CONDITON", 4),
        L("TITLE"),
        L("REGCARD"),
        L("VALIDATION"),
        L("LIENSALE"),
        L("SALVAGE"),
        L("NONREPAIR"),
        L("JUNK"),
        C("REG42", 10),
        I("AQKNO"),
        C("REQTIME", 5),
        L("BILLSALE"),
        D("BUNDLED"),
        D("CLEAR"),
        M("FACTS"),
    };
}

// The order of the push_back calls is the order allTables hands out.
std::vector<TableDef> buildTables() {
    const TableFolder data = TableFolder::Data;
    std::vector<TableDef> t;
    t.push_back({"JOB.DBF", "JOB.CDX", "JOB", data, orderColumns()});
    // The archive has its own index file but shares the tag set "JOB" with the live orders.
    t.push_back({"AJOB.DBF", "AJOB.CDX", "JOB", data, orderColumns()});
    t.push_back({"CUSTOMER.DBF",
                 "CUSTOMER.CDX",
                 "CUSTOMER",
                 data,
                 {C("CUSCODE", 10),
                  C("CNAME", 40),
                  C("ADDRESS", 40),
                  C("CITY", 30),
                  C("ZIP", 10),
                  C("STATE", 3),
                  C("ADDRESS2", 40),
                  C("MCITY", 30),
                  C("MZIP", 10),
                  C("PHONE1", 20),
                  C("PHONE2", 20),
                  C("REP", 4),
                  C("ATTN", 30),
                  C("COMMENTS", 60),
                  C("NEWSPAPER", 40),
                  C("NEWSPHONE", 20),
                  I("NEWSNO", 6),
                  I("SALEDAY", 1),
                  C("SALETIME", 10),
                  C("BAR", 15),
                  Money("SHORT"),
                  Money("LONG"),
                  Money("DISPOSAL"),
                  Optional(Money("ACKFEE")),
                  Money("TOWING"),
                  Money("RATE"),
                  Money("OTHER"),
                  I("ACK1"),
                  I("ACK2"),
                  I("COUNT", 8),
                  I("COUNTS", 8),
                  I("CUSTNO", 8),
                  Optional(C("DISMANTLER", 15)),
                  Optional(L("USENEWBS")),
                  Optional(L("USENOTICE")),
                  C("BLOCKSTR", 10)}});
    // The lower-case spelling is kept as the program writes it; findTable still matches
    // "PUBLIC.DBF".
    t.push_back(
        {"public.dbf",
         "PUBLIC.CDX",
         "PUBLIC",
         data,
         {C("AGENCY", 8), C("PNAME", 40), C("PADD", 40), C("PCITY", 30), C("PSTATE", 2),
          C("PZIP", 10), C("PPHONE", 20), C("PFAX", 20), C("PATTN", 30), C("PCC", 3), I("RECNO")}});
    // NOTES is optional with memoToo, so a ledger passes whether it lacks NOTES, holds it as text
    // or holds it as a memo.
    t.push_back({"STATMENT.DBF",
                 "STATMENT.CDX",
                 "STATMENT",
                 data,
                 {I("INVNO"), I("RECEIPT"), D("IDATE"), I("CUSTNO", 8), C("CUSCODE", 10),
                  Money("AMOUNT"), C("CUSREFER", 20), D("PDATE"), I("COM", 2),
                  // Some older ledgers keep the invoice messages as a memo.
                  Optional(C("NOTES", 60), /*memoToo=*/true)}});
    t.push_back(
        {"detail.DBF",
         "DETAIL.CDX",
         "DETAIL",
         data,
         {I("RECNO"),        C("CUSCODE", 10), D("DATE"),         I("LIEN_NO"),     D("MAILED"),
          Money("LIEN_FEE"), Money("POSTAGE"), Money("CERT_FEE"), Money("ADD_FEE"), Money("OS_MVR"),
          Money("ADD_KSR"),  Money("CANCEL"),  D("PD_DATE"),      I("INVNO"),       L("POSTED"),
          I("LONG", 4),      C("CONTROL", 14), Money("PAYMENT"),  I("REP", 4),      C("CODE", 1)}});
    t.push_back({"KSR.DBF",
                 "KSR.CDX",
                 "KSR",
                 data,
                 {I("RECNO"), I("ORDER"), C("CERTNO", 22), C("CONTROL", 14), M("DATA"),
                  I("D_LINES"), L("FIRST"), I("NUMB", 6), D("K_DATE")}});
    t.push_back(
        {"RPI.DBF",
         "RPI.CDX",
         "RPI",
         data,
         {I("RECNO"), I("ORDER"), C("CERTNO", 22), C("CONTROL", 14), C("TYPE", 1), C("NAME", 40),
          C("NAME2", 40), C("ADDRESS", 40), C("CITY", 30), C("STATE", 2), C("ZIP", 9)}});
    // Empty index file and tag set: this table is opened without any index.
    t.push_back({"COMPANY.DBF",
                 "",
                 "",
                 data,
                 {C("CNAME", 40), C("ADDRESS", 40), C("CITY", 30), C("ZIP", 10), C("ADDRESS2", 40),
                  C("MCITY", 30), C("MZIP", 10), C("PHONE1", 20), C("PHONE2", 20), C("CST", 10),
                  C("REGNO", 20), C("CONTACT", 30), L("LASER"), L("PAUSE"), L("CATS"),
                  C("IDBLOCK", 6), C("SERIAL", 10)}});
    t.push_back({"DEFAULTS.DBF", "", "", data, {I("WARRENTY", 4), I("NOTICE", 4), L("TRANSFER"),
                                                L("NOSOF"),       L("FMULTIPLE"), L("BILLINGS"),
                                                L("FDOJ"),        L("FHOLIDAY"),  L("NOAPP"),
                                                L("NOBILL"),      L("SUPRESS"),   L("COVER"),
                                                L("STORAGELTR"),  L("EXTRACT"),   L("NONOP"),
                                                L("WARRSINGLE"),  L("TROUBLE"),   C("TIME", 10),
                                                Money("CERT"),    Money("MFEE")}});
    t.push_back({"RATES.DBF",
                 "",
                 "",
                 data,
                 {Money("LIEN_FEE"), Money("ADD_FEE"), Money("OS_MVR"), Money("CANCEL"),
                  Money("ADD_KSR"), Money("POSTAGE"), Money("CERT_FEE"), Money("REPRINT"),
                  Money("SREPORT"), Money("SHORT")}});
    t.push_back(
        {"CONTROL.DBF", "", "", data, {I("ORDER"), I("INVOICE"), I("RECEIPT"), I("OFFSET", 6)}});
    t.push_back({"MODEM.DBF",
                 "",
                 "",
                 data,
                 {I("COM", 2), I("BAUD", 6), C("NAME", 20), C("PASSWORD", 20), C("PHONE", 20),
                  C("PATH", 60)}});
    t.push_back(
        {"USERS.DBF",
         "",
         "",
         data,
         {C("NAME", 10), C("PASSWORD", 10), I("NUMBER", 2), I("LOGIN", 1), I("ACCESS", 2)}});
    t.push_back(
        {"NEWSPAPE.DBF",
         "NEWSPAPE.CDX",
         "NEWSPAPE",
         data,
         {C("NEWSPAPER", 40), C("ADDRESS1", 40), C("ADDRESS2", 40), C("CITY", 30), C("STATE", 2),
          C("ZIP_CODE", 10), C("CC", 3), C("OWNER", 30), C("PHONE", 20), C("FAX", 20),
          C("TERMS", 30), C("OTHER", 30), C("CONTACT", 30), Money("ADD_FEE"), Money("CUR")}});
    // RECNO and the six V columns are the ones TSeller reads and writes.
    t.push_back({"VENDORS.DBF",
                 "VENDORS.CDX",
                 "VENDORS",
                 data,
                 {I("RECNO"), C("VNAME", 30), C("VADD", 30), C("VCITY", 20), C("VSTATE", 2),
                  C("VZIP", 5), C("VPHONE", 20)}});
    t.push_back(
        {"MAILLOGS.DBF", "", "", data, {C("CERTNO", 22), C("PAGE", 2), D("MAILDATE"), M("IMAGE")}});
    t.push_back({"DMVFORMS.DBF",
                 "DMVFORMS.CDX",
                 "DMVFORMS",
                 data,
                 {C("NAME", 50), C("REVISION", 10), D("START"), D("EXPIRE"), C("NUMBER", 10),
                  L("LANDSCAPE"), M("FORM")}});
    t.push_back({"Forms.dbf", "FORMS.CDX", "FORMS", data, {C("FORMID", 6), C("PAGE", 1)}});
    // FORMID is a number here: the form drawing filters the elements with "FORMID = <id>".
    t.push_back({"fdata.DBF",
                 "FDATA.CDX",
                 "FDATA",
                 data,
                 {I("FORMID", 6), C("TYPE", 1), C("TEXT", 80), C("FIELD", 10), C("DATABASE", 10),
                  Real("X1", 8, 3), Real("Y1", 8, 3), Real("X2", 8, 3), Real("Y2", 8, 3),
                  I("FONT", 3), I("SIZE", 3), L("BOLD"), L("THIN")}});
    t.push_back({"DMV.DBF",
                 "DMV.CDX",
                 "DMV",
                 data,
                 {C("TITLE", 40), C("ADDRESS1", 40), C("ADDRESS2", 40), C("CITY", 30),
                  C("STATE", 2), C("ZIP", 10)}});
    t.push_back(
        {"CONDITIO.DBF", "CONDITIO.CDX", "CONDITIO", data, {C("CODE", 4), C("CONDITION", 60)}});
    // The next three only have to exist; nothing reads their columns.
    t.push_back({"ZIPS.DBF", "ZIPS.CDX", "ZIPS", data,
                 unused({C("ZIP", 5), C("CITY", 30), C("STATE", 2), C("CC", 3)})});
    // Marked unused like ZIPS, so only the file's existence is required.
    t.push_back({"CCZIP.DBF", "CCZIP.CDX", "CCZIP", data, unused({C("CC", 3), C("ZIP", 5)})});
    t.push_back(
        {"UPDATES.DBF", "", "", data, unused({C("TABLENAME", 10), I("RECNO"), D("UPDATED")})});
    // The quick-entry sheet, made by the data module in the temporary folder.
    t.push_back({"esheets.DBF",
                 "",
                 "",
                 TableFolder::Temp,
                 {I("RECNO", 6), C("LIC", 7), C("STATE", 2), C("VIN", 17), C("YEAR", 2),
                  C("MAKE", 5), C("MODEL", 7), C("REFER", 10), C("TYPE", 2), L("NAMES"),
                  D("DATEIN"), C("CUSCODE", 10), Money("TOWING", 8, 2), Money("RATE", 5, 2),
                  C("EXP", 2), C("FACTS", 50), C("COMMENTS", 50), C("PDAGENCY", 5)}});
    // The temporary-folder sheet is pushed last, after every data-folder table; its
    // Money("TOWING", 8, 2) leaves 8 - 2 - 1 = 5 digits before the point.
    return t;
}

}  // namespace

// Int, Money and Real all map to N; in the file they differ only by decimals, and the kind decides
// how the program reads the value.
char ColumnDef::typeLetter() const {
    switch (kind) {
        case ColumnKind::Text:
            return 'C';
        case ColumnKind::Int:
        case ColumnKind::Money:
        case ColumnKind::Real:
            return 'N';
        case ColumnKind::Date:
            return 'D';
        case ColumnKind::Logical:
            return 'L';
        case ColumnKind::Memo:
            return 'M';
    }
    // Reached only for a value outside the enumerators.
    return 'C';
}

std::string ColumnDef::fieldLine() const {
    // Money("RATE") gives "RATE;N;12;2" and D("DATE") gives "DATE;D;8;0".
    return name + ";" + typeLetter() + ";" + std::to_string(width) + ";" + std::to_string(decimals);
}

// Only columns declared Memo count: STATMENT's NOTES is declared as text, so that table gets no
// memo file even where older folders keep NOTES as a memo.
bool TableDef::hasMemo() const {
    for (const ColumnDef& c : columns)
        if (c.kind == ColumnKind::Memo) return true;
    return false;
}

std::string TableDef::memoFile() const {
    // "JOB.DBF" gives "JOB.FPT"; a table without memo columns, such as "Forms.dbf", gives "".
    return hasMemo() ? withoutExtension(fileName) + ".FPT" : "";
}

// A linear search where the first name that matches without regard to case wins; -1 marks a
// missing column.
int TableDef::columnIndex(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (xbCompareIgnoreCase(columns[i].name, name) == 0) return static_cast<int>(i);
    return -1;
}

const ColumnDef* TableDef::column(const std::string& name) const {
    int i = columnIndex(name);
    // The pointer points into columns, so it lives as long as the TableDef does; entries of
    // allTables live for the whole program.
    return i < 0 ? nullptr : &columns[static_cast<size_t>(i)];
}

std::vector<std::string> TableDef::fieldLines() const {
    std::vector<std::string> lines;
    lines.reserve(columns.size());
    // Column order is file order, so the creator lays fields out exactly as listed.
    for (const ColumnDef& c : columns) lines.push_back(c.fieldLine());
    return lines;
}

namespace {

// The digits a number column holds before its point (the point takes a place of its own).
int wholeDigits(int width, int decimals) { return decimals > 0 ? width - decimals - 1 : width; }

}  // namespace

// Walks the description's columns in order and returns at the first difference, so one call
// reports at most one problem.
std::string fieldDifference(const TableDef& def, const std::vector<FieldShape>& fields, bool room) {
    for (const ColumnDef& column : def.columns) {
        if (column.need == ColumnNeed::Unused) continue;
        const FieldShape* held = nullptr;
        // With no break, the last field of that name wins if the file declares a name twice.
        for (const FieldShape& f : fields)
            if (xbCompareIgnoreCase(f.name, column.name) == 0) held = &f;
        if (!held) {
            if (column.need == ColumnNeed::Optional) continue;
            // Only a needed column that is missing is a difference; a missing optional column is
            // skipped above.
            return "it has no field " + column.name + ".";
        }
        // Float fields are folded into N, so an F field matches Int, Money or Real columns.
        const char type = held->type == 'F' ? 'N' : held->type;
        // A memo held for a memoToo column is accepted as it is, without the width checks below.
        if (column.memoToo && type == 'M') continue;
        if (type != column.typeLetter())
            return std::string("field ") + column.name + " is of type " + type + ", not " +
                   column.typeLetter() + ".";
        // An optional column's writes that do not fit are passed over or refused by the
        // record classes themselves.
        if (column.need == ColumnNeed::Optional || !room) continue;
        // For example, a CNAME 30 wide against C("CNAME", 40) gives "field CNAME is 30 characters
        // wide, not 40.".
        if (held->width < column.width)
            return "field " + column.name + " is " + std::to_string(held->width) +
                   " characters wide, not " + std::to_string(column.width) + ".";
        // Width alone is not enough: N 12,1 against Money 12,2 fails here because the second
        // decimal would be lost.
        if (held->decimals < column.decimals)
            return "field " + column.name + " has " + std::to_string(held->decimals) +
                   " decimals, not " + std::to_string(column.decimals) + ".";
        const int whole = wholeDigits(column.width, column.decimals);
        // A held N 12,3 passes the width and decimal checks for Money 12,2, but leaves 12 - 3 - 1
        // = 8 digits before the point against the 9 required, so it is reported here.
        if (type == 'N' && wholeDigits(held->width, held->decimals) < whole)
            return "field " + column.name + " holds " +
                   std::to_string(wholeDigits(held->width, held->decimals)) +
                   " digits before the point, not " + std::to_string(whole) + ".";
    }
    // An empty string means the table is usable as it is.
    return "";
}

std::vector<FieldShape> fieldsOf(GSO_dBaseFld& table) {
    std::vector<FieldShape> fields;
    // The table's field accessors are numbered from 1 up to FieldCount inclusive; the shapes come
    // out in file order.
    for (int n = 1; n <= table.FieldCount(); ++n)
        fields.push_back({table.FieldNameAt(n), table.FieldTypeAt(n), table.FieldWidthAt(n),
                          table.FieldDecimalsAt(n)});
    return fields;
}

bool usesColumn(const std::string& tableFile, const std::string& column, bool held) {
    const TableDef* table = findTable(tableFile);
    const ColumnDef* def = table ? table->column(column) : nullptr;
    // Needed columns are always used, because a table lacking one never opens; optional and unused
    // columns, and unknown tables or names, fall back to held. For example, CUSTOMER's ACKFEE with
    // held false gives false, while BLOCKSTR gives true.
    return def && def->need == ColumnNeed::Needed ? true : held;
}

const std::vector<TableDef>& allTables() {
    // The function-local static is built on the first call only, with initialisation the language
    // makes thread-safe, so references and pointers into it stay valid.
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const TableDef* findTable(const std::string& fileName) {
    // The first description whose file name matches without regard to case is returned.
    for (const TableDef& t : allTables())
        if (xbCompareIgnoreCase(t.fileName, fileName) == 0) return &t;
    return nullptr;
}

}  // namespace datadict
