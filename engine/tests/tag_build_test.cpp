/*
 * Tests that index tags built by reading key bytes straight from the records match tags built by
 * evaluating each key expression, byte for byte. MakeKeysTable fills a table with seeded
 * pseudo-random rows. BuildTags adds each kTags entry to a fresh index file through a given
 * IndexedTable link, optionally reindexing, and EvaluatingLink wraps the handler's own link so the
 * same build runs by evaluation. A second test asks the link which expressions it reads from the
 * record and at what offset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_cdx.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"

namespace tag_build_test {

// A tag whose key is one character field is built from the record bytes; every other tag
// through its expression. Both must write the same index file.

namespace {

// The table as the index sees it, without the record-bytes path: every build evaluates.
class EvaluatingLink : public IndexedTable {
  public:
    // Each override forwards to the wrapped link; CharacterFieldKey is not overridden here. Only a
    // reference is held, so the wrapped table must outlive this object.
    explicit EvaluatingLink(IndexedTable& t) : t_(t) {}
    std::string TablePath() const override { return t_.TablePath(); }
    int32_t RecordCount() override { return t_.RecordCount(); }
    bool HoldsRecord(int32_t n) override { return t_.HoldsRecord(n); }
    int32_t CurrentRecordNumber() const override { return t_.CurrentRecordNumber(); }
    bool ExactSetting() const override { return t_.ExactSetting(); }
    std::unique_ptr<IndexExpression> CompileIndexExpression(const std::string& text,
                                                            int strWidth) override {
        return t_.CompileIndexExpression(text, strWidth);
    }
    void LoadRecordForBuild(int32_t n) override { t_.LoadRecordForBuild(n); }
    void FinishBuildScan() override { t_.FinishBuildScan(); }
    bool HasSavedRecord() const override { return t_.HasSavedRecord(); }
    bool RecordModified() const override { return t_.RecordModified(); }
    void WithSavedRecord(const std::function<void()>& work) override { t_.WithSavedRecord(work); }
    bool HasProductionIndexFlag() const override { return t_.HasProductionIndexFlag(); }
    void SetProductionIndexFlag() override { t_.SetProductionIndexFlag(); }
    bool FieldLayout(const std::string& name, int& width, int& decimals) const override {
        return t_.FieldLayout(name, width, decimals);
    }
    bool IsEnciphered() const override { return t_.IsEnciphered(); }
    void DecipherBlock(uint8_t* bytes, int count) override { t_.DecipherBlock(bytes, count); }
    void EncipherBlock(uint8_t* bytes, int count) override { t_.EncipherBlock(bytes, count); }

  private:
    IndexedTable& t_;
};

std::string MakeKeysTable(const std::string& dir, int rows) {
    const std::string path = dir + "/KEYS.DBF";
    GSO_DBFoxBuild build(path);
    build.AddFieldDesc("NAME", 'C', 30, 0);
    build.AddFieldDesc("PI", 'C', 5, 0);  // named like a built-in value: not a field key
    build.AddFieldDesc("CODE", 'C', 3, 0);
    build.AddFieldDesc("AMT", 'N', 10, 2);
    build.AddFieldDesc("SALE", 'D', 8, 0);
    build.AddFieldDesc("LONGTEXT", 'C', 100, 0);
    build.WriteNewTable();
    GSO_dBHandler t(path, false, true);
    // x steps through a 32-bit linear congruential sequence from seed 7, wrapping on overflow, so
    // every run builds the same rows.
    uint32_t x = 7;
    for (int i = 1; i <= rows; ++i) {
        x = x * 1103515245u + 12345u;
        std::string name;
        // Names cycle by i % 6 through empty, repeated, control-byte, leading-blank and numbered
        // texts, so duplicates, blanks and padding order all reach the tags. Later rules win: i =
        // 13 gets "SAME" and then "A", and i = 66 gets 30 "W"s.
        switch (i % 6) {
            case 0:
                name = "";
                break;
            case 1:
                name = "SAME";
                break;
            case 2:
                name = "A\x01";
                break;  // sorts before "A " padded, after "A"
            case 3:
                name = "  leading";
                break;
            default:
                name = "N" + std::to_string(x % 100000);
                break;
        }
        if (i % 11 == 0) name = std::string(30, 'W');
        if (i % 13 == 0) name = "A";
        t.BlankRecord();
        t.PutText("NAME", name);
        t.PutText("PI", std::to_string(x % 7));
        t.PutText("CODE", std::to_string(x % 5));
        // Every fourth AMT and every third SALE stay blank; AMT spans -100.00 to 100.00, since x %
        // 20001 runs 0 to 20000.
        if (i % 4 != 0) t.PutNumber("AMT", static_cast<double>(x % 20001) / 100.0 - 100.0);
        if (i % 3 != 0) t.PutDate("SALE", 2451545 + static_cast<int32_t>(x % 3000));
        // LONGTEXT is 1 to 90 "q"s followed by i % 40, so key lengths vary.
        t.PutText("LONGTEXT", std::string(1 + x % 90, 'q') + std::to_string(i % 40));
        t.AppendRecord();
        // Every 17th record is marked deleted after its append.
        if (i % 17 == 0) t.MarkDeleted();
    }
    return path;
}

struct TagCase {
    const char* name;
    const char* key;
    const char* forExpr;
    bool ascending, unique;
};

// Covers both directions, unique and FOR tags, a lower-case padded name, a field named like a
// built-in value, non-character fields and compound expressions.
const TagCase kTags[] = {
    {"NAME", "NAME", "", true, false},           {"NAMEDESC", "NAME", "", false, false},
    {"NAMEUNIQ", "NAME", "", true, true},        {"NAMEDU", " name ", "", false, true},
    {"NAMEFOR", "NAME", "AMT > 0", true, false}, {"LONG", "LONGTEXT", "", true, false},
    {"LONGUNIQ", "LONGTEXT", "", true, true},    {"PI", "PI", "", true, false},
    {"CODENAME", "CODE+NAME", "", true, false},  {"AMT", "AMT", "", false, false},
    {"SALE", "SALE", "", true, false},           {"UPNAME", "UPPER(NAME)", "", true, false},
};

// Builds every tag of kTags into `file` through `link`, then, with `reindex`, rebuilds them.
void BuildTags(IndexedTable* link, const std::string& file, bool reindex) {
    GSobjCDXFile cdx(link, file, true, true, false, true);
    for (const TagCase& c : kTags)
        ASSERT_TRUE(cdx.AddTag(c.name, c.key, c.forExpr, c.ascending, c.unique)) << c.name;
    if (reindex) cdx.Reindex();
}

// The tables have 5000 rows, no rows, and 700 rows under a key, so an empty table and enciphered
// records are checked as well.
TEST(TagBuild, KeysFromRecordBytesWriteTheSameFileAsEvaluatedKeys) {
    struct Table {
        const char* label;
        int rows;
        const char* password;
    };
    for (const Table& c :
         {Table{"rows", 5000, ""}, Table{"empty", 0, ""}, Table{"enciphered", 700, "key"}}) {
        SCOPED_TRACE(c.label);
        const std::string dir = MakeTempFolder(std::string("tag-build-") + c.label);
        const std::string dbf = MakeKeysTable(dir, c.rows);
        if (*c.password != 0) {
            GSO_dBHandler t(dbf, false, true);
            t.ChangePassword(c.password);
        }
        GSO_dBHandler t(dbf, false, true, c.password);
        EvaluatingLink evaluating(*t.IndexLink());
        // Each pass writes to its own files: a plain build, then a build followed by Reindex.
        for (bool reindex : {false, true}) {
            const std::string direct = dir + (reindex ? "/DIRECT2.CDX" : "/DIRECT.CDX");
            const std::string evaluated = dir + (reindex ? "/EVAL2.CDX" : "/EVAL.CDX");
            BuildTags(t.IndexLink(), direct, reindex);
            BuildTags(&evaluating, evaluated, reindex);
            const std::string a = ReadBytes(direct), b = ReadBytes(evaluated);
            ASSERT_EQ(a.size(), b.size());
            // On a mismatch the lambda finds the first byte offset where the files differ.
            EXPECT_TRUE(a == b) << "first difference at " << [&] {
                size_t i = 0;
                while (i < a.size() && a[i] == b[i]) ++i;
                return i;
            }();
            // Both leave the last record current, as a build by evaluation does.
            EXPECT_EQ(t.RecordNumber(), c.rows);
        }
    }
}

// Which keys take the record-bytes path: a bare character field name only, resolved as the
// expression compiler resolves it.
TEST(TagBuild, OnlyABareCharacterFieldNameIsReadFromTheRecord) {
    const std::string dir = MakeTempFolder("tag-build-names");
    GSO_dBHandler t(MakeKeysTable(dir, 3), false, true);
    struct Case {
        const char* expression;
        bool direct;
        int offset, width;
    };
    // Offsets follow the field widths in order from 1: CODE is 1 + 30 + 5 = 36, LONGTEXT 36 + 3 +
    // 10 + 8 = 57. " name " resolves to NAME despite its case and blanks.
    for (const Case& c :
         {Case{"NAME", true, 1, 30}, Case{" name ", true, 1, 30}, Case{"LONGTEXT", true, 57, 100},
          Case{"CODE", true, 36, 3}, Case{"PI", false, 0, 0}, Case{"AMT", false, 0, 0},
          Case{"SALE", false, 0, 0}, Case{"NAME+''", false, 0, 0}, Case{"KEYS->NAME", false, 0, 0},
          Case{"NOSUCH", false, 0, 0}, Case{"", false, 0, 0}}) {
        SCOPED_TRACE(c.expression);
        // The outputs start at -1 so the checks can only pass on values the call wrote.
        int offset = -1, width = -1, recordLength = -1;
        EXPECT_EQ(t.IndexLink()->CharacterFieldKey(c.expression, offset, width, recordLength),
                  c.direct);
        if (!c.direct) continue;
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(recordLength, static_cast<int>(t.RecordLength()));
    }
}

}  // namespace

}  // namespace tag_build_test
