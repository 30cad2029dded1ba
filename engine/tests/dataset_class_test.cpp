#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dataset/tests/error_text.h"
#include "platform/paths/settings_location.h"
#include "support/dataset_table.h"
#include "support/xbase_dump.h"
#include "xb_alias.h"
#include "xb_dataset.h"
#include "xb_dbfobject.h"
#include "xb_dbsy.h"

namespace dataset_class_test {

// The dataset class over a table file in one process: open and close, navigation past deleted
// records, record numbers and bookmarks, and edit, post, insert and delete as the file sees them.

namespace {

using Orders = std::vector<int>;

Orders walk(TDataSet& ds) {
    Orders seen;
    for (ds.First(); !ds.Eof(); ds.Next()) seen.push_back(ds.FieldByName("ORDER").AsInteger());
    return seen;
}

// ORDER of every record of the file in physical order, deleted ones as negative numbers.
Orders fileOrders(const std::string& path) {
    GSO_dBHandler t(path, true, false);
    t.SetDeletedVisible(true);
    Orders seen;
    for (t.GotoRecord(xbgo::kFirst); !t.IsEOF(); t.GotoRecord(xbgo::kNext)) {
        const int order = static_cast<int>(t.GetNumber("ORDER"));
        seen.push_back(t.RecordMarkedDeleted() ? -order : order);
    }
    return seen;
}

TEST(DataSetClass, OpenResolvesNamesAndRefusesWhatIsMissing) {
    const std::string dir = MakeTempFolder("ds-open");
    MakeDataSetTable(dir, "JOB.DBF", 2);
    TXbDataSet ds;
    EXPECT_EQ(ds.About(), "Xb Table Engine");
    EXPECT_EQ(ErrorText([&] { ds.Open(); }), "Table name missing");
    ds.SetDatabaseName(dir);
    ds.SetTableName("NOPE");
    EXPECT_EQ(ErrorText([&] { ds.Open(); }), "Cannot find file " + dir + "/NOPE.DBF");
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.Handler(), nullptr);

    ds.SetTableName("JOB");
    ds.Open();
    EXPECT_EQ(ds.TableName(), "JOB.DBF");
    EXPECT_EQ(ds.FieldCount(), 12);
    EXPECT_EQ(ds.FieldByName("name").AsString(), "N1");
    for (auto set : std::vector<std::function<void()>>{[&] { ds.SetTableName("X"); },
                                                       [&] { ds.SetDatabaseName("/x"); },
                                                       [&] { ds.SetEncryptionKey("k"); }}) {
        EXPECT_EQ(ErrorText(set), "Cannot perform this operation on an open dataset");
    }
    ds.Close();
    EXPECT_EQ(ErrorText([&] { ds.RecordCount(); }),
              "Cannot perform this operation on a closed dataset");

    // A trailing separator is dropped from the name and the folder still resolves.
    ds.SetDatabaseName(dir + "\\");
    EXPECT_EQ(ds.DatabaseName(), dir);
    EXPECT_EQ(ds.ResolveFolder(), dir + "/");
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Close();

    // An alias names its folder in any letter case; "Default Directory" is the program's own
    // folder, not the current one.
    xbAliasAdd("ORDERDATA", dir);
    ds.SetDatabaseName("orderdata");
    EXPECT_EQ(ds.ResolveFolder(), dir + "/");
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Close();
    ds.SetDatabaseName("default directory");
    EXPECT_EQ(ds.ResolveFolder(),
              std::filesystem::path(paths::programPath()).parent_path().string() + "/");

    // A tag name without index files leaves physical order.
    ds.SetDatabaseName(dir);
    ds.SetIndexName("NAME");
    ds.Open();
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.IndexName(), "NAME");
}

