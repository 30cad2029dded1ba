/*
 * Tests how the memory table of orders moves between rows, keeps Bof and Eof, places inserted,
 * appended and deleted rows, follows bookmarks, sorts, and finds rows with Locate and Lookup. Each
 * test builds its rows with makeOrders and checks their order with walkOrders. After walkOrders
 * the dataset is at Eof on the last row. Each expectation depends on the moves made before it in
 * the same test.
 */
#include <gtest/gtest.h>

#include "mem_table.h"

namespace navigation_test {

using Orders = std::vector<int>;

TEST(Navigation, EmptyDatasetIsBothBofAndEof) {
    auto ds = makeOrders();
    EXPECT_TRUE(ds->Bof());
    EXPECT_TRUE(ds->Eof());
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_EQ(ds->RecordCount(), 0);
    // On an empty table, Next and Last change nothing, and the null ORDER field reads as 0.
    ds->Next();
    ds->Last();
    EXPECT_TRUE(ds->Bof() && ds->Eof());
    // Fields of an empty dataset read as null.
    EXPECT_TRUE(ds->FieldByName("NAME").IsNull());
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 0);
}

TEST(Navigation, WalksBothWaysAndStopsAtTheEnds) {
    auto ds = makeOrders({{1, "A"}, {2, "B"}, {3, "C"}});
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(walkOrders(*ds), (Orders{1, 2, 3}));
    // At the end the current record stays the last one.
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 3);

    // Last sets Eof at once, so the backward loop reads 3 first, and Prior stops on row 1 with Bof
    // set.
    ds->Last();
    EXPECT_TRUE(ds->Eof());
    Orders back;
    for (; !ds->Bof(); ds->Prior()) back.push_back(ds->FieldByName("ORDER").AsInteger());
    EXPECT_EQ(back, (Orders{3, 2, 1}));
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 1);

    ds->First();
    // MoveBy returns the distance actually moved. From row 1 only 2 steps exist, so asking for 5
    // gives 2. Asking for -9 from row 2 gives -1.
    EXPECT_EQ(ds->MoveBy(5), 2);
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->MoveBy(-1), -1);
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_EQ(ds->MoveBy(-9), -1);
    EXPECT_TRUE(ds->Bof());
    EXPECT_EQ(ds->RecNo(), 1);

    ds->SetRecNo(3);
    EXPECT_EQ(ds->FieldByName("NAME").AsString(), "C");
    EXPECT_EQ(ds->RecordCount(), 3);
}

// Insert places the new row before the current row 2, while Append always adds it last. Each
// posted row becomes current.
TEST(Navigation, AppendGoesLastInsertGoesBeforeTheCurrentRow) {
    auto ds = makeOrders({{1, "A"}, {2, "B"}});
    ds->Next();  // on 2
    ds->Insert();
    ds->FieldByName("ORDER").SetAsInteger(9);
    ds->Post();
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 9);
    ds->Append();
    ds->FieldByName("ORDER").SetAsInteger(7);
    ds->Post();
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 7);
    ds->Next();
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(walkOrders(*ds), (Orders{1, 9, 2, 7}));
    // The same through whole-record calls; Null values leave their field empty.
    ds->First();
    ds->Next();
    // After First and Next the current row is 9, so 8 is inserted before it. The Null second value
    // leaves NAME empty.
    ds->InsertRecord({Variant(8), Variant()});
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 8);
    EXPECT_TRUE(ds->FieldByName("NAME").IsNull());
    // Values go to the fields in order: ORDER, NAME, AMOUNT. The record is posted at once, so
    // State is back to dsBrowse.
    ds->AppendRecord({Variant(6), Variant("F"), Variant(Currency::fromInt(3))});
    EXPECT_EQ(ds->FieldByName("AMOUNT").AsCurrency(), Currency::fromInt(3));
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(walkOrders(*ds), (Orders{1, 8, 9, 2, 7, 6}));
}

// Deleting row 2 lands on 3, and deleting 3, which is now last, falls back to 1. Once the table is
// empty, a further Delete throws.
TEST(Navigation, DeleteMovesToTheNextRowOrThePriorOneAtTheEnd) {
    auto ds = makeOrders({{1, "A"}, {2, "B"}, {3, "C"}});
    ds->Next();
    ds->Delete();
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 3);
    ds->Delete();
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 1);
    ds->Delete();
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Bof() && ds->Eof());
    try {
        ds->Delete();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Cannot perform this operation on an empty dataset");
    }
}

