#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/date_format.h"
#include "platform/dataset/tests/error_text.h"
#include "support/child_process.h"
#include "support/dataset_table.h"
#include "support/xbase_dump.h"
#include "xb_cdx.h"
#include "xb_dataset.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"

namespace xb_dataset_locate_test {

// Locate, FindByFields and Lookup on a small job table with a compound index.

namespace {

struct JobRow {
    const char* cuscode;
    int ordno;
    const char* name;
    const char* make;
    const char* x;
    bool paid;
    const char* notes;
};

// Record numbers follow the rows. In tag order ACE (4) comes before ACME (2, 6), and ACME SAGE
// (6) before ACME SMITH (2); by NAME, ADAMS (5) before YOUNG (3).
const JobRow kRows[] = {
    {"BOLT", 101, "JONES", "DODGE", "1", true, "keys in office"},
    {"ACME", 102, "SMITH", "CHEVY", "1", false, ""},
    {"ZED", 103, "YOUNG", "FORD", "1", false, ""},
    {"ACE", 104, "BAKER", "Honda", "2", false, ""},
    {"MAX", 105, "ADAMS", "FORD", "1", false, ""},
    {"ACME", 106, "SAGE", "CHEVY", "2", false, ""},
    {"ZED", 107, "NOBODY", "", "", false, ""},
};

void putRow(GSO_dBHandler& h, const JobRow& r) {
    h.BlankRecord();
    h.PutText("CUSCODE", r.cuscode);
    h.PutNumber("ORDNO", r.ordno);
    h.PutText("NAME", r.name);
    h.PutText("MAKE", r.make);
    h.PutText("X", r.x);
    h.PutLogical("PAID", r.paid);
    h.PutText("SALE", r.ordno == 103 ? "20260315" : "");
    if (*r.notes) h.PutText("NOTES", r.notes);
    h.AppendRecord();
}

// JOB.DBF with JOB.CDX. Tags in the file's (name) order: ACTIVE (CUSCODE, only unpaid),
// BYNAME (NAME+CUSCODE), CUSCODE, CUSNAME (CUSCODE+NAME), CUSORD (CUSCODE+STR(ORDNO,6)),
// ORDNO (a number).
std::string makeJobTable(const std::string& dir) {
    const std::string path = dir + "/JOB.DBF";
    GSO_DBFoxBuild build(path);
    build.AddFieldDesc("CUSCODE", 'C', 8, 0);
    build.AddFieldDesc("ORDNO", 'N', 6, 0);
    build.AddFieldDesc("NAME", 'C', 12, 0);
    build.AddFieldDesc("MAKE", 'C', 10, 0);
    build.AddFieldDesc("X", 'C', 2, 0);
    build.AddFieldDesc("PAID", 'L', 1, 0);
    build.AddFieldDesc("SALE", 'D', 8, 0);
    build.AddFieldDesc("NOTES", 'M', 10, 0);
    build.WriteNewTable();
    GSO_dBHandler h(path, false, true);
    for (const JobRow& r : kRows) putRow(h, r);
    GSobjCDXFile cdx(h.IndexLink(), dir + "/JOB.CDX", true, true, false, true);
    EXPECT_TRUE(cdx.AddTag("CUSCODE", "CUSCODE", "", true, false));
    EXPECT_TRUE(cdx.AddTag("CUSNAME", "CUSCODE+NAME", "", true, false));
    EXPECT_TRUE(cdx.AddTag("BYNAME", "NAME+CUSCODE", "", true, false));
    EXPECT_TRUE(cdx.AddTag("ACTIVE", "CUSCODE", "!PAID", true, false));
    EXPECT_TRUE(cdx.AddTag("ORDNO", "ORDNO", "", true, false));
    EXPECT_TRUE(cdx.AddTag("CUSORD", "CUSCODE+STR(ORDNO,6)", "", true, false));
    return path;
}

std::unique_ptr<TXbDataSet> openJob(const std::string& dir, const std::string& tag = "",
                                    const std::string& filter = "") {
    auto ds = IndexedDataSet(dir, "JOB.DBF", "JOB.CDX", tag);
    ds->SetFilter(filter);
    ds->SetFiltered(!filter.empty());
    ds->Open();
    return ds;
}

class DataSetLocate : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = MakeTempFolder("ds-locate");
        makeJobTable(dir_);
    }
    std::string dir_;
};

