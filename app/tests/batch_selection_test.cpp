#include "app/print/batch_selection.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include "app/print/frm_select_liens.h"
#include "data/data_module.h"
#include "documents/cert_numbers.h"
#include "platform/dataset/mem_dataset.h"
#include "platform/ui/radio_group.h"
#include "support/document_kit.h"
#include "support/qt_app.h"

namespace batch_selection_test {

namespace {

TDateTime day(int y, int m, int d) { return dates::EncodeDate(y, m, d); }

// A 20-digit batch number of the kit's prefix with this serial and its check digit.
std::string batch(int serial) {
    std::string digits =
        "9407111899" + std::string(9 - std::to_string(serial).size(), '0') + std::to_string(serial);
    return digits + CertCheckDigit(digits);
}

// The kit with every vehicle and boat order requested from the DMV, one of them printed
// already, and orders that show the picker's rules.
class Picker : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApp();
        TXbDataSet& orders = kit.data->tbOrders;
        for (orders.First(); !orders.Eof(); orders.Next()) {
            orders.Edit();
            orders.FieldByName("REQNO").SetAsString("RQ" + orders.FieldByName("ORDER").AsString());
            orders.FieldByName("LIC").SetAsString("LIC" + orders.FieldByName("ORDER").AsString());
            orders.FieldByName("FORM1").SetAsBoolean(orders.FieldByName("ORDER").AsInteger() ==
                                                     1004);
            orders.Post();
        }
        // No customer code: never listed. Not requested: not listed.
        kit.addRow("tbOrders", {{"ORDER", "1040"}, {"HOLD", "SL"}, {"REQNO", "RQ1040"}});
        kit.addRow("tbOrders", {{"ORDER", "1041"}, {"HOLD", "SL"}, {"CUSTOMER", "B1"}});
        // Numbers of different lengths: picks sort as text.
        for (const char* n : {"9990", "10010"})
            kit.addRow("tbOrders", {{"ORDER", n},
                                    {"HOLD", "RL"},
                                    {"REQNO", "RQ"},
                                    {"CUSTOMER", "C2"},
                                    {"COLOR", "REF9999"}});
    }

    // The rows of tbReady: order, type, customer, reference.
    static std::vector<std::string> rowsOf(TMemDataSet& ready) {
        std::vector<std::string> rows;
        for (ready.First(); !ready.Eof(); ready.Next())
            rows.push_back(ready.FieldByName("Order").AsString() + " " +
                           ready.FieldByName("LType").AsString() + "|" +
                           ready.FieldByName("Customer").AsString() + "|" +
                           ready.FieldByName("Refer").AsString());
        return rows;
    }

    std::vector<std::string> listed(bool boats) {
        TXbDataSet& orders = kit.data->tbOrders;
        orders.SetFilter(batchFilter(boats));
        orders.SetFiltered(true);
        orders.Refresh();
        TMemDataSet ready;
        makeReadyTable(ready);
        ReadRecords(orders, kit.data->tbCustomers, ready);
        orders.SetFiltered(false);
        return rowsOf(ready);
    }

    DocumentKit kit;
};

TEST_F(Picker, ListsTheRequestedUnprintedOrdersOfTheBatchsClassesWithTheirCustomer) {
    EXPECT_EQ(listed(false), (std::vector<std::string>{
                                 "1001 Short   |BAY TOW|REF1001",
                                 "1002 Short   |BAY TOW|REF1002",
                                 "1006 Lg Final|BAY TOW|REF1006",
                                 "1008 Disposal|BAY TOW|REF1008",
                                 "1011 |BAY TOW|REF1011",
                                 "1030 Short   |BAY TOW|REF1030",
                                 "9990 Lg Final|COAST MARINA STORAGE|REF9999",
                                 "10010 Lg Final|COAST MARINA STORAGE|REF9999",
                             }));
    EXPECT_EQ(listed(true), (std::vector<std::string>{
                                "1003 Short   |COAST MARINA STORAGE|REF1003",
                                "1005 Long App|COAST MARINA STORAGE|REF1005",
                                "1007 Lg Final|COAST MARINA STORAGE|REF1007",
                                "1020 Short   |COAST MARINA STORAGE|REF1020",
                            }));
}

