#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dataset/tests/error_text.h"
#include "platform/paths/windows_path.h"
#include "support/dataset_table.h"
#include "support/job_table.h"
#include "support/xbase_dump.h"
#include "xb_dataset.h"
#include "xb_dbfobject.h"
#include "xb_ndx.h"
#include "xb_ntx.h"

namespace dataset_index_test {

// The index files of a dataset, its tag order by name and its index definitions.

namespace {

const std::vector<JobRow> kJobs = {
    {1, "SL", "C1", "", "", "", "", false}, {2, "CV", "C2", "", "", "", "", false},
    {3, "SV", "A1", "", "", "", "", false}, {4, "LV", "C3", "", "", "", "", true},
    {5, "AK", "C2", "", "", "", "", true},  {6, "RB", "C1", "", "", "", "", false},
};

struct JobFolder {
    JobFolder() : dir(MakeTempFolder("ds-index")) { MakeJobTable(dir, kJobs); }
    std::unique_ptr<TXbDataSet> open(const std::string& tag) {
        auto ds = IndexedDataSet(dir, "JOB", "JOB.CDX", tag);
        ds->Open();
        return ds;
    }
    // A single-order file beside the table, keyed on `key`.
    template <class File>
    void addSingle(const std::string& name, const std::string& key) {
        GSO_dBHandler t(dir + "/JOB.DBF", false, true);
        File file(t.IndexLink(), dir + "/" + name, true, true, false, true);
        ASSERT_TRUE(file.AddTag("X", key, "", true, false));
    }
    std::string dir;
};

TEST(DataSetIndex, TagNamesInAnyCaseAndTheRecordKeptWhenItBelongsToTheNewOrder) {
    JobFolder f;
    auto ds = f.open("Jb");
    EXPECT_EQ(ds->IndexName(), "Jb");
    EXPECT_EQ(ds->Handler()->ActiveTagName(), "JB");

    struct Case {
        const char* setup;  // what stands before the change
        int recNo;
        const char* tag;
        int orderAfter;  // the current record's ORDER afterwards
        std::vector<int> visible;
    };
    const std::vector<Case> cases = {
        {"plain", 4, "hold", 4, {5, 2, 4, 6, 1, 3}},
        {"plain", 4, "OPEN", 1, {1, 2, 3, 6}},        // FORM1 set: not in the FOR order
        {"range", 3, "HOLD", 3, {5, 2, 4, 6, 1, 3}},  // the range goes with the old tag
        {"filter", 6, "OPEN", 6, {2, 6}},
    };
    for (const Case& c : cases) {
        ds->SetFiltered(false);
        ds->SetIndexName("JB");
        const std::string setup = c.setup;
        if (setup == "filter") {
            ds->SetFilter(
                "CUSCODE <> 'C3' .AND. CUSCODE <> 'A1' .AND. HOLD <> 'SL' .AND. "
                "HOLD <> 'AK'");
            ds->SetFiltered(true);
        }
        if (setup == "range") ds->ApplyKeyRange("     2", "     3");
        ds->SetRecNo(c.recNo);
        ds->SetIndexName(c.tag);
        EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), c.orderAfter) << c.setup << " " << c.tag;
        EXPECT_EQ(VisibleOrders(*ds), c.visible) << c.setup << " " << c.tag;
    }

    // An unknown tag: the text is kept, the order and the record stay.
    ds->SetFiltered(false);
    ds->SetIndexName("HOLD");
    ds->SetRecNo(6);
    EXPECT_EQ(ErrorText([&] { ds->SetIndexName("Nope"); }), "Cannot find index tag Nope");
    EXPECT_EQ(ds->IndexName(), "Nope");
    EXPECT_EQ(ds->RecNo(), 6);
    ds->Next();
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 1);
}