TEST_F(DataSetLocate, FindsTheRecordThroughATagOrByScan) {
    struct Case {
        const char* order;   // active tag
        const char* filter;  // xBase filter
        const char* fields;
        std::vector<Variant> values;
        TLocateOptions options;
        int expected;  // record number, 0 when nothing is found
        const char* why;
    };
    const Case cases[] = {
        {"", "", "CUSCODE", {"ACME"}, 0, 2, "exact through the tag"},
        {"", "", "CusCode", {"AC"}, 0, 0, "a key's beginning is no exact match"},
        // A scan would give record 2; the tag's order puts ACE first.
        {"", "", "CUSCODE", {"AC"}, loPartialKey, 4, "partial through the tag"},
        {"", "", " cuscode ", {"BOLT"}, 0, 1, "the FOR tag, which lacks BOLT, is passed over"},
        {"",
         "",
         "CUSCODE;NAME",
         {"ACME", "S"},
         loPartialKey,
         6,
         "two fields through CUSCODE+NAME, not NAME+CUSCODE"},
        {"",
         "",
         "CUSCODE;NAME",
         {Variant(std::vector<Variant>{"ACME", "SMITH"})},
         0,
         2,
         "values as one array"},
        {"", "", "NAME;CUSCODE", {"SAGE", "ACME"}, 0, 6, "the other order through BYNAME"},
        {"CUSNAME", "", "CUSCODE", {"ACME"}, 0, 6, "a compound active tag sought by its beginning"},
        // A blank ORDNO makes "     0", not blanks: only the CUSCODE part of the key is sought.
        {"CUSORD", "", "CUSCODE", {"ACME"}, 0, 2, "a key that goes on past the field"},
        {"CUSORD", "", "CUSCODE;ORDNO", {"ACME", 106}, 0, 6, "the whole key"},
        // In BYNAME order ADAMS (5) comes first; the scan gives the lowest record number.
        {"BYNAME", "", "MAKE", {"FORD"}, 0, 3, "no fitting tag: physical order"},
        {"", "", "MAKE", {"honda"}, loCaseInsensitive, 4, "case ignored by scan"},
        {"", "", "MAKE", {"honda"}, 0, 0, "case kept by scan"},
        {"", "", "MAKE", {"Hon"}, loPartialKey, 4, "partial by scan"},
        {"", "", "CUSCODE;X", {"ACME", "2"}, 0, 6, "a one-character last field name is used whole"},
        {"", "", "ORDNO", {105}, 0, 5, "a number through a numeric tag"},
        {"", "", "MAKE", {Variant()}, 0, 7, "Null stands for an empty text"},
        {"", "!PAID", "CUSCODE", {"BOLT"}, 0, 0, "through a tag, past the filter"},
        {"", "!PAID", "MAKE", {"DODGE"}, 0, 0, "by scan, past the filter"},
        {"BYNAME", "!PAID", "MAKE", {"CHEVY"}, 0, 2, "filter and order"},
        {"", "", "PAID;CUSCODE", {true, "BOLT"}, 0, 1, "a logical"},
        {"", "", "NOTES", {"keys in office"}, 0, 1, "a memo's text"},
        {"", "", "SALE", {Variant::fromDateTime(dates::EncodeDate(2026, 3, 15))}, 0, 3, "a date"},
        {"", "", "MAKE", {"TESLA"}, 0, 0, "nothing matches"},
        // Cut to the field's width these would be BOLT and FORD.
        {"", "", "CUSCODE", {"BOLT    X"}, 0, 0, "a text wider than the field, tag"},
        {"", "", "MAKE", {"FORD      Z"}, loPartialKey, 0, "a text wider than the field, scan"},
        // Record 1 is paid, so the ACTIVE order cannot show it.
        {"ACTIVE", "", "MAKE", {"DODGE"}, 0, 0, "a match outside the active order"},
    };
    const auto memoSize = std::filesystem::file_size(dir_ + "/JOB.FPT");
    for (const Case& c : cases) {
        auto ds = openJob(dir_, c.order, c.filter);
        ds->Last();
        const int before = ds->RecNo();
        const bool found = ds->Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expected != 0) << c.why;
        EXPECT_EQ(ds->RecNo(), c.expected ? c.expected : before) << c.why;
        if (found) {
            EXPECT_EQ(ds->FieldByName("ORDNO").AsInteger(), 100 + c.expected) << c.why;
        }
    }
    // Searching a memo never writes into the memo file.
    EXPECT_EQ(std::filesystem::file_size(dir_ + "/JOB.FPT"), memoSize);
}

