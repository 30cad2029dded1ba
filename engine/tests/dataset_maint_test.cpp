/*
 * Each test writes the six-row JOB table, opens it on tag "Jb" either shared or exclusive, and
 * deletes rows by record number. It then runs Pack, Zap, RecallRecord or RebuildIndexes and checks
 * record counts, visible ORDER lists, deletion marks and error texts. Pack, Zap and RebuildIndexes
 * are refused on a shared open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dataset/tests/error_text.h"
#include "support/dataset_table.h"
#include "support/job_table.h"
#include "support/xbase_dump.h"
#include "xb_dataset.h"
#include "xb_dbsy.h"

namespace dataset_maint_test {

// Pack, zap, reindex and recall through the dataset.

namespace {

const std::vector<JobRow> kJobs = {
    {1, "SL", "C1", "", "", "", "", false},         {2, "CV", "C2", "18991230", "", "", "", false},
    {3, "SV", "C1", "20260501", "", "", "", false}, {4, "LV", "C3", "", "", "", "", true},
    {5, "AK", "C2", "18991230", "", "", "", true},  {6, "RB", "C1", "20250101", "", "", "", false},
};

// Exclusive access is set before Open, since it governs how the file is opened.
std::unique_ptr<TXbDataSet> jobDataSet(const std::string& dir, bool exclusive) {
    auto ds = IndexedDataSet(dir, "JOB.DBF", "JOB.CDX", "Jb");
    ds->SetExclusive(exclusive);
    ds->Open();
    return ds;
}

// Takes record numbers, not ORDER values.
void deleteOrders(TXbDataSet& ds, std::initializer_list<int> recNos) {
    for (int n : recNos) {
        ds.SetRecNo(n);
        ds.Delete();
    }
}

// The filter's bits are built again over the packed records: kept as they were, they would
// now mark other records.
TEST(DataSetMaintenance, PackKeepsOrderAndFilterOverThePackedRecords) {
    const std::string dir = MakeTempFolder("ds-pack");
    MakeJobTable(dir, kJobs);
    auto ds = jobDataSet(dir, true);
    // With records 2 and 5 deleted and hidden, the no-sale rows {1,2,4,5} narrow to {1,4}.
    deleteOrders(*ds, {2, 5});
    ds->SetFilter("EMPTY(SALE) OR LEFT(DTOS(SALE),4) = '1899'");
    ds->SetFiltered(true);
    ASSERT_EQ(VisibleOrders(*ds), (std::vector<int>{1, 4}));

    ds->Pack();
    // Packing leaves records 1, 3, 4 and 6, which are renumbered 1 to 4.
    EXPECT_EQ(ds->RecordCount(), 4);
    EXPECT_EQ(ds->IndexName(), "Jb");
    EXPECT_TRUE(ds->Filtered());
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 1);
    EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{1, 4}));
    ds->SetFiltered(false);
    EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{1, 3, 4, 6}));
    ds->SetIndexName("");
    ds->Last();
    // In natural order the last record is now record 4, the former order 6.
    EXPECT_EQ(ds->RecNo(), 4);

    // A tag name without index files orders nothing, and a pack keeps it as text.
    ds->Close();
    // The list is cleared while the dataset is closed, so "Jb" stays only as text.
    ds->IndexFiles().Clear();
    ds->SetIndexName("Jb");
    ds->Open();
    // Record 1 holds order 1. After the pack, natural order shows 3, 4, 6.
    deleteOrders(*ds, {1});
    ds->Pack();
    EXPECT_EQ(ds->IndexName(), "Jb");
    EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{3, 4, 6}));
}

TEST(DataSetMaintenance, PackAndZapNeedAnExclusiveOpenAndZapEmptiesTheTable) {
    const std::string dir = MakeTempFolder("ds-zap");
    MakeJobTable(dir, kJobs);
    {
        auto shared = jobDataSet(dir, false);
        shared->SetFilter("FORM1");
        shared->SetFiltered(true);
        const std::string file = dir + "/JOB.DBF";
        EXPECT_EQ(ErrorText([&] { shared->Pack(); }), "Pack requires full access to file " + file);
        EXPECT_EQ(ErrorText([&] { shared->Zap(); }), "Zap requires full access to file " + file);
        // A refused pack leaves the order and the filter as they were.
        EXPECT_EQ(shared->IndexName(), "Jb");
        // Rows 4 and 5 are the ones with FORM1 set.
        EXPECT_EQ(VisibleOrders(*shared), (std::vector<int>{4, 5}));
    }
    auto ds = jobDataSet(dir, true);
    ds->Zap();
    EXPECT_EQ(ds->RecordCount(), 0);
    EXPECT_TRUE(ds->Eof());
    EXPECT_TRUE(ds->Bof());
    // Zap leaves no current record to recall.
    EXPECT_EQ(ErrorText([&] { ds->RecallRecord(); }),
              "Cannot perform this operation on an empty dataset");
    ds->Append();
    ds->FieldByName("ORDER").SetAsInteger(9);
    ds->Post();
    EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{9}));
}

TEST(DataSetMaintenance, RecallRemovesTheMarkInTheFile) {
    const std::string dir = MakeTempFolder("ds-recall");
    MakeJobTable(dir, kJobs);
    auto ds = jobDataSet(dir, false);
    // With deleted records shown, the deleted record stays current and its mark can be read.
    ds->SetUseDeleted(true);
    deleteOrders(*ds, {3});
    EXPECT_TRUE(ds->IsRecordDeleted());
    ds->RecallRecord();
    EXPECT_FALSE(ds->IsRecordDeleted());
    EXPECT_EQ(ds->RecNo(), 3);
    {
        // Reads the file directly. The record's first byte is the dBase deletion flag, and a space
        // means not deleted.
        GSO_dBHandler file(dir + "/JOB.DBF", true, false);
        file.GotoRecord(3);
        EXPECT_EQ(file.RecordBuffer()[0], ' ');
    }

    // Another workstation holding the record's lock stops the recall.
    deleteOrders(*ds, {4});
    // A second shared dataset in the same process stands in for another workstation. Its Edit
    // locks record 4.
    auto other = jobDataSet(dir, false);
    other->SetUseDeleted(true);
    other->SetRecNo(4);
    other->Edit();
    EXPECT_EQ(ErrorText([&] { ds->RecallRecord(); }), "Record is locked by another user");
    EXPECT_TRUE(ds->IsRecordDeleted());
    other->Cancel();

    // In insert state a recall only cancels.
    ds->Append();
    // Append put the dataset in insert state, so the recall only cancels the append and the count
    // stays 6.
    ds->RecallRecord();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->RecordCount(), 6);

    // The tags are rebuilt only on a table that is the dataset's alone.
    ds->Last();
    // Still a shared open, so the rebuild is refused.
    EXPECT_EQ(ErrorText([&] { ds->RebuildIndexes(); }),
              "Reindex requires full access to file " + dir + "/JOB.DBF");
    // Both datasets are closed so the exclusive open can succeed.
    ds->Close();
    other.reset();
    {
        auto alone = jobDataSet(dir, true);
        alone->SetUseDeleted(true);
        alone->Last();
        alone->RebuildIndexes();
        // After the rebuild the dataset stands on the first record of "Jb", order 1. The deleted
        // row 4 still shows because deleted records are shown.
        EXPECT_EQ(alone->FieldByName("ORDER").AsInteger(), 1);
        EXPECT_EQ(VisibleOrders(*alone), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
    // On a closed dataset no record is marked deleted, and a recall is refused.
    EXPECT_FALSE(ds->IsRecordDeleted());
    EXPECT_EQ(ErrorText([&] { ds->RecallRecord(); }),
              "Cannot perform this operation on a closed dataset");
}

}  // namespace

}  // namespace dataset_maint_test
