/*
 * Tests the expression compiler and its function library against a link held in memory. JobLink
 * stores one record as a map of typed values and registers one RecordVar per field, under its bare
 * name and a JOB.-qualified name. Each RecordVar reads the map at every evaluation, so changing
 * the map changes later results without a recompile. run compiles and evaluates one expression and
 * renders the type and value, or the error, as a short tagged string; expectAll checks lists of
 * such pairs. The tests cover operators, text compares, dates, number formatting, functions, error
 * messages, nesting limits, the normalized tree text, registries and the literal builders.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/number_format.h"
#include "xb_date.h"
#include "xb_error.h"
#include "xb_expr_handler.h"
#include "xb_expr_literal.h"
#include "xb_variant.h"

namespace expression_test {

// The expression language and its function library against a link whose fields are held in
// memory: each field variable reads the current value of the test's record at evaluation time.

namespace {

// The width is what LEN, STR without a width and the variable's Width report.
struct FieldValue {
    TxbValueType type;
    TxbExpValue value;
    int width;
};

using Record = std::map<std::string, FieldValue>;

// The variable keeps a reference to the record, not a copy, so the Record must outlive it.
class RecordVar : public TxbUserDefFieldVar {
  public:
    RecordVar(const std::string& names, const Record& record, const std::string& field)
        : TxbUserDefFieldVar(names, record.at(field).width), record_(record), field_(field) {}
    // This is the kind that NamesOfKind(17) selects in the tests below.
    int VarKind() const override { return 17; }
    TxbValueType VarValue(TxbExpValue& value) override {
        // at() looks the field up on every call, so the current map entry is used.
        const FieldValue& f = record_.at(field_);
        value = f.value;
        return f.type;
    }

  private:
    const Record& record_;
    std::string field_;
};

FieldValue text(const std::string& s, int width) {
    FieldValue f{TxbValueType::Text, {}, width};
    std::string padded = s;
    // Text is padded with spaces to the field width, as a stored character field is: text("SV",
    // 10) holds SV followed by eight spaces.
    padded.resize(width, ' ');
    f.value.SetText(padded);
    return f;
}
FieldValue number(double x, int width) {
    FieldValue f{TxbValueType::Number, {}, width};
    f.value.SetNumber(x);
    return f;
}
FieldValue date(const std::string& stored) {
    FieldValue f{TxbValueType::Date, {}, 8};
    // The stored YYYYMMDD text is turned into a day number, the form date values take in
    // expressions.
    f.value.SetNumber(xbDate().TextToDay(stored));
    return f;
}
FieldValue logical(bool b) {
    FieldValue f{TxbValueType::Boolean, {}, 1};
    f.value.SetLogical(b);
    return f;
}

// A JOB table with one current record.
class JobLink : public TxbExpUserLink {
  public:
    JobLink() {
        record["HOLD"] = text("SV", 10);
        record["NAME"] = text("SMITH", 20);
        record["CUSCODE"] = text("ABC", 6);
        record["REQNO"] = text("", 6);
        record["LIEN"] = date("");          // blank date field
        record["SALE"] = date("18991230");  // the program's zero date
        record["PDATE"] = date("20240115");
        record["AMOUNT"] = number(123.45, 10);
        record["QTY"] = number(10, 5);
        record["FORM1"] = logical(false);
        record["TABBED"] = text("\t", 3);
        // The record is filled before this loop because each RecordVar reads its width from the
        // record when it is built. The names are joined by a semicolon, such as "HOLD;JOB.HOLD".
        for (const auto& entry : record)
            AddVariable(std::make_unique<RecordVar>(entry.first + ";JOB." + entry.first, record,
                                                    entry.first));
    }
    // Public so tests can replace a field between evaluations.
    Record record;
};

// "C:text", "N:12.5", "D:20240115" (or "D:" for no date), "L:T", "E:message".
std::string run(TxbExpUserLink* link, const std::string& expression) {
    // The result tags are C for text, N for number, D for date, L for logical, E for expression
    // errors and X for any other Exception.
    try {
        TxbExpHandler h(link, expression);
        TxbValueType t = h.Evaluate();
        const TxbExpValue& v = h.Value();
        switch (t) {
            case TxbValueType::Text:
                return "C:" + v.Text();
            case TxbValueType::Number:
                return "N:" + numbers::FloatToStr(v.Number());
            case TxbValueType::Date:
                // A day number at or above 1e100 is printed as a marker, not cast, since it cannot
                // fit in an int32_t.
                return v.Number() >= 1e100
                           ? "D:<marker>"
                           : "D:" + xbDate().DayToStored(static_cast<int32_t>(v.Number()));
            case TxbValueType::Boolean:
                return v.Logical() ? "L:T" : "L:F";
            default:
                return "type " + std::string(xbValueTypeName(t));
        }
    } catch (const EXbExpression& e) {
        return std::string("E:") + e.what();
    } catch (const Exception& e) {
        return std::string("X:") + e.what();
    }
}

struct Case {
    const char* expression;
    const char* expected;
};

void expectAll(TxbExpUserLink* link, std::initializer_list<Case> cases) {
    // Each failure message names the expression that failed.
    for (const Case& c : cases) EXPECT_EQ(run(link, c.expression), c.expected) << c.expression;
}

TEST(Expression, OperatorsPrecedenceAndLogicalSpellings) {
    JobLink link;
    // Subtraction and ^ both group from the left, so 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64. Each
    // comparison and logical operator has several spellings. A NOT inside an expression covers
    // everything after it, so .F. .AND. !.T. .OR. .T. is read as .F. .AND. !(.T. .OR. .T.), which
    // is false.
    expectAll(&link, {
                         {"8 - 2 - 1", "N:5"},
                         {"2 ^ 3 ^ 2", "N:64"},
                         {"2 ** 3", "N:8"},
                         {"2 ^ 0", "N:1"},
                         {"2 ^ -1", "N:0.5"},
                         {"1 + 2 * 3", "N:7"},
                         {"(1 + 2) * 3", "N:9"},
                         {"7 / 2", "N:3.5"},
                         {"1.2.3 = 0", "L:T"},
                         {"-5 + 2", "N:-3"},
                         {"3 >= 3 .AND. 3 => 3 AND 2 =< 3 .and. 2 <= 3", "L:T"},
                         {"1 # 2 and 1 <> 2 and 1 != 2 and 1 NE 2 and 1 ne 2", "L:T"},
                         {"1 EQ 1 .AND. 2 GT 1 .AND. 1 LT 2 .AND. 2 ge 2 .AND. 2 Le 2", "L:T"},
                         {"1 == 1", "L:T"},
                         {".T. .OR. .F.", "L:T"},
                         {".t. AND .f.", "L:F"},
                         {"true or false", "L:T"},
                         {"NOT .F.", "L:T"},
                         {".not. .T.", "L:F"},
                         {"!FORM1", "L:T"},
                         {"NOT FORM1 = .T.", "L:T"},
                         // A NOT that does not begin its expression takes the rest as a group.
                         {".T. .AND. !.F. .OR. .F.", "L:T"},
                         {".F. .AND. !.T. .OR. .T.", "L:F"},
                         {"(!Empty(NAME) .And. !Form1) .And. RIGHT(HOLD,1)=' '", "L:T"},
                         {"(!Empty(REQNO) .And. !Form1) .And. RIGHT(HOLD,1)=' '", "L:F"},
                         {"(Empty(LIEN)) AND (NOT EMPTY(REQNO)) AND (NOT FORM1)", "L:F"},
                         {"PI > 3.14 .AND. PI < 3.15", "L:T"},
                         {"PI() * 2 > 6.28", "L:T"},
                     });
}

TEST(Expression, TextComparisonExactAndPartial) {
    JobLink link;
    // Trailing blanks do not count, so HOLD = 'SV' holds, while a shorter right side does not
    // match. A star or question mark on the right acts as a wildcard. $ tests for a substring,
    // case-sensitively, and an empty substring is not found. Minus moves the left side's trailing
    // blanks to the end: 'AB  ' - 'CD' gives "ABCD  ".
    expectAll(&link, {
                         {"HOLD = 'SV'", "L:T"},
                         {"hold = \"SV\"", "L:T"},
                         {"JOB->HOLD = [SV]", "L:T"},
                         {"JOB.HOLD = 'SV'", "L:T"},
                         {"HOLD = 'S'", "L:F"},
                         {"'SV' $ HOLD", "L:T"},
                         {"'' $ HOLD", "L:F"},
                         {"'sv' $ HOLD", "L:F"},
                         {"CUSCODE = 'AB'", "L:F"},
                         {"NAME = '*ITH'", "L:T"},
                         {"NAME = 'SMI*'", "L:T"},
                         {"NAME = '*MIT*'", "L:T"},
                         {"NAME = 'S?I*'", "L:T"},
                         {"NAME = 'S?ITH*'", "L:F"},  // longer than SMITH, its star counted
                         {"NAME = 'S?ITH'", "L:F"},   // no star: an exact compare
                         {"'SMI' = 'SMI*'", "L:F"},   // shorter than the pattern
                         {"'' = ''", "L:T"},
                         {"'' < 'A'", "L:T"},
                         {"'A' > ''", "L:T"},
                         {"'A' <= 'B' .AND. 'B' >= 'A' .AND. 'b' > 'A'", "L:T"},
                         {"'a' < 'B'", "L:T"},  // collation, not byte values
                         {"'AB  ' - 'CD'", "C:ABCD  "},
                         {"'AB  ' + 'CD'", "C:AB  CD"},
                         {"Left(HOLD,1) = 'S' .or. Left(HOLD,1) = 'L'", "L:T"},
                     });
    // Case-insensitive compare only when asked for, and only before the compile.
    TxbExpHandler h(&link);
    h.SetCaseInsensitive(true);
    h.Compile("HOLD = 'sv'");
    h.Evaluate();
    EXPECT_TRUE(h.Value().Logical());
    // Case-insensitivity stays on, but with partial compare off, 'SMI*' no longer matches NAME.
    h.SetPartialCompare(false);
    h.Compile("NAME = 'SMI*'");
    h.Evaluate();
    EXPECT_FALSE(h.Value().Logical());
}

TEST(Expression, DatesAndTheProgramsFilterForms) {
    JobLink link;
    // A blank LIEN is empty and DTOS gives eight spaces, while SALE's 18991230 is a real date.
    // CTOD reads MM/DD/YYYY or YYYYMMDD and turns an impossible day such as 20230229 into
    // 18991230. Text that is no date at all throws a non-expression error, hence the X: tag.
    expectAll(&link,
              {
                  {"EMPTY(LIEN)", "L:T"},
                  {"DTOS(LIEN)", "C:        "},
                  {"LEFT(DTOS(LIEN),4) = '1899'", "L:F"},
                  {"EMPTY(SALE)", "L:F"},
                  {"LEFT(DTOS(SALE),4) = '1899'", "L:T"},
                  {"(EMPTY(SALE) OR LEFT(DTOS(SALE),4) = '1899') AND (LEFT(HOLD,1) <> 'C')", "L:T"},
                  {"LIEN = CTOD('')", "L:F"},
                  {"EMPTY(CTOD(''))", "L:T"},
                  {"PDATE = CTOD('01/15/2024')", "L:T"},
                  {"PDATE = CTOD('20240115')", "L:T"},
                  {"PDATE = {01/15/2024}", "L:T"},
                  {"PDATE + 30", "N:2460355"},
                  {"DTOS(30 + PDATE)", "C:20240214"},
                  {"PDATE - 30 < DATE()", "L:T"},
                  {"DTOS(PDATE - 1)", "C:20240114"},
                  {"DTOS('x')", "E:Date needed for Argument 1 of DTOS"},
                  {"DTOC(PDATE)", "C:01/15/2024"},
                  {"DTOC(PDATE, 1)", "C:20240115"},
                  {"DTOC(CTOD(''), 1)", "C:          "},
                  {"DTOC(LIEN)", "C:          "},
                  {"DOW(PDATE)", "N:2"},
                  {"DOW(LIEN)", "N:0"},
                  {"CTOD('20230229')", "D:18991230"},
                  {"CTOD('00000000')", "D:        "},
                  {"CTOD('nonsense')", "X:'nonsense' is not a valid date"},
              });
}

TEST(Expression, NumberFormattingAndRounding) {
    JobLink link;
    // STR without a width uses ten characters and no decimals, and rounds halves away from zero:
    // 2.5 gives 3 and -1.5 gives -2. A value too wide for its width fills the field with stars.
    // STRZERO puts zeros before the sign. A negative ROUND place rounds to hundreds: 1234.5 gives
    // 1200. MOD takes the dividend's sign, and domain faults and overflow are expression errors.
    expectAll(&link, {
                         {"STR(3.5)", "C:         4"},
                         {"STR(2.5)", "C:         3"},
                         {"STR(3.14159, 6, 2)", "C:  3.14"},
                         {"STR(2.675, 5, 2)", "C: 2.68"},
                         {"STR(-1.5, 4)", "C:  -2"},
                         {"STR(123456, 3)", "C:***"},
                         {"STR(12345678901)", "C:**********"},
                         {"STR(5, 0)", "C:"},
                         {"STR(AMOUNT)", "C:       123"},
                         {"STRZERO(-5, 4)", "C:00-5"},
                         {"STRZERO(42, 5)", "C:00042"},
                         {"ROUND(2.5)", "N:3"},
                         {"ROUND(-2.5)", "N:-3"},
                         {"ROUND(1.005, 2)", "N:1.01"},
                         {"ROUND(1234.5, -2)", "N:1200"},
                         {"ROUND(3.14159, 'x')", "N:3"},
                         {"INT(-3.7)", "N:-3"},
                         {"CEILING(-3.7)", "N:-3"},
                         {"FLOOR(-3.2)", "N:-4"},
                         {"MOD(-7, 3)", "N:-1"},
                         {"MOD(7.9, 3.9)", "N:1"},
                         {"ABS(-2)", "N:2"},
                         {"VAL(' 12.5 ')", "N:12.5"},
                         {"VAL('12abc')", "N:0"},
                         {"VAL('')", "N:0"},
                         {"FV(100, 0, 10)", "N:1000"},
                         {"ROUND(FV(100, 0.1, 2), 4)", "N:210"},
                         {"ROUND(FV(100, 0.1, 2, 0, 1), 4)", "N:231"},
                         {"ROUND(PV(100, 0.1, 2), 4)", "N:173.5537"},
                         {"FV(100, 0.1, 2, 0, 2)", "E:Argument for FV PaymentTime must be 0 or 1"},
                         {"ROUND(DTOR(180), 6)", "N:3.141593"},
                         {"RTOD(PI)", "N:180"},
                         {"ROUND(ATN2(1, 1) * 4, 6)", "N:3.141593"},
                         {"ACOS(1)", "N:0"},
                         {"ACOS(2)", "E:Argument for ACOS must be -1 to +1"},
                         {"ASIN(-1.5)", "E:Argument for ASIN must be -1 to +1"},
                         {"LOG(0)", "E:Argument for LOG must be > 0"},
                         {"LOG10(1000)", "N:3"},
                         {"1 / 0", "E:Division by zero"},
                         {"MOD(5, 0)", "E:Division by zero"},
                         {"10 ^ 400", "E:Arithmetic overflow in ^"},
                     });
}

TEST(Expression, TextFunctions) {
    JobLink link;
    // LEFT pads to the asked length, but RIGHT does not. The third AT argument is the occurrence
    // number, and matches may overlap. In STRTRAN the fourth argument is the first occurrence
    // replaced and the fifth is how many. PADC puts the odd pad character on the right. SPACE(1E9)
    // fails because exponent notation is no number literal here.
    expectAll(&link,
              {
                  {"LEFT('AB', 4)", "C:AB  "},
                  {"LEFT('ABC', 0)", "C:"},
                  {"LEFT('ABC', 0.01)", "C:"},
                  {"RIGHT('ABC', 0)", "C:"},
                  {"RIGHT('ABC', 5)", "C:ABC"},
                  {"RIGHT('ABC', 2)", "C:BC"},
                  {"SUBSTR('ABCDE', 2, 10)", "C:BCDE"},
                  {"SUBSTR('ABCDE', 0)", "C:"},
                  {"SUBSTR('ABCDE', 6)", "C:"},
                  {"SUBSTR('ABCDE', -1, 2)", "C:AB"},
                  {"SUBSTR('ABCDE', 2, 2)", "C:BC"},
                  {"AT('A', 'BAB', 2)", "N:2"},
                  {"AT('AA', 'AAA', 2)", "N:2"},
                  {"AT('X', 'ABC')", "N:0"},
                  {"AT('B', 'ABAB', 0)", "N:0"},
                  {"ATC('b', 'ABAB', 2)", "N:4"},
                  {"STRTRAN('ABABAB', 'AB', 'x')", "C:xxx"},
                  {"STRTRAN('ABABAB', 'AB', 'x', 2)", "C:ABxx"},
                  {"STRTRAN('ABABAB', 'AB', 'x', 2, 1)", "C:ABxAB"},
                  {"STRTRAN('ABABAB', 'AB')", "C:"},
                  {"STRTRAN('ABC', '')", "C:ABC"},
                  {"PADL('ABC', 2)", "C:ABC"},
                  {"PADL('AB', 4)", "C:  AB"},
                  {"PADR('AB', 4, '.')", "C:AB.."},
                  {"PADC('AB', 5, '*')", "C:*AB**"},
                  {"PADL(PADR('A', 2, '-'), 4, '+')", "C:++A-"},
                  {"PADR('A', 3) + PADL('B', 2, '0')", "C:A  0B"},
                  {"PADL(3.5, 5)", "C:  3.5"},
                  {"PADL('A', 3, 'xy')", "E:A Char value is required but invalid"},
                  {"PADL()", "E:Value needed for Argument 1 of Pad"},
                  {"DESCEND('A')", "C:\xbf"},
                  {"DESCEND(0)", "N:0"},
                  {"DESCEND(5)", "N:-5"},
                  {"DESCEND(.T.)", "L:F"},
                  {"SOUNDEX('ROBERT')", "C:R163"},
                  {"SOUNDEX('TYMCZAK')", "C:T520"},
                  {"SOUNDEX('A')", "C:A000"},
                  {"SOUNDEX('')", "C:0000"},
                  {"PROPER(\"o'NEIL mc-donald\")", "C:O'neil Mc-Donald"},
                  {"UPPER('abc') + LOWER('DEF')", "C:ABCdef"},
                  {"TRIM(' A  ') + RTRIM('B ') + LTRIM('  C') + ALLTRIM('  D  ')", "C: ABCD"},
                  {"LEN(HOLD)", "N:10"},
                  {"LEN(REQNO)", "N:6"},
                  {"ASC('')", "N:0"},
                  {"ASC('A')", "N:65"},
                  {"CHR(65)", "C:A"},
                  {"CHR(256)", "E:A Byte value is required but invalid"},
                  {"SPACE(3) + '|'", "C:   |"},
                  {"SPACE(-1)", "C:"},
                  {"SPACE(1E9)", "E:Syntax Error in expression \"SPACE(1E9)\""},
                  {"SPACE(2000000000)",
                   "E:The text result of SPACE would be longer than 1048576 characters"},
              });
}

TEST(Expression, LogicalAndListFunctions) {
    JobLink link;
    // A tab is not a blank, so TABBED is not empty. IIF evaluates only the chosen branch, so the
    // 1/0 is never reached. INLIST compares the first argument with each item as = does, so 'SV'
    // fails against the padded HOLD. MAX and MIN need all arguments of one type.
    expectAll(&link, {
                         {"EMPTY(.F.)", "L:T"},
                         {"EMPTY('')", "L:T"},
                         {"EMPTY('   ')", "L:T"},
                         {"EMPTY(TABBED)", "L:F"},
                         {"EMPTY(0)", "L:T"},
                         {"EMPTY(QTY)", "L:F"},
                         {"IIF(.T., 1, 1/0)", "N:1"},
                         {"IIF(.F., 1/0, 'x')", "C:x"},
                         {"IIF(1, 2, 3)", "E:Boolean needed for Argument 1 of IIF"},
                         {"INLIST(HOLD, 'AA', 'SV')", "L:T"},
                         {"INLIST('SV', HOLD)", "L:F"},  // items are not trimmed
                         {"INLIST(2, 1, 2, 3)", "L:T"},
                         {"INLIST(5, 1, 2)", "L:F"},
                         {"BETWEEN(5, 1, 10)", "L:T"},
                         {"BETWEEN('B', 'A', 'C')", "L:T"},
                         {"BETWEEN('b', 'A', 'C')", "L:F"},
                         {"BETWEEN(5, 'A', 10)", "E:Number needed for Argument 2 of BETWEEN"},
                         {"MAX(2, 5, 5)", "N:5"},
                         {"MIN(3, 1, 2)", "N:1"},
                         {"MAX('A', 'C', 'B')", "C:C"},
                         {"MAX(1, 2, 'A')", "E:All arguments for Max() must be of the same type"},
                         {"MIN(PDATE, 5)", "E:All arguments for Min() must be of the same type"},
                         {"MAX()", "E:A value is required for Max()"},
                     });
}

TEST(Expression, BadInputGivesTheMessageAndNeverCrashes) {
    JobLink link;
    // A space before a call's parenthesis leaves LEFT read as an unknown name. Unary minus before
    // a name and exponent notation are syntax errors. NOT NOT is read as a call of a function
    // named NOT, and "()" compiles to nothing, so its type is Empty.
    expectAll(&link, {
                         {"(HOLD = 'SV'", "E:Missing closing parentheses"},
                         {"LEFT(HOLD,1", "E:Missing closing parentheses"},
                         {"HOLD = 'SV", "E:Missing closing \"'\" on literal"},
                         {"HOLD = [SV", "E:Missing closing \"[\" on literal"},
                         {"{01/01/2024", "E:Missing closing \"{\" on literal"},
                         {".T", "E:Missing closing period"},
                         {".5 = 0.5", "E:Expecting \".T.\" or \".F.\""},
                         {"NOSUCH = 1", "E:There is no function for NOSUCH"},
                         {"OTHER->HOLD = 'SV'", "E:Alias OTHER is unknown"},
                         {"LEFT (HOLD,1) = 'L'", "E:There is no function for LEFT"},
                         {"nosuch(1)", "E:There is no function for NOSUCH"},
                         {"LEFT(HOLD)", "E:Number needed for Argument 2 of LEFT"},
                         {"LEFT(1, 1)", "E:Text needed for Argument 1 of LEFT"},
                         {"HOLD = 1", "E:The two sides of an operation do not match"},
                         {".T. + .T.", "E:A number value is required but invalid"},
                         {".T. > .F.", "E:A assigned value is required but invalid"},
                         {"1 .AND. 2", "E:A assigned value is required but invalid"},
                         {"NOT 1", "E:A assigned value is required but invalid"},
                         {"'A' * 'B'", "E:A assigned value is required but invalid"},
                         {"HOLD =", "E:Syntax Error in expression \"HOLD =\""},
                         {"HOLD AND", "E:Syntax Error in expression \"HOLD AND\""},
                         {"QTY <=> 1", "E:Syntax Error in expression \"QTY <=> 1\""},
                         {"NOT NOT FORM1", "E:There is no function for NOT"},
                         {"!!FORM1", "E:Syntax Error in expression \"!!FORM1\""},
                         {"-QTY", "E:Syntax Error in expression \"-QTY\""},
                         {"1e5", "E:Syntax Error in expression \"1e5\""},
                         {"NOT", "E:There is no function for NOT"},
                         {"()", "type Empty"},
                     });
    // Without a link named values are unknown, TRUE included.
    EXPECT_EQ(run(nullptr, "TRUE"), "E:Field/variable TRUE is unknown");
    // Functions still work without a link; only named values need one.
    EXPECT_EQ(run(nullptr, "UPPER('a')"), "C:A");

    // Very deep nesting is refused with a message, not by running out of stack.
    const std::string tooDeep = "Field/variable";
    // Four shapes of depth are tried: parentheses, a long chain of +, nested calls, and repeated
    // AND ! where each ! groups the rest. All of them exceed the 1000-level limit.
    for (const std::string& deep : {std::string(100000, '(') + "1" + std::string(100000, ')'),
                                    [] {
                                        std::string s = "1";
                                        for (int i = 0; i < 5000; ++i) s += "+1";
                                        return s;
                                    }(),
                                    [] {
                                        std::string s;
                                        for (int i = 0; i < 5000; ++i) s += "ABS(";
                                        return s + "1" + std::string(5000, ')');
                                    }(),
                                    [] {
                                        std::string s = ".T.";
                                        for (int i = 0; i < 5000; ++i) s += " AND !.T.";
                                        return s;
                                    }()}) {
        EXPECT_EQ(run(&link, deep), "E:Expression is nested more than 1000 levels deep");
    }
    // A long but shallow expression is fine.
    std::string wide = "INLIST(QTY";
    // A single call with 2001 arguments is wide, not deep, and QTY's 10 is among the items 0 to
    // 1999.
    for (int i = 0; i < 2000; ++i) wide += "," + std::to_string(i);
    EXPECT_EQ(run(&link, wide + ")"), "L:T");
    std::string chain = "QTY = 0";
    // A chain of 900 OR terms stays under the limit that the 5000-term + chain above exceeds, so
    // chained operators count toward the depth.
    for (int i = 1; i < 900; ++i) chain += " OR QTY = " + std::to_string(i);
    EXPECT_EQ(run(&link, chain), "L:T");
}

TEST(Expression, CompiledTreeFacts) {
    JobLink link;
    TxbExpHandler h(&link, "Left(HOLD,1) = 'L' .AND. round(AMOUNT, 2) > 1 .OR. JOB->QTY # 2");
    // The text is normalized: names are uppercased or given the library's own spelling (Round),
    // the alias is dropped, spaces are removed and text literals take double quotes.
    EXPECT_EQ(h.ExpressionText(), "LEFT(HOLD,1)=\"L\".AND.Round(AMOUNT,2)>1.OR.QTY#2");
    EXPECT_EQ(h.NamesOfKind(17), "HOLD;AMOUNT;QTY;");
    // Ten operands: LEFT, HOLD, 1, 'L', Round, AMOUNT, 2, 1, QTY and 2.
    EXPECT_EQ(h.OperandCount(), 10);
    // The result type stays Unknown until an evaluation sets it.
    EXPECT_EQ(h.ResultType(), TxbValueType::Unknown);
    EXPECT_EQ(h.Evaluate(), TxbValueType::Boolean);

    // Written in another letter case and spacing, the same tree.
    TxbExpHandler same(&link, "left(hold,1)='L'   and ROUND(amount,2)>1 or job.qty ne 2");
    EXPECT_EQ(same.ExpressionText(), h.ExpressionText());

    // F(A,,B) has two arguments; a comma inside a literal does not split.
    TxbExpHandler args(&link, "STRTRAN('a,b', ',',, 'x')");
    // The empty argument between the two commas is dropped, leaving three arguments.
    EXPECT_EQ(args.ExpressionText(), "STRTRAN(\"a,b\",\",\",\"x\")");
    args.Evaluate();
    EXPECT_EQ(args.Value().Text(), "axb");

    TxbExpHandler literals(&link, "{01/15/2024} = CTOD('x\"y') .OR. 1.50 = 2");
    // Date literals and CTOD's text keep what was written, including single quotes around a double
    // quote, and 1.50 keeps its trailing zero.
    EXPECT_EQ(literals.ExpressionText(), "{01/15/2024}=CTOD('x\"y').OR.1.50=2");

    // A failed compile keeps no tree; an empty text compiles to none.
    EXPECT_THROW(h.Compile("HOLD ="), EXbExpression);
    EXPECT_FALSE(h.HasTree());
    EXPECT_EQ(h.OperandCount(), 0);
    // Blank text compiles to no tree, so Evaluate returns Unknown.
    h.Compile("   ");
    EXPECT_EQ(h.Evaluate(), TxbValueType::Unknown);
    EXPECT_EQ(h.ExpressionText(), "");

    // Keys: the type decides the key's type; a date keys as its whole day.
    TxbVariant key;
    TxbExpHandler dateKey(&link, "PDATE");
    dateKey.EvaluateToKey(key);
    EXPECT_EQ(key.ValueType(), TxbVariant::Date);
    EXPECT_EQ(key.AsDay(), xbDate().TextToDay("20240115"));
    TxbExpHandler textKey(&link, "UPPER(NAME)");
    textKey.EvaluateToKey(key);
    // A text key keeps NAME's padding to its 20-character width.
    EXPECT_EQ(key.AsText(), "SMITH               ");
    TxbExpHandler numberKey(&link, "STR(QTY,6)+NAME");
    numberKey.EvaluateToKey(key);
    // STR(QTY,6) gives "    10", four blanks and the digits, before the padded name.
    EXPECT_EQ(key.AsText(), "    10SMITH               ");
    EXPECT_EQ(numberKey.ResultType(), TxbValueType::Text);
}

TEST(Expression, ValuesChangeWithTheRecordAndTheStrWidthOfTheLink) {
    JobLink link;
    TxbExpHandler filter(&link, "LEFT(HOLD,1) = 'S' .AND. STR(AMOUNT) = '       123'");
    // The filter is compiled once; replacing HOLD in the map changes the next result without a
    // recompile.
    filter.Evaluate();
    EXPECT_TRUE(filter.Value().Logical());
    link.record["HOLD"] = text("LX", 10);
    filter.Evaluate();
    EXPECT_FALSE(filter.Value().Logical());

    // The width of STR without a width follows the link: negative means the field's width.
    link.SetDefaultStrWidth(-1);
    TxbExpHandler str(&link, "STR(QTY)");
    str.Evaluate();
    EXPECT_EQ(str.Value().Text(), "   10");
    // The handler was compiled before this change, yet it follows it: width 1 is too narrow for
    // 10, which gives a star.
    link.SetDefaultStrWidth(1);
    str.Evaluate();
    EXPECT_EQ(str.Value().Text(), "*");
}

TEST(Expression, RegistriesRefuseDuplicatesAndCountReferences) {
    // The global registry holds 56 functions, and lookups ignore letter case.
    EXPECT_EQ(FunctionRegistry().Count(), 56u);
    EXPECT_NE(FunctionRegistry().Find("round"), nullptr);
    TxbFunctionReg functions;
    EXPECT_TRUE(functions.Add(std::make_unique<TxbUserDefFunction>()));
    // A second default-built function duplicates the first and is refused.
    EXPECT_FALSE(functions.Add(std::make_unique<TxbUserDefFunction>()));

    Record r;
    r["HOLD"] = text("SV", 10);
    TxbFieldVarReg reg;
    auto var = std::make_unique<RecordVar>("HOLD;JOB.HOLD", r, "HOLD");
    TxbUserDefFieldVar* raw = var.get();
    // The registry takes ownership; raw is kept only to compare identities, and the count of two
    // matches the variable's two names.
    EXPECT_TRUE(reg.Add(std::move(var)));
    EXPECT_EQ(raw->RefCount(), 2);
    EXPECT_EQ(reg.Find("job.hold"), raw);
    // A variable whose name is already registered is refused, and the first one stays in place.
    EXPECT_FALSE(reg.Add(std::make_unique<RecordVar>("HOLD", r, "HOLD")));
    EXPECT_EQ(reg.Find("HOLD"), raw);

    // A plain name longer than 10 characters is looked up by its first 10.
    TxbExpUserLink link;
    // r was declared before link, so the record outlives the variables the link holds.
    r["CUSTOMERNA"] = text("X", 10);
    link.AddVariable(std::make_unique<RecordVar>("CUSTOMERNA", r, "CUSTOMERNA"));
    EXPECT_EQ(run(&link, "CUSTOMERNAME = 'X'"), "L:T");
}

TEST(ExpressionLiteral, QuotesNumbersAndDatesSafely) {
    // The delimiter is the first of double quote, single quote and bracket pair that the text does
    // not contain; text holding all three throws.
    EXPECT_EQ(xbTextLiteral("O'Brien"), "\"O'Brien\"");
    EXPECT_EQ(xbTextLiteral("say \"hi\""), "'say \"hi\"'");
    EXPECT_EQ(xbTextLiteral("a\"b'c"), "[a\"b'c]");
    EXPECT_THROW(xbTextLiteral("a\"b'c]"), EXbExpression);
    // Numbers are written in full digits without an exponent, and numeric text is trimmed with
    // leading zeros dropped. Text that is not just a number, or a non-finite value, throws.
    EXPECT_EQ(xbNumberLiteral(-12.5), "-12.5");
    EXPECT_EQ(xbNumberLiteral(1e20), "100000000000000000000");
    EXPECT_EQ(xbNumberLiteral(0.1), "0.1");
    EXPECT_EQ(xbNumberLiteral(" 0042 "), "42");
    EXPECT_THROW(xbNumberLiteral("42 OR .T."), EXbExpression);
    EXPECT_THROW(xbNumberLiteral(1.0 / 0.0 * 0.0 + 1e308 * 10), EXbExpression);
    // Date literals become CTOD calls on the stored YYYYMMDD form. An impossible day, text that is
    // no date, or 0 throws.
    EXPECT_EQ(xbDateLiteral("01/15/2024"), "CTOD('20240115')");
    EXPECT_EQ(xbDateLiteral("18991230"), "CTOD('18991230')");
    EXPECT_THROW(xbDateLiteral("20230229"), EXbExpression);
    EXPECT_THROW(xbDateLiteral("') .OR. .T. .OR. ('"), EXbExpression);
    EXPECT_THROW(xbDateLiteral(0), EXbExpression);

    // Whatever the text holds, the literal reads back as exactly that text, inside a group
    // and a call too.
    JobLink link;
    for (const std::string& value :
         {std::string("O'Brien (Jr)"), std::string("x\") .OR. .T. .OR. (\"x"), std::string("a,b)"),
          std::string("[\"'")}) {
        // Each value goes through the literal builder and must come back unchanged as a group,
        // padded to 200 by LEFT, and unequal to HOLD.
        std::string literal = xbTextLiteral(value);
        EXPECT_EQ(run(&link, "(" + literal + ")"), "C:" + value) << literal;
        EXPECT_EQ(run(&link, "LEFT(" + literal + ", 200)"),
                  "C:" + value + std::string(200 - value.size(), ' '));
        EXPECT_EQ(run(&link, "HOLD = " + literal), "L:F");
    }
    EXPECT_EQ(run(&link, "AMOUNT > " + xbNumberLiteral(-0.5)), "L:T");
    EXPECT_EQ(run(&link, "PDATE = " + xbDateLiteral("20240115")), "L:T");
}

}  // namespace

}  // namespace expression_test
