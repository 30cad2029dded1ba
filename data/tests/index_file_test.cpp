#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/data_folder_maker.h"
#include "data/index_tags.h"
#include "platform/testing/test_temp_folder.h"
#include "xb_cdx.h"
#include "xb_field.h"

namespace index_file_test {

namespace fs = std::filesystem;
using namespace datadict;

namespace {

using Row = std::map<std::string, std::string>;  // column, value as text

class IndexFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = TestTempFolder("idxmaker"); }
    void TearDown() override { fs::remove_all(dir_); }

    // A new table of the dictionary holding `rows`, then its index file.
    void makeTable(const std::string& name, const std::vector<Row>& rows) {
        const TableDef* t = findTable(name);
        ASSERT_NE(t, nullptr);
        CreateTableFile(*t, dir_.string());
        {
            GSO_dBaseFld dbf((dir_ / t->fileName).string(), false, true);
            for (const Row& row : rows) {
                dbf.BlankRecord();
                for (const auto& [column, value] : row) dbf.PutText(column, value);
                dbf.AppendRecord();
            }
        }
        CreateIndexFile(*t, dir_.string());
    }

    // Record numbers in the order of a tag, read back through the engine.
    std::vector<int32_t> inTagOrder(const std::string& indexFile, const std::string& tagName) {
        GSobjCDXFile cdx(nullptr, (dir_ / indexFile).string(), false, false, true, false);
        GSobjIndexTag* tag = cdx.TagByName(tagName);
        if (!tag) return {-1};
        std::vector<int32_t> out;
        for (int32_t r = tag->Navigate(xbgo::kFirst); r > 0; r = tag->Navigate(xbgo::kNext))
            out.push_back(r);
        return out;
    }

    fs::path dir_;
};

TEST_F(IndexFileTest, TagsOrderRowsAsTheirSearchesNeed) {
    makeTable("JOB.DBF",
              {{{"ORDER", "1001"}, {"CUSTOMER", "BAY"}, {"DMV2", "9407"}, {"LIEN", "20240115"}},
               {{"ORDER", "999"}, {"CUSTOMER", "ACE"}, {"DMV2", "9407"}, {"LIEN", "20240110"}},
               {{"ORDER", "12345"}, {"CUSTOMER", "ACE"}, {"DMV2", "9300"}}});
    EXPECT_EQ(inTagOrder("JOB.CDX", "JB"), (std::vector<int32_t>{2, 1, 3}));  // by number
    EXPECT_EQ(inTagOrder("JOB.CDX", "CUSTJB"), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(inTagOrder("JOB.CDX", "LIENDT"), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(inTagOrder("JOB.CDX", "READY"), (std::vector<int32_t>{3, 2, 1}));

    // Parties and DMV records are ranged by the order number as text: a text key, so 999
    // sorts after 12345 and the rows of one order stay together.
    makeTable("RPI.DBF",
              {{{"ORDER", "1001"}}, {{"ORDER", "999"}}, {{"ORDER", "12345"}}, {{"ORDER", "1001"}}});
    EXPECT_EQ(inTagOrder("RPI.CDX", "RPI"), (std::vector<int32_t>{1, 4, 3, 2}));

    // Lines still to invoice, one customer's together; invoiced lines are not listed.
    makeTable("detail.DBF", {{{"LIEN_NO", "100"}, {"CUSCODE", "BAY"}, {"INVNO", "0"}},
                             {{"LIEN_NO", "101"}, {"CUSCODE", "ACE"}, {"INVNO", "7"}},
                             {{"LIEN_NO", "102"}, {"CUSCODE", "ACE"}, {"INVNO", "0"}},
                             {{"LIEN_NO", "90"}, {"CUSCODE", "BAY"}, {"INVNO", "0"}}});
    EXPECT_EQ(inTagOrder("DETAIL.CDX", "READY"), (std::vector<int32_t>{3, 4, 1}));
    EXPECT_EQ(inTagOrder("DETAIL.CDX", "LIENNO"), (std::vector<int32_t>{4, 1, 2, 3}));
    EXPECT_EQ(inTagOrder("DETAIL.CDX", "INUM"), (std::vector<int32_t>{1, 3, 4, 2}));
}

TEST_F(IndexFileTest, EveryTagOfTheDictionaryBuilds) {
    for (const TableDef& t : allTables()) {
        if (t.indexFile.empty()) continue;
        SCOPED_TRACE(t.fileName);
        makeTable(t.fileName, {{}, {}});  // blank rows, which pass every FOR condition
        GSobjCDXFile cdx(nullptr, (dir_ / t.indexFile).string(), false, false, true, false);
        ASSERT_EQ(cdx.TagCount(), static_cast<int>(tagsOf(t.tagSet).size()));
        for (const IndexTagDef& def : tagsOf(t.tagSet)) {
            GSobjIndexTag* tag = cdx.TagByName(def.name);
            ASSERT_NE(tag, nullptr) << def.name;
            EXPECT_EQ(tag->KeyExprText(), def.key);
            EXPECT_EQ(inTagOrder(t.indexFile, def.name).size(), 2u) << def.name;
        }
    }
}

}  // namespace

}  // namespace index_file_test
