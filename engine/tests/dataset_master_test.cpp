#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dataset/data_source.h"
#include "platform/dataset/tests/error_text.h"
#include "support/dataset_table.h"
#include "support/job_table.h"
#include "support/xbase_dump.h"
#include "xb_cdx.h"
#include "xb_dataset.h"
#include "xb_dbsy.h"

namespace dataset_master_test {

// A detail dataset (the parties of an order) linked to a master (the orders).

namespace {

struct Folder {
    Folder() : dir(MakeTempFolder("ds-master")) {
        MakeJobTable(dir, {{1, "SL", "C1", "", "", "", "", false},
                           {3, "SV", "C2", "", "", "", "", false},
                           {4, "LV", "C1", "", "", "", "", false}});
        // Parties: orders 1 to 4 once each, order 3 twice more.
        const std::string path = MakeDataSetTable(dir, "PARTY.DBF", 4);
        GSO_dBHandler h(path, false, true);
        for (const char* name : {"OWNER", "AGENT"}) {
            h.BlankRecord();
            h.PutNumber("ORDER", 3);
            h.PutText("NAME", name);
            h.AppendRecord();
        }
        GSobjCDXFile cdx(h.IndexLink(), dir + "/PARTY.CDX", true, true, false, true);
        EXPECT_TRUE(cdx.AddTag("ORDNO", "STR(ORDER,6)", "", true, false));
        EXPECT_TRUE(cdx.AddTag("NAME", "NAME", "", true, false));
    }
    void point(TXbDataSet& ds, const std::string& table, const std::string& index,
               const std::string& tag) {
        ds.SetDatabaseName(dir);
        ds.SetTableName(table);
        ds.SetIndexFiles({index});
        ds.SetIndexName(tag);
    }
    // Orders in JB order and their parties through `tag`, linked by ORDER, both open.
    void link(TXbDataSet& orders, TXbDataSet& parties, TDataSource& source,
              const std::string& tag) {
        point(orders, "JOB.DBF", "JOB.CDX", "JB");
        point(parties, "PARTY.DBF", "PARTY.CDX", tag);
        parties.SetMasterSource(&source);
        parties.SetMasterFields("ORDER");
        orders.Open();
        parties.Open();
    }
    std::string dir;
};

std::vector<std::string> names(TDataSet& ds) {
    std::vector<std::string> seen;
    for (ds.First(); !ds.Eof(); ds.Next()) seen.push_back(ds.FieldByName("NAME").AsString());
    return seen;
}

TEST(DataSetMaster, TheDetailFollowsTheMastersKey) {
    Folder f;
    TXbDataSet orders, parties;
    TDataSource source(&orders);
    f.link(orders, parties, source, "ORDNO");
    EXPECT_EQ(names(parties), (std::vector<std::string>{"N1"}));
    orders.Next();
    EXPECT_EQ(names(parties), (std::vector<std::string>{"N3", "OWNER", "AGENT"}));
    // A new order has no key yet: the detail keeps its records.
    orders.Append();
    EXPECT_EQ(names(parties), (std::vector<std::string>{"N3", "OWNER", "AGENT"}));
    orders.Cancel();
    orders.Last();
    EXPECT_EQ(names(parties), (std::vector<std::string>{"N4"}));
    // Every change of order applies the master's values to the new tag's key fields: here
    // ORDER's "4" to NAME, which no party name begins with.
    parties.SetIndexName("NAME");
    EXPECT_TRUE(names(parties).empty());
    parties.SetIndexName("ORDNO");
    orders.First();
    EXPECT_EQ(names(parties), (std::vector<std::string>{"N1"}));
    // Without the link, all.
    source.SetEnabled(false);
    EXPECT_EQ(names(parties).size(), 6u);

    // A link back from the master to its own detail would go round in a circle.
    TDataSource partySource(&parties);
    EXPECT_EQ(ErrorText([&] { orders.SetMasterSource(&partySource); }),
              "Circular datalinks are not allowed");
}

// The detail's tag key goes on past the master's field: the range is the part of the key that
// field makes, so records whose later key part is not blank belong to the order too.
TEST(DataSetMaster, AKeyThatGoesOnPastTheMasterFieldIsCutToIt) {
    Folder f;
    {
        GSO_dBHandler h(f.dir + "/PARTY.DBF", false, true);
        h.GotoRecord(5);  // OWNER of order 3
        h.PutNumber("COUNTER", 5);
        h.UpdateRecord(5);
        GSobjCDXFile cdx(h.IndexLink(), f.dir + "/PARTY.CDX", false, false, false, true);
        ASSERT_TRUE(cdx.AddTag("ORDCNT", "STR(ORDER,6)+STR(COUNTER,8)", "", true, false));
    }
    TXbDataSet orders, parties;
    TDataSource source(&orders);
    f.link(orders, parties, source, "ORDCNT");
    orders.Next();
    EXPECT_EQ(names(parties), (std::vector<std::string>{"N3", "AGENT", "OWNER"}));
    orders.Last();
    EXPECT_EQ(names(parties), (std::vector<std::string>{"N4"}));
}

TEST(DataSetMaster, ALinkNeedsATagWithEnoughKeyFields) {
    Folder f;
    TXbDataSet orders;
    f.point(orders, "JOB.DBF", "JOB.CDX", "JB");
    orders.Open();
    TDataSource source(&orders);
    struct Case {
        std::string tag, masterFields, message;
    };
    const std::vector<Case> cases = {
        {"", "ORDER", "Master/Detail relation failed, no index open for PARTY.DBF"},
        {"ORDNO", "ORDER;HOLD", "Master/Detail relation failed, field missmatch for PARTY.DBF"},
    };
    for (const Case& c : cases) {
        TXbDataSet parties;
        f.point(parties, "PARTY.DBF", "PARTY.CDX", c.tag);
        parties.SetMasterSource(&source);
        parties.SetMasterFields(c.masterFields);
        EXPECT_EQ(ErrorText([&] { parties.Open(); }), c.message);
        EXPECT_FALSE(parties.Active());
    }
}

}  // namespace

}  // namespace dataset_master_test
