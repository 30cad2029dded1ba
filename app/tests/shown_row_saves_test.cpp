// Saves from the tabs after the runs an office makes in between, with another workstation
// changing one column meanwhile: a save writes the row it showed, against the values it showed.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include "app/agencies/agencies_tab.h"
#include "app/customers/customers_tab.h"
#include "app/dmv/report_dialogs.h"
#include "app/main/pages.h"
#include "app/orders/orders_tab.h"
#include "app/review/review_tab.h"
#include "data/data_module.h"
#include "data/dataset_settings.h"
#include "support/orders_desk.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace {

using ui::MessageKind;

// Another workstation stores one column of a row: an open of its own on the table, which
// locks against the program's as another program's would.
void storeElsewhere(const std::string& folder, const std::string& dataset, int recNo,
                    const char* column, const std::string& value) {
    const datadict::DatasetDef& def = *datadict::findDataset(dataset);
    TXbDataSet other;
    other.SetDatabaseName(folder);
    other.SetTableName(def.tableName);
    if (!def.indexFile.empty()) other.SetIndexFiles({def.indexFile});
    other.SetLockProtocol(def.lockProtocol);
    other.Open();
    other.SetRecNo(recNo);
    other.Edit();
    other.FieldByName(column).SetAsString(value);
    other.Post();
    other.Close();
}

TEST(ShownRowSaves, AnOrderSavedAfterTheTransmitFileAndTheRequestLogKeepsTheirStamps) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    d.f.addSetting("Database", "MVRVendor", "SRS");
    TXbDataSet& company = w.dm().tbCompany;
    company.First();
    company.Edit();
    company.FieldByName("CST").SetAsString("ABC");
    company.Post();
    // Order 1005 becomes one to request.
    TXbDataSet& orders = w.dm().tbOrders;
    ASSERT_TRUE(orders.Locate("ORDER", Variant(1005), 0));
    orders.Edit();
    orders.FieldByName("LIC").SetAsString("8XYZ123");
    orders.FieldByName("HOLD").SetAsString("SL");
    orders.Post();
    w.Handlers.call("btnOrdLastClick");
    ASSERT_EQ(d.shown("edOrderNo"), "1005");
    ASSERT_EQ(d.stored(5, "REQUEST"), "");

    d.f.dialogs.expectMessage(MessageKind::Information, "1 Records Ready to Send.");
    w.menuItem("CreateTransmitFile1")->trigger();
    const std::string stamp = d.stored(5, "REQUEST"), time = d.stored(5, "REQTIME");
    ASSERT_NE(stamp, "");
    ASSERT_NE(time, "");
    d.f.dialogs.expectDialog("frmReqLog", [](QDialog& dialog) {
        static_cast<TfrmReqLog&>(dialog).ckUntransmitted->setChecked(true);
        return int(QDialog::Accepted);
    });
    w.menuItem("RequestLog1")->trigger();
    ASSERT_EQ(d.f.dialogs.pending(), 0);

    storeElsewhere(d.f.ws.dataFolder(), "tbOrders", 5, "MAKE", "HONDA");
    d.type("edComments", "CALLED OWNER");
    d.click("btnOrdSave");
    EXPECT_EQ(d.stored(5, "COMMENTS"), "CALLED OWNER");
    EXPECT_EQ(d.stored(5, "REQUEST"), stamp);
    EXPECT_EQ(d.stored(5, "REQTIME"), time);
    EXPECT_EQ(d.stored(5, "MAKE"), "HONDA");
    EXPECT_FALSE(w.OrderChanged);
}

TEST(ShownRowSaves, AReviewSaveKeepsAColumnAnotherWorkstationChangedMeanwhile) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    ASSERT_TRUE(w.showPage(pgReview));
    w.Handlers.call("ReFreshScreen");
    ASSERT_EQ(w.tsReview->dbMake->text(), "TOYOTA");
    storeElsewhere(d.f.ws.dataFolder(), "tbOrders", 1, "MAKE", "HONDA");
    w.tsReview->dbModel->setText("COROLLA");
    w.Handlers.call("btnRVSaveClick");
    EXPECT_EQ(d.stored(1, "MODEL"), "COROLLA");
    EXPECT_EQ(d.stored(1, "MAKE"), "HONDA");
}