// The dialog as the user works it: rows selected in the grid, sorting, the two "All" buttons;
// the picks come out sorted as text, each once.
TEST_F(Picker, TheDialogPicksTheSelectedRowsAndGivesThemSortedAsText) {
    TXbDataSet& orders = kit.data->tbOrders;
    orders.SetFilter(batchFilter(false));
    orders.SetFiltered(true);
    orders.Refresh();
    TfrmSelectLiens dialog(orders, kit.data->tbCustomers);
    EXPECT_EQ(dialog.windowTitle(), "Select Liens");
    dialog.FormShow();
    TMemDataSet& ready = *dialog.tbReady;
    EXPECT_EQ(ready.RecordCount(), 8);
    EXPECT_EQ(ready.FieldByName("Order").AsInteger(), 1001);

    // Sorted by customer, then the last two rows (9990 and 10010) and the first picked.
    dialog.rgFilters->setItemIndex(2);
    const auto select = [&](std::initializer_list<int> rows) {
        dialog.grid->clearSelection();
        for (int row : rows)
            dialog.grid->selectionModel()->select(
                dialog.grid->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    select({0, 6, 7});
    dialog.RzBitBtn3->click();
    dialog.RzBitBtn3->click();  // picked twice, listed once
    EXPECT_EQ(pickedOrders(ready), (std::vector<std::string>{"1001", "10010", "9990"}));
    select({6});
    dialog.RzBitBtn4->click();
    EXPECT_EQ(pickedOrders(ready).size(), 2u);

    // Next on the last row stays there; the grid shows the row.
    dialog.btnOrdLast->click();
    dialog.btnOrdNext->click();
    EXPECT_EQ(ready.RecNo(), 8);
    EXPECT_EQ(dialog.grid->currentIndex().row(), 7);

    dialog.RzBitBtn1->click();
    EXPECT_EQ(pickedOrders(ready).size(), 8u);
    EXPECT_EQ(ready.RecNo(), 8);  // back on the row that was current
    dialog.RzBitBtn2->click();
    EXPECT_TRUE(pickedOrders(ready).empty());
    // A picture of the picker with two rows picked, for a look at its layout.
    select({1, 3});
    dialog.RzBitBtn3->click();
    EXPECT_TRUE(dialog.grab().save(CLAIMDESK_BINARY_DIR "/claimdesk-select-liens.png"));
    orders.SetFiltered(false);
}

// Two batches mailed the same day and one order of the first batch mailed another day: only
// the named batch's orders of that day are taken back.
TEST_F(Picker, UnmarkBatchTakesBackOnlyTheNamedBatchOfThatDay) {
    const std::string a = batch(1), b = batch(2);
    const TDateTime mailed = day(2026, 3, 10), other = day(2026, 3, 11);
    const struct {
        int order;
        std::string number;
        TDateTime lien;
        bool takenBack;
    } cases[] = {{1001, a, mailed, true},
                 {1002, a, mailed + 0.5, true},
                 {1006, b, mailed, false},
                 {1008, a, other, false},
                 {1004, a + "55", mailed, false}};
    TXbDataSet& orders = kit.data->tbOrders;
    for (const auto& c : cases) {
        ASSERT_TRUE(orders.Locate("ORDER", Variant(c.order), 0));
        orders.Edit();
        orders.FieldByName("DMV2").SetAsString(c.number);
        orders.FieldByName("LIEN").SetAsDateTime(c.lien);
        orders.FieldByName("SALE").SetAsDateTime(c.lien + 20);
        orders.FieldByName("FORM1").SetAsBoolean(true);
        orders.Post();
    }

    EXPECT_EQ(UnmarkBatch(orders, a, mailed), 2);

    for (const auto& c : cases) {
        ASSERT_TRUE(orders.Locate("ORDER", Variant(c.order), 0));
        SCOPED_TRACE(c.order);
        EXPECT_EQ(orders.FieldByName("DMV2").AsString(), c.takenBack ? "" : c.number);
        EXPECT_EQ(orders.FieldByName("FORM1").AsBoolean(), !c.takenBack);
        EXPECT_EQ(orders.FieldByName("LIEN").AsDateTime() < 1.0, c.takenBack);
        EXPECT_EQ(orders.FieldByName("SALE").AsDateTime() < 1.0, c.takenBack);
    }
    EXPECT_FALSE(orders.Filtered());
    EXPECT_EQ(orders.Filter(), "");
}

}  // namespace

}  // namespace batch_selection_test