TEST(DataSetClass, NavigationSkipsDeletedRecordsUnlessTheyAreWanted) {
    const std::string dir = MakeTempFolder("ds-nav");
    MakeDataSetTable(dir, "T.DBF", 12, {1, 5, 12});
    auto ds = OpenDataSet(dir, "T.DBF");
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(walk(*ds), (Orders{2, 3, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 11);  // EOF keeps the last visible record
    ds->Last();
    ds->Prior();
    EXPECT_EQ(ds->RecNo(), 10);
    EXPECT_EQ(ds->RecordCount(), 12);  // the file's count: deleted records included
    ds->SetExactCount(true);
    EXPECT_EQ(ds->RecordCount(), 9);
    EXPECT_EQ(ds->RecNo(), 10);  // counting does not move the dataset

    ds->SetRecNo(5);  // hidden: the next visible record stands in
    EXPECT_EQ(ds->RecNo(), 6);
    ds->SetRecNo(12);  // hidden and last: nothing follows, so the one before it
    EXPECT_EQ(ds->RecNo(), 11);

    // Bookmarks are record numbers and compare like them (9 before 10).
    ds->SetRecNo(9);
    TBookmark nine = ds->Bookmark();
    EXPECT_EQ(nine, std::string("         9\0", 11));
    ds->SetRecNo(10);
    TBookmark ten = ds->Bookmark();
    EXPECT_LT(ds->CompareBookmarks(nine, ten), 0);
    EXPECT_GT(ds->CompareBookmarks(ten, nine), 0);
    EXPECT_LT(ds->CompareBookmarks(TBookmark(), nine), 0);
    ds->GotoBookmark(nine);
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 9);
    EXPECT_TRUE(ds->BookmarkValid(ten));
    for (const char* bad : {"        99", "       abc", ""}) {
        EXPECT_FALSE(ds->BookmarkValid(std::string(bad)));
        EXPECT_EQ(
            ErrorText([&] {
                ds->GotoBookmark((std::string(bad) + std::string(10, ' ')).substr(0, 10) + '\0');
            }),
            "Bookmark is invalid for table T.DBF")
            << bad;
    }
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 9);

    ds->SetUseDeleted(true);
    EXPECT_EQ(walk(*ds), (Orders{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ds->First();
    EXPECT_TRUE(ds->IsRecordDeleted());
}

TEST(DataSetClass, ChangingTheTagKeepsTheRecordWhenItBelongsToTheNewOrder) {
    const std::string dir = MakeTempFolder("ds-tags");
    for (const char* f : {"fox5.dbf", "fox5.fpt", "fox5.cdx"}) CopyFixture(f, dir);
    auto owned = IndexedDataSet(dir, "fox5.dbf", "fox5.cdx", "");
    TXbDataSet& ds = *owned;
    ds.Open();
    auto order = [&] {
        Orders seen;
        for (ds.First(); !ds.Eof(); ds.Next()) seen.push_back(ds.RecNo());
        return seen;
    };
    EXPECT_EQ(order(), (Orders{1, 2, 4, 5}));  // no tag named: physical order
    ds.SetRecNo(4);
    ds.SetIndexName("Forq");  // QTY > 50: records 4 and 5
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(ds.IndexName(), "Forq");
    ds.SetRecNo(1);  // not in this order: its first record stands in
    EXPECT_EQ(ds.RecNo(), 4);
    ds.Next();
    EXPECT_EQ(ds.RecNo(), 5);
    ds.SetIndexName("name");
    EXPECT_EQ(ds.RecNo(), 5);
    EXPECT_EQ(order(), (Orders{2, 4, 1, 5}));
    ds.SetRecNo(1);
    EXPECT_EQ(ErrorText([&] { ds.SetIndexName("nope"); }), "Cannot find index tag nope");
    EXPECT_EQ(ds.IndexName(), "nope");
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(order(), (Orders{2, 4, 1, 5}));
    ds.SetIndexName("");
    EXPECT_EQ(order(), (Orders{1, 2, 4, 5}));
}

TEST(DataSetClass, EmptyTablesAndFiltersThatAdmitNothingAreBothBofAndEof) {
    const std::string dir = MakeTempFolder("ds-empty");
    MakeDataSetTable(dir, "E.DBF", 0);
    MakeDataSetTable(dir, "F.DBF", 3);
    auto empty = OpenDataSet(dir, "E.DBF");
    EXPECT_TRUE(empty->Bof() && empty->Eof() && empty->IsEmpty());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(empty->RecNo(), 0);
    EXPECT_TRUE(empty->FieldByName("NAME").IsNull());

    TXbDataSet filtered;
    filtered.SetDatabaseName(dir);
    filtered.SetTableName("F");
    filtered.SetFilter("ORDER > 10");
    filtered.SetFiltered(true);
    filtered.Open();
    EXPECT_TRUE(filtered.Bof() && filtered.Eof() && filtered.IsEmpty());
    EXPECT_EQ(filtered.RecordCount(), 3);
}

TEST(DataSetClass, FiltersAndOnFilterRecordHideRecordsFromEveryMove) {
    const std::string dir = MakeTempFolder("ds-filter");
    MakeDataSetTable(dir, "F.DBF", 8);
    auto ds = OpenDataSet(dir, "F.DBF");
    ds->SetFilter("ORDER > 3");  // not in force until Filtered
    EXPECT_EQ(walk(*ds), (Orders{1, 2, 3, 4, 5, 6, 7, 8}));
    ds->SetFiltered(true);
    EXPECT_EQ(walk(*ds), (Orders{4, 5, 6, 7, 8}));
    ds->SetFilter("ORDER < 3 .OR. ORDER = 7");
    EXPECT_EQ(walk(*ds), (Orders{1, 2, 7}));
    EXPECT_EQ(ErrorText([&] { ds->SetFilter("ORDER + 1"); }),
              "Filter expression must return boolean result");

    // The event alone filters, without any text.
    ds->SetFilter("");
    ds->OnFilterRecord = [](TDataSet& d, bool& accept) {
        EXPECT_EQ(d.State(), dsFilter);
        accept = d.FieldByName("ORDER").AsInteger() % 2 == 0;
    };
    ds->First();
    EXPECT_EQ(walk(*ds), (Orders{2, 4, 6, 8}));
    ds->Last();
    ds->Prior();
    EXPECT_EQ(ds->RecNo(), 6);
    ds->SetFiltered(false);
    EXPECT_EQ(walk(*ds), (Orders{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(DataSetClass, PostsAppendsAndDeletesReachTheFile) {
    const std::string dir = MakeTempFolder("ds-write");
    const std::string path = MakeDataSetTable(dir, "W.DBF", 3);
    auto ds = OpenDataSet(dir, "W.DBF");

    EXPECT_EQ(ErrorText([&] { ds->FieldByName("NAME").SetAsString("X"); }),
              "Dataset not in edit or insert mode");
    ds->Next();
    ds->Edit();
    ds->FieldByName("NAME").SetAsString("SECOND");
    ds->Post();
    // Append and Insert both add at the physical end.
    ds->Insert();
    ds->FieldByName("ORDER").SetAsInteger(40);
    ds->Post();
    EXPECT_EQ(ds->RecNo(), 4);
    ds->First();
    ds->Append();
    ds->FieldByName("ORDER").SetAsInteger(50);
    ds->FieldByName("NAME").SetAsString("FIFTY");
    ds->Post();
    EXPECT_EQ(ds->RecNo(), 5);
    EXPECT_EQ(ds->RecordCount(), 5);
    // Cancel drops an edit.
    ds->Edit();
    ds->FieldByName("NAME").SetAsString("DROPPED");
    ds->Cancel();
    EXPECT_EQ(ds->FieldByName("NAME").AsString(), "FIFTY");
    EXPECT_EQ(fileOrders(path), (Orders{1, 2, 3, 40, 50}));

    // Delete moves to the next visible record, or to the previous one at the end.
    ds->SetRecNo(2);
    ds->Delete();
    EXPECT_EQ(ds->RecNo(), 3);
    ds->Last();
    ds->Delete();
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_EQ(walk(*ds), (Orders{1, 3, 40}));
    // With deleted records visible the dataset stays on the marked record.
    ds->SetUseDeleted(true);
    ds->First();
    ds->Delete();
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_TRUE(ds->IsRecordDeleted());
    EXPECT_EQ(fileOrders(path), (Orders{-1, -2, 3, 40, -50}));

    ds->Close();
    ds->Open();
    ds->SetRecNo(2);
    EXPECT_EQ(ds->FieldByName("NAME").AsString(), "SECOND");
}

TEST(DataSetClass, ReadOnlyStaysReadOnlyUntilReopened) {
    const std::string dir = MakeTempFolder("ds-readonly");
    MakeDataSetTable(dir, "R.DBF", 1);
    TXbDataSet ds;
    ds.SetDatabaseName(dir);
    ds.SetTableName("R.DBF");
    ds.SetReadOnly(true);
    ds.Open();
    EXPECT_EQ(ErrorText([&] { ds.Edit(); }), "Cannot modify a read-only dataset");
    ds.SetReadOnly(false);
    EXPECT_TRUE(ds.ReadOnly());
    ds.Close();
    ds.SetReadOnly(false);
    ds.Open();
    ds.Edit();
    ds.FieldByName("NAME").SetAsString("WRITABLE");
    ds.Post();
}

}  // namespace

}  // namespace dataset_class_test
