#include <gtest/gtest.h>

#include "mem_table.h"

namespace master_detail_test {

namespace {
// Parties of orders: ORDER integer, NAME text.
std::unique_ptr<TMemDataSet> makeParties() {
    auto ds = std::make_unique<TMemDataSet>();
    ds->FieldDefs().Add("ORDER", ftInteger);
    ds->FieldDefs().Add("NAME", ftString, 10);
    ds->Open();
    for (auto [order, name] : std::vector<std::pair<int, const char*>>{
             {1, "ANN"}, {2, "BEN"}, {1, "AL"}, {3, "CY"}, {2, "BO"}}) {
        ds->AppendRecord({Variant(order), Variant(name)});
    }
    return ds;
}

std::vector<std::string> names(TDataSet& ds) {
    std::vector<std::string> seen;
    for (ds.First(); !ds.Eof(); ds.Next()) seen.push_back(ds.FieldByName("NAME").AsString());
    return seen;
}
using Names = std::vector<std::string>;
}  // namespace

TEST(MasterDetail, DetailShowsTheRowsOfTheMastersCurrentRecord) {
    auto master = makeOrders({{1, "one"}, {2, "two"}, {4, "four"}});
    TDataSource masterSource(master.get());
    auto detail = makeParties();
    detail->SetDetailFields("ORDER");
    detail->SetMasterFields("ORDER");
    detail->SetMasterSource(&masterSource);
    EXPECT_EQ(names(*detail), (Names{"ANN", "AL"}));
    EXPECT_EQ(detail->RecordCount(), 2);
    master->Next();
    EXPECT_EQ(names(*detail), (Names{"BEN", "BO"}));
    master->Next();  // an order without parties
    EXPECT_TRUE(detail->IsEmpty());
    EXPECT_TRUE(detail->Bof() && detail->Eof());

    // A new detail row takes the master's key.
    detail->Append();
    EXPECT_EQ(detail->FieldByName("ORDER").AsInteger(), 4);
    detail->FieldByName("NAME").SetAsString("DI");
    detail->Post();
    EXPECT_EQ(names(*detail), (Names{"DI"}));

    // Changing the master's key field moves the detail with it.
    master->First();
    master->Edit();
    master->FieldByName("ORDER").SetAsInteger(3);
    EXPECT_EQ(names(*detail), (Names{"CY"}));
    master->Cancel();
    EXPECT_EQ(names(*detail), (Names{"ANN", "AL"}));

    // Without an open master the link shows everything.
    master->Close();
    EXPECT_EQ(detail->RecordCount(), 6);
    master->Open();
    EXPECT_TRUE(detail->IsEmpty());  // the reopened master is empty: no order has null key
}

TEST(MasterDetail, CircularLinksAreRefused) {
    auto a = makeParties();
    auto b = makeParties();
    TDataSource sourceA(a.get());
    TDataSource sourceB(b.get());
    b->SetMasterSource(&sourceA);
    try {
        a->SetMasterSource(&sourceB);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Circular datalinks are not allowed");
    }
    EXPECT_THROW(a->SetMasterSource(&sourceA), EDatabaseError);
    EXPECT_EQ(a->MasterSource(), nullptr);
}

}  // namespace master_detail_test