// The tab's row after a list print that walked the table: the save writes the row shown,
// every other row stays byte for byte as it was.
struct ListCase {
    const char* page;
    const char* dataset;
    const char* file;
    const char* list;
    const char* nameBox;
    const char* nameColumn;
    const char* otherColumn;  // changed by another workstation meanwhile
    const char* save;
};

TEST(ShownRowSaves, CustomersAndAgenciesSavedAfterTheirListPrintWriteTheRowShown) {
    const ListCase cases[] = {
        {"Customers", "tbCustomers", "CUSTOMER.DBF", "CustomerList2", "edCstName", "CNAME",
         "PHONE1", "btnCstSaveClick"},
        {"Agencies", "tbAgencies", "public.dbf", "PublicAgencyList1", "edAgyName", "PNAME",
         "PPHONE", "btnAgSaveClick"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.page);
        OrdersDesk d;
        TfrmMain& w = d.w;
        if (std::string(c.dataset) == "tbAgencies")
            d.add("tbAgencies", {{{"AGENCY", "OPD"}, {"PNAME", "OAKLAND PD"}},
                                 {{"AGENCY", "SFPD"}, {"PNAME", "SAN FRANCISCO PD"}},
                                 {{"AGENCY", "CHP"}, {"PNAME", "HIGHWAY PATROL"}}});
        else
            d.add("tbCustomers", {{{"CUSCODE", "THIRD"}, {"CNAME", "THIRD TOWING"}}});
        TXbDataSet& rows = *w.dm().Dataset(c.dataset);
        rows.First();
        ASSERT_TRUE(w.showPage(std::string(c.page) == "Customers" ? pgCustomers : pgAgencies));
        w.Handlers.call(std::string(c.page) == "Customers" ? "FillCustomer" : "FillAgency");
        const int shownRecNo = rows.RecNo();
        const std::string file = d.f.ws.dataFolder() + c.file;
        const std::vector<std::string> before = storedRecords(file);
        ASSERT_EQ(before.size(), 3u);

        auto* name = w.findChild<QLineEdit*>(c.nameBox);
        ASSERT_NE(name, nullptr);
        name->setText("RENAMED");
        w.menuItem(c.list)->trigger();
        storeElsewhere(d.f.ws.dataFolder(), c.dataset, shownRecNo, c.otherColumn, "555-0100");
        w.Handlers.call(c.save);

        const std::vector<std::string> after = storedRecords(file);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            if (static_cast<int>(i) + 1 == shownRecNo) continue;
            EXPECT_EQ(after[i], before[i]) << "record " << i + 1;
        }
        EXPECT_EQ(xbTrimBoth(storedColumn(d.f.ws.dataFolder(), c.file, shownRecNo, c.nameColumn)),
                  "RENAMED");
        EXPECT_EQ(xbTrimBoth(storedColumn(d.f.ws.dataFolder(), c.file, shownRecNo, c.otherColumn)),
                  "555-0100");
    }
}

// A row deleted since it was shown is not written: the save names it and the boxes stay.
TEST(ShownRowSaves, ACustomerDeletedSinceItWasShownIsRefusedAndNothingIsWritten) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    TXbDataSet& rows = w.dm().tbCustomers;
    rows.First();
    ASSERT_TRUE(w.showPage(pgCustomers));
    w.Handlers.call("FillCustomer");
    const std::string file = d.f.ws.dataFolder() + "CUSTOMER.DBF";
    {
        const datadict::DatasetDef& def = *datadict::findDataset("tbCustomers");
        TXbDataSet other;
        other.SetDatabaseName(d.f.ws.dataFolder());
        other.SetTableName(def.tableName);
        other.SetLockProtocol(def.lockProtocol);
        other.Open();
        other.SetRecNo(1);
        other.Delete();
        other.Close();
    }
    const std::vector<std::string> before = storedRecords(file);
    w.tsCustomers->edCstName->setText("RENAMED");
    d.f.dialogs.expectMessage(MessageKind::Error,
                              "The changes to customer BAYTOW were not saved: its record was "
                              "deleted or holds another record now.");
    w.Handlers.call("btnCstSaveClick");
    EXPECT_EQ(storedRecords(file), before);
    EXPECT_EQ(w.tsCustomers->edCstName->text(), "RENAMED");
}

}  // namespace