TEST_F(DataSetLocate, FindByFieldsFromTheCurrentRecordWalksEveryMatch) {
    for (const char* order : {"", "BYNAME"}) {
        auto ds = openJob(dir_, order);
        ds->SetRecNo(1);
        std::vector<int> seen;
        while (ds->FindByFields("MAKE", {"FORD"}, -1, 0)) seen.push_back(ds->RecNo());
        EXPECT_EQ(seen, (std::vector<int>{3, 5})) << order;
        EXPECT_EQ(ds->RecNo(), 5);
        EXPECT_TRUE(ds->FindByFields("CUSCODE", {"ACME"}, 2, 0));
        EXPECT_EQ(ds->RecNo(), 6);
    }
}

TEST_F(DataSetLocate, LookupGivesValuesAndLeavesTheRecord) {
    auto ds = openJob(dir_, "CUSCODE");
    ds->SetRecNo(5);
    Variant v = ds->Lookup("CUSCODE", {"ZED"}, "NAME;ORDNO");
    ASSERT_EQ(v.kind(), Variant::Array);
    EXPECT_EQ(v.Items()[0].AsString(), "YOUNG");
    EXPECT_EQ(v.Items()[1].AsInteger(), 103);
    EXPECT_EQ(ds->Lookup("MAKE", {"DODGE"}, "CUSCODE").AsString(), "BOLT");
    EXPECT_TRUE(ds->Lookup("CUSCODE", {"NOPE"}, "NAME").IsNull());
    EXPECT_EQ(ds->RecNo(), 5);
    EXPECT_EQ(ds->FieldByName("NAME").AsString(), "ADAMS");
    ds->Next();
    EXPECT_EQ(ds->RecNo(), 3);  // ZED follows MAX in the tag

    // Lookup only reads the record: one the active order leaves out (paid BOLT, a range)
    // still gives its values, and the dataset stays where it was.
    auto active = openJob(dir_, "ACTIVE");
    active->ApplyKeyRange("ZED", "ZED");
    const int before = active->RecNo();
    EXPECT_EQ(active->Lookup("MAKE", {"DODGE"}, "CUSCODE").AsString(), "BOLT");
    EXPECT_EQ(active->Lookup("NAME", {"BAKER"}, "ORDNO").AsInteger(), 104);
    EXPECT_EQ(active->RecNo(), before);
    EXPECT_FALSE(active->Locate("MAKE", "DODGE", 0));
}

TEST_F(DataSetLocate, Errors) {
    auto ds = openJob(dir_);
    EXPECT_NE(ErrorText([&] { ds->Locate("NOSUCH", "x", 0); }).find("There is no field name"),
              std::string::npos);
    EXPECT_EQ(ds->RecNo(), 1);
    ds->Close();
    const std::string closed = "Cannot perform this operation on a closed dataset";
    EXPECT_EQ(ErrorText([&] { ds->Locate("CUSCODE", "ACME", 0); }), closed);
    EXPECT_EQ(ErrorText([&] { ds->FindByFields("CUSCODE", {"ACME"}, -1, 0); }), closed);
    EXPECT_EQ(ErrorText([&] { ds->Lookup("CUSCODE", {"ACME"}, "NAME"); }), closed);
}

// Each search meets an append that this dataset has not seen yet.
TEST_F(DataSetLocate, SeesAnotherProcessesAppend) {
    auto ds = openJob(dir_, "BYNAME");
    auto appendInChild = [&](const JobRow& row) {
        return RunInChild([&] {
            GSO_dBHandler h(dir_ + "/JOB.DBF", true, true);
            h.OpenIndexFile(dir_ + "/JOB.CDX");
            putRow(h, row);
            return 0;
        });
    };
    ASSERT_EQ(appendInChild({"NEWCO", 108, "ZIMMER", "TESLA", "3", false, ""}), 0);
    ASSERT_TRUE(ds->Locate("CUSCODE", "NEWCO", 0));  // through the tag
    EXPECT_EQ(ds->RecNo(), 8);
    ASSERT_EQ(appendInChild({"NEWER", 109, "YATES", "SAAB", "3", false, ""}), 0);
    ASSERT_TRUE(ds->Locate("MAKE", "SAAB", 0));  // by scan
    EXPECT_EQ(ds->RecNo(), 9);
}

}  // namespace

}  // namespace xb_dataset_locate_test
