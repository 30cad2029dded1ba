#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dataset/tests/error_text.h"
#include "support/dataset_table.h"
#include "support/xbase_dump.h"
#include "xb_cdx.h"
#include "xb_dataset.h"
#include "xb_dbsy.h"

namespace dataset_search_test {

// Key ranges of a dataset on its active tag.

namespace {

using Rows = std::vector<std::pair<int, std::string>>;

Rows walk(TDataSet& ds) {
    Rows seen;
    for (ds.First(); !ds.Eof(); ds.Next())
        seen.emplace_back(ds.FieldByName("ORDER").AsInteger(), ds.FieldByName("NAME").AsString());
    return seen;
}

// A party table: several parties per order, ordered by an ORDNO tag on the order number.
std::string makePartyTable(const std::string& dir) {
    const std::string path = MakeDataSetTable(dir, "PARTY.DBF", 4);
    {
        GSO_dBHandler h(path, false, true);
        GSobjCDXFile cdx(h.IndexLink(), dir + "/PARTY.CDX", true, true, false, true);
        EXPECT_TRUE(cdx.AddTag("ORDNO", "STR(ORDER,6)", "", true, false));
    }
    TXbDataSet ds;
    ds.SetDatabaseName(dir);
    ds.SetTableName("PARTY.DBF");
    ds.SetIndexFiles({"PARTY.CDX"});
    ds.Open();
    for (const auto& [order, name] : Rows{{3, "OWNER"}, {12, "LIENHOLDER"}, {3, "AGENT"}}) {
        ds.Append();
        ds.FieldByName("ORDER").SetAsInteger(order);
        ds.FieldByName("NAME").SetAsString(name);
        ds.Post();
    }
    return path;
}

TEST(DataSetSearch, KeyRangeOnTheOrderNumberShowsThatOrdersParties) {
    const std::string dir = MakeTempFolder("ds-range");
    makePartyTable(dir);
    TXbDataSet ds;
    ds.SetDatabaseName(dir);
    ds.SetTableName("PARTY.DBF");
    ds.SetIndexFiles({"PARTY.CDX"});
    ds.SetIndexName("ORDNO");
    ds.Open();
    ds.Last();
    ds.ApplyKeyRange("     3", "     3");
    EXPECT_EQ(walk(ds), (Rows{{3, "N3"}, {3, "OWNER"}, {3, "AGENT"}}));
    ds.Last();
    EXPECT_EQ(ds.FieldByName("NAME").AsString(), "AGENT");

    // Without high partial a key that only begins with the bound is above it; with it, inside.
    ds.ApplyKeyRange("    1", "    1");
    EXPECT_TRUE(ds.IsEmpty());
    ds.ApplyKeyRangeWithOptions("    1", "    1", true, true, true);
    EXPECT_EQ(walk(ds), (Rows{{12, "LIENHOLDER"}}));
    ds.ApplyKeyRange("     4", "");  // no high bound
    EXPECT_EQ(walk(ds), (Rows{{4, "N4"}, {12, "LIENHOLDER"}}));
    ds.ApplyKeyRange("     9", "     9");  // nothing in range
    EXPECT_TRUE(ds.IsEmpty());

    ds.ApplyKeyRange("", "");
    EXPECT_EQ(walk(ds).size(), 7u);
    ds.ApplyKeyRange("     2", "     3");
    ds.SetIndexName("ORDNO");  // a new order drops the range
    EXPECT_EQ(walk(ds).size(), 7u);

    ds.Close();
    EXPECT_EQ(ErrorText([&] { ds.ApplyKeyRange("1", "1"); }),
              "Cannot perform this operation on a closed dataset");
}

}  // namespace

}  // namespace dataset_search_test