TEST(Navigation, BookmarksReturnToTheirRowAndCompareInRowOrder) {
    auto ds = makeOrders({{1, "A"}, {2, "B"}, {3, "C"}});
    ds->Next();
    TBookmark second = ds->Bookmark();
    ds->Next();
    TBookmark third = ds->Bookmark();
    ds->First();
    ds->GotoBookmark(second);
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 2);
    EXPECT_LT(ds->CompareBookmarks(second, third), 0);
    EXPECT_GT(ds->CompareBookmarks(third, second), 0);
    EXPECT_EQ(ds->CompareBookmarks(second, second), 0);
    // An empty TBookmark sorts before any real one.
    EXPECT_LT(ds->CompareBookmarks(TBookmark(), second), 0);
    EXPECT_TRUE(ds->BookmarkValid(second));
    // The delete moves to row 3. GotoBookmark with the dead bookmark then throws and stays there.
    ds->Delete();
    EXPECT_FALSE(ds->BookmarkValid(second));
    EXPECT_THROW(ds->GotoBookmark(second), EDatabaseError);
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 3);
}

TEST(Navigation, SortedFieldOrdersRowsAndPlacesNewOnes) {
    auto ds = makeOrders({{3, "carl"}, {1, "Bob"}, {2, "alice"}, {4, "Bob"}});
    ds->SetSortedField("name");
    // "name" finds NAME, and the sort is stable on the case-folded key: alice(2), Bob(1), Bob(4),
    // carl(3). The posted "Bz" then lands after both Bob rows.
    EXPECT_EQ(walkOrders(*ds), (Orders{2, 1, 4, 3}));  // letter case ignored, ties kept
    ds->Append();
    ds->FieldByName("ORDER").SetAsInteger(5);
    ds->FieldByName("NAME").SetAsString("Bz");
    ds->Post();
    EXPECT_EQ(walkOrders(*ds), (Orders{2, 1, 4, 5, 3}));
    // An edit that changes the key moves the row.
    ds->First();
    // Renaming alice to zed moves row 2 to the end, and the dataset stays on it.
    ds->Edit();
    ds->FieldByName("NAME").SetAsString("zed");
    ds->Post();
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 2);
    ds->SetSortedField("ORDER");
    EXPECT_EQ(walkOrders(*ds), (Orders{1, 2, 3, 4, 5}));
}

TEST(Navigation, LocateAndLookup) {
    auto ds = makeOrders({{10, "SMITH"}, {20, "SMYTHE"}, {30, "jones"}});
    struct Case {
        const char* value;
        TLocateOptions options;
        int found;  // ORDER, 0 for none
    } cases[] = {
        {"SMYTHE", 0, 20},
        {"SM", 0, 0},
        {"SM", loPartialKey, 10},
        {"JONES", 0, 0},
        {"JONES", loCaseInsensitive, 30},
        {"jo", loCaseInsensitive | loPartialKey, 30},
    };
    // Each case starts on row 10. Without loPartialKey the whole value must match. With it, the
    // first row starting with SM (10) wins. JONES needs loCaseInsensitive to match jones.
    for (const auto& c : cases) {
        ds->First();
        bool found = ds->Locate("NAME", Variant(c.value), c.options);
        EXPECT_EQ(found, c.found != 0) << c.value;
        // Not found leaves the current row.
        EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), c.found ? c.found : 10) << c.value;
    }
    // Semicolon-separated fields are matched against the values in the same order, and all must
    // match.
    EXPECT_TRUE(ds->Locate("ORDER;NAME", {Variant(30), Variant("jones")}, 0));
    EXPECT_FALSE(ds->Locate("ORDER;NAME", {Variant(30), Variant("SMITH")}, 0));
    EXPECT_THROW(ds->Locate("NOPE", Variant(1), 0), EDatabaseError);

    ds->First();
    // Lookup returns Null when no row matches. With several result fields it returns an array in
    // the order named.
    EXPECT_EQ(ds->Lookup("ORDER", {Variant(20)}, "NAME").AsString(), "SMYTHE");
    EXPECT_TRUE(ds->Lookup("ORDER", {Variant(99)}, "NAME").IsNull());
    Variant both = ds->Lookup("NAME", {Variant("jones")}, "ORDER;NAME");
    ASSERT_EQ(both.Items().size(), 2u);
    EXPECT_EQ(both.Items()[0].AsInteger(), 30);
    EXPECT_EQ(ds->FieldByName("ORDER").AsInteger(), 10);  // Lookup does not move
}

TEST(Navigation, CloseDropsTheRowsAndClosedDatasetRefusesWork) {
    auto ds = makeOrders({{1, "A"}});
    ds->Close();
    EXPECT_THROW(ds->FieldByName("ORDER"), EDatabaseError);  // default fields went with close
    try {
        ds->RecordCount();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Cannot perform this operation on a closed dataset");
    }
    EXPECT_THROW(ds->First(), EDatabaseError);
    EXPECT_THROW(ds->Edit(), EDatabaseError);
    ds->Open();
    EXPECT_TRUE(ds->IsEmpty());
}

}  // namespace navigation_test