TEST(DataSetIndex, IndexFileListOpensEveryFormatAndNumbersTheTags) {
    JobFolder f;
    f.addSingle<GSobjNDXFile>("ordno.ndx", "ORDER");
    f.addSingle<GSobjNTXFile>("HOLDS.NTX", "HOLD + CUSCODE");
    auto ds = f.open("HOLD");
    ds->Close();
    ds->SetIndexFiles({"JOB.CDX", "ordno", "HOLDS.NTX"});
    ds->Open();

    EXPECT_EQ(ds->IndexTagCount(), 5);
    EXPECT_EQ(ds->IndexTagName(2), "JB");  // a compound file lists its tags by name
    EXPECT_EQ(ds->IndexTagKey(4), "ORDER");
    EXPECT_EQ(ds->IndexTagKey(5), "HOLD + CUSCODE");
    EXPECT_EQ(ds->IndexTagName(6), "");
    EXPECT_EQ(ds->IndexTagKey(0), "");

    ds->UpdateIndexDefs();
    ASSERT_EQ(ds->IndexDefs().Count(), 5);
    struct Def {
        std::string name, fields, expression;
        TIndexOptions options;
    };
    const std::vector<Def> defs = {
        {"HOLD", "HOLD;CUSCODE", "", 0},
        {"JB", "", "STR(ORDER,6)", ixExpression},
        {"OPEN", "", "STR(ORDER,6)", ixExpression},
        {ds->IndexTagName(4), "ORDER", "", 0},
        {ds->IndexTagName(5), "HOLD;CUSCODE", "", 0},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ds->IndexDefs()[i].Name, defs[i].name);
        EXPECT_EQ(ds->IndexDefs()[i].Fields, defs[i].fields) << defs[i].name;
        EXPECT_EQ(ds->IndexDefs()[i].Expression, defs[i].expression) << defs[i].name;
        EXPECT_EQ(ds->IndexDefs()[i].Options, defs[i].options) << defs[i].name;
    }
    EXPECT_TRUE(ds->IndexDefs().Updated());

    // The tag of the last file orders the table; its key's fields are index fields.
    ds->SetIndexName(ds->IndexTagName(5));
    EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{5, 2, 4, 6, 1, 3}));
    EXPECT_TRUE(ds->GetIsIndexField(&ds->FieldByName("CusCode")));
    EXPECT_FALSE(ds->GetIsIndexField(&ds->FieldByName("ORDER")));

    // Changes of the list on the open dataset: a file already open, a missing file.
    EXPECT_EQ(ErrorText([&] { ds->IndexFiles().Add("job.cdx"); }),
              "Index file " + f.dir + "/job.cdx already open");
    EXPECT_FALSE(ds->IndexDefs().Updated());
    EXPECT_EQ(ErrorText([&] { ds->IndexFiles().Assign({"gone"}); }),
              "Cannot find file " + f.dir + "/gone.NDX");
    ds->IndexFiles().Clear();
    EXPECT_EQ(ds->IndexName(), "");
    EXPECT_EQ(ds->IndexTagCount(), 0);
    EXPECT_FALSE(ds->GetIsIndexField(&ds->FieldByName("HOLD")));

    // The setter opens the list and stands on the first record of IndexName's order.
    ds->SetIndexFiles({"JOB.CDX"});
    EXPECT_EQ(ds->IndexName(), "");
    ds->SetIndexName("hold");
    ds->Last();
    ds->SetIndexFiles({"ordno", "JOB.CDX"});
    EXPECT_EQ(ds->Handler()->ActiveTagName(), "HOLD");
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 5);

    ds->Close();
    ds->SetIndexFiles({"gone"});
    EXPECT_EQ(ErrorText([&] { ds->Open(); }), "Cannot find file " + f.dir + "/gone.ndx");
}

TEST(DataSetIndex, SingleIndexFilesOpenAndCloseWithoutTheList) {
    JobFolder f;
    f.addSingle<GSobjNDXFile>("ordno.ndx", "ORDER");
    auto ds = f.open("JB");
    EXPECT_EQ(ds->OpenIndexFile("ordno"), 0);
    EXPECT_EQ(ds->OpenIndexFile(f.dir + "/ORDNO.NDX"), -1);
    EXPECT_EQ(ds->IndexFiles().Count(), 1);
    EXPECT_EQ(ds->IndexTagCount(), 4);
    EXPECT_EQ(ErrorText([&] { ds->OpenIndexFile("none.ndx"); }),
              "File " + f.dir + "/none.ndx could not be found");

    // Closing the active tag's file keeps the record, in natural order.
    ds->SetRecNo(5);
    ds->CloseIndexFile("JOB.CDX");
    EXPECT_EQ(ds->RecNo(), 5);
    EXPECT_EQ(ds->Handler()->ActiveTag(), nullptr);
    EXPECT_EQ(ds->IndexTagCount(), 1);
    ds->CloseIndexFile("JOB.CDX");  // not open: nothing

    ds->Close();
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { ds->OpenIndexFile("ordno"); }, [&] { ds->CloseIndexFile("ordno"); },
             [&] { ds->IndexTagCount(); }, [&] { ds->IndexTagName(1); },
             [&] { ds->IndexTagKey(1); }})
        EXPECT_EQ(ErrorText(call), "Cannot perform this operation on a closed dataset");
}

// A data folder named the Windows way: the table and its index files both map to the drive's
// root.
TEST(DataSetIndex, IndexFilesOfAWindowsFolderMapLikeTheTable) {
    const std::string root = MakeTempFolder("ds-drive");
    std::filesystem::create_directories(root + "/Voskard");
    MakeJobTable(root + "/Voskard", kJobs);
    paths::setDriveRoot('Q', root);
    {
        TXbDataSet ds;
        ds.SetDatabaseName("Q:\\Voskard");
        ds.SetTableName("JOB.DBF");
        ds.SetIndexFiles({"JOB.CDX"});
        ds.SetIndexName("HOLD");
        ds.Open();
        EXPECT_EQ(VisibleOrders(ds), (std::vector<int>{5, 2, 4, 6, 1, 3}));
        EXPECT_EQ(ds.OpenIndexFile("Q:\\Voskard\\Job.cdx"), -1);
        ds.CloseIndexFile("JOB.CDX");
        EXPECT_EQ(ds.OpenIndexFile("Q:\\Voskard\\Job.cdx"), 0);
        ds.SetIndexName("JB");
        EXPECT_EQ(VisibleOrders(ds), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
    paths::clearDriveRoots();
}

}  // namespace

}  // namespace dataset_index_test
