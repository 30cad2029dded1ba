/*
 * Checks the two row counters against a fresh data folder: CountInvoices over the invoice-line
 * table and CountKSRS over the KSR table. Each test inserts rows through the record classes, which
 * write into the tables of the module opened in SetUp, and then compares counts per order number.
 * The invoice test first leaves a filter and a tag on the table, as an invoice load would, to see
 * what a count leaves behind.
 */
#include "data/row_counts.h"

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/invoices.h"
#include "data/ksr.h"
#include "support/data_folder_fixture.h"

namespace row_counts_test {

namespace {

class RowCountsTest : public ::testing::Test {
  protected:
    void SetUp() override { dm_ = ws_.openModule(); }

    // Every line goes to customer ACME; only the order and invoice numbers vary between rows.
    void addLine(int orderNo, int invNo) {
        TDetail d;
        d.Clear();
        d.CusCode = "ACME";
        d.Lien_No = orderNo;
        d.InvNo = invNo;
        d.InsertNew();
    }

    DataFolderFixture ws_;
    std::unique_ptr<TMyDataModule> dm_;
};

TEST_F(RowCountsTest, InvoiceLinesOfAnOrderWhateverFilterAnInvoiceLoadLeft) {
    for (auto [order, inv] : {std::pair{1001, 7}, {1002, 7}, {1001, 8}, {1001, 0}, {1001, 9}})
        addLine(order, inv);
    // A deleted line never counts.
    dm_->tbDetail.SetRecNo(5);
    dm_->tbDetail.Delete();

    // An invoice load leaves the lines filtered on invoice 7 and on a tag of its own.
    dm_->tbDetail.SetFilter("INVNO = 7");
    dm_->tbDetail.SetFiltered(true);
    dm_->tbDetail.SetIndexName("READY");

    // Order 1001 has live lines on invoices 7, 8 and 0, so the count is 3. The line without an
    // invoice counts, and the INVNO = 7 filter, which would leave only one of them, is ignored.
    EXPECT_EQ(CountInvoices(dm_->tbDetail, 1001), 3);
    EXPECT_EQ(dm_->tbDetail.IndexName(), "READY");
    // The count comes back with the filter off but the tag unchanged, so the counts below also
    // start unfiltered.
    EXPECT_FALSE(dm_->tbDetail.Filtered());
    EXPECT_EQ(CountInvoices(dm_->tbDetail, 1002), 1);
    EXPECT_EQ(CountInvoices(dm_->tbDetail, 1003), 0);
    EXPECT_EQ(dm_->tbDetail.IndexName(), "READY");
}

TEST_F(RowCountsTest, DmvRecordsOfAnOrder) {
    for (int order : {1001, 1002, 1001}) {
        TKsr k;
        k.Order = order;
        k.Control = "C" + std::to_string(order);
        k.InsertNew();
    }
    // Two of the three rows carry order 1001; an order with no rows gives 0 rather than failing.
    EXPECT_EQ(CountKSRS(dm_->tbKSRs, 1001), 2);
    EXPECT_EQ(CountKSRS(dm_->tbKSRs, 1003), 0);
}

}  // namespace

}  // namespace row_counts_test
