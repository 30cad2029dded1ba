// Saves from the tabs after the runs an office makes in between, with another workstation
// changing one column meanwhile: a save writes the row it showed, against the values it showed.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/accounting/frm_rates.h"
#include "app/agencies/agencies_tab.h"
#include "app/customers/customers_tab.h"
#include "app/dmv/report_dialogs.h"
#include "app/main/pages.h"
#include "app/ms_currency_edit.h"
#include "app/ms_page_control.h"
#include "app/orders/orders_tab.h"
#include "app/review/review_tab.h"
#include "data/data_module.h"
#include "data/dataset_settings.h"
#include "data/rates.h"
#include "data/rli.h"
#include "dmv/frm_rlis.h"
#include "platform/ui/ansi_text.h"
#include "support/orders_desk.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace shown_row_saves_test {

namespace {

using ui::MessageKind;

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

// A column changed here and on another workstation to other values: the question names it by
// its box's caption and shows amounts as the box shows them, on every tab that asks it.
TEST(ShownRowSaves, TheClashQuestionNamesEachTablesBoxesByTheirCaptions) {
    const struct {
        int page;
        const char* dataset;
        const char* fill;
        const char* box;
        const char* column;
        const char* typed;
        const char* stored;
        const char* save;
        const char* asked;
    } cases[] = {
        {pgCustomers, "tbCustomers", "FillCustomer", "edCstPhone", "PHONE1", "510-555-0199",
         "555-0100", "btnCstSaveClick",
         "customer BAYTOW while you had it open. These fields were changed there and by "
         "you:\r\n\r\nPhone:  yours \"510-555-0199\",  now stored \"555-0100\""},
        {pgCustomers, "tbCustomers", "FillCustomer", "edCstTowing", "TOWING", "60", "45.5",
         "btnCstSaveClick",
         "customer BAYTOW while you had it open. These fields were changed there and by "
         "you:\r\n\r\nTowing:  yours $60.00,  now stored $45.50"},
        {pgAgencies, "tbAgencies", "FillAgency", "edAgyFax", "PFAX", "510-555-0199", "555-0100",
         "btnAgSaveClick",
         "agency OPD while you had it open. These fields were changed there and by "
         "you:\r\n\r\nFax:  yours \"510-555-0199\",  now stored \"555-0100\""},
        {pgCompany, "tbCompany", "FillCompany", "edCmpContact", "CONTACT", "DANA", "LEE",
         "btnSaveClick",
         "the company settings while you had it open. These fields were changed there and by "
         "you:\r\n\r\nContact:  yours \"DANA\",  now stored \"LEE\""},
        {pgCompany, "tbDefaults", "FillCompany", "edMailingFee", "MFEE", "7", "6.25",
         "btnSaveClick",
         "the company settings while you had it open. These fields were changed there and by "
         "you:\r\n\r\nMailing Cost:  yours $7.00,  now stored $6.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        OrdersDesk d;
        TfrmMain& w = d.w;
        d.add("tbAgencies", {{{"AGENCY", "OPD"}, {"PNAME", "OAKLAND PD"}}});
        ASSERT_TRUE(w.showPage(c.page));
        w.dm().Dataset(c.dataset)->First();
        w.Handlers.call(c.fill);
        const int shownRecNo = w.dm().Dataset(c.dataset)->RecNo();
        QWidget* box = w.findChild<QWidget*>(c.box);
        ASSERT_NE(box, nullptr);
        if (auto* money = qobject_cast<TmsCurrencyEdit*>(box))
            money->setValue(std::stod(c.typed));
        else
            static_cast<QLineEdit*>(box)->setText(c.typed);
        storeElsewhere(d.f.ws.dataFolder(), c.dataset, shownRecNo, c.column, c.stored);
        d.f.dialogs.expectQuestion(
            QString("Another workstation changed %1\r\n\r\nKeep your values? Yes keeps yours; "
                    "No takes the stored ones.")
                .arg(c.asked),
            true);
        w.Handlers.call(c.save);
    }
    // The party and rate dialogs name theirs too.
    OrdersDesk d;
    const TfrmRLIs parties;
    const TfrmRates rates;
    TRli party;
    ASSERT_TRUE(party.LoadByRecNo(1));
    storeElsewhere(d.f.ws.dataFolder(), "tbRLI", 1, "CITY", "FRESNO");
    party.City = "MODESTO";
    d.f.dialogs.expectQuestion(
        "Another workstation changed the party " + ui::fromAnsi(party.Name) +
            " while you had it open. These fields were changed there and by you:\r\n\r\n"
            "City:  yours \"MODESTO\",  now stored \"FRESNO\"\r\n\r\nKeep your values? Yes "
            "keeps yours; No takes the stored ones.",
        true);
    party.Save();
    TRates prices;
    prices.Load();
    storeElsewhere(d.f.ws.dataFolder(), "tbRates", 1, "POSTAGE", "0.73");
    prices.Postage = Currency::fromDouble(0.68);
    d.f.dialogs.expectQuestion(
        "Another workstation changed the rate table while you had it open. These fields were "
        "changed there and by you:\r\n\r\nPostage:  yours $0.68,  now stored $0.73\r\n\r\n"
        "Keep your values? Yes keeps yours; No takes the stored ones.",
        true);
    prices.Save();
}

// A restore run from the Customers tab replaces every table: each tab, shown afterwards as the
// user clicks it, reads the restored rows, not the ones it showed before.
TEST(ShownRowSaves, AfterARestoreEveryTabShowsTheRestoredRows) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    d.add("tbAgencies", {{{"AGENCY", "OPD"}, {"PNAME", "OAKLAND PD"}}});
    w.dm().tbAgencies.First();
    const struct {
        int page;
        const char* dataset;
        const char* column;
        const char* restored;
        const char* box;
    } tabs[] = {
        {pgOrders, "tbOrders", "MAKE", "CHEVROLET", "edMake"},
        {pgReview, "tbOrders", "MODEL", "MALIBU", "dbModel"},
        {pgCustomers, "tbCustomers", "CNAME", "RESTORED TOWING", "edCstName"},
        {pgAgencies, "tbAgencies", "PNAME", "RESTORED PD", "edAgyName"},
        {pgCompany, "tbCompany", "CNAME", "RESTORED LIENS", "edCmpName"},
    };
    // Each tab shown once before, so that its boxes hold the rows of the tables as they were.
    std::vector<int> shownRecNos;
    for (const auto& t : tabs) {
        w.PageControl->setCurrentIndex(t.page);
        ASSERT_EQ(w.PageControl->currentIndex(), t.page);
        shownRecNos.push_back(w.dm().Dataset(t.dataset)->RecNo());
        EXPECT_NE(w.findChild<QLineEdit*>(t.box)->text(), t.restored) << t.box;
        ASSERT_GE(shownRecNos.back(), 1) << t.box;
    }
    w.PageControl->setCurrentIndex(pgCustomers);
    d.f.dialogs.expectDialog("TfrmQorBackup", [&](QDialog&) {
        for (size_t i = 0; i < std::size(tabs); ++i)
            storeElsewhere(d.f.ws.dataFolder(), tabs[i].dataset, shownRecNos[i], tabs[i].column,
                           tabs[i].restored);
        return int(QDialog::Accepted);
    });
    w.menuItem("BackupRestore1")->trigger();
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.box);
        w.PageControl->setCurrentIndex(t.page);
        EXPECT_EQ(w.findChild<QLineEdit*>(t.box)->text(), t.restored);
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

// Typing not saved yet outlives a visit to another tab and an order move there (which loads the
// order's customer); once saved, a visit shows again what another workstation stored.
TEST(ShownRowSaves, TypingOnATabOutlivesAVisitElsewhereAndItsSaveStoresIt) {
    const struct {
        int page;
        const char* dataset;
        const char* file;
        const char* box;
        const char* column;
        const char* save;
    } tabs[] = {
        {pgCustomers, "tbCustomers", "CUSTOMER.DBF", "edCstName", "CNAME", "btnCstSaveClick"},
        {pgAgencies, "tbAgencies", "public.dbf", "edAgyName", "PNAME", "btnAgSaveClick"},
        {pgCompany, "tbCompany", "COMPANY.DBF", "edCmpName", "CNAME", "btnSaveClick"},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.box);
        OrdersDesk d;
        TfrmMain& w = d.w;
        d.add("tbAgencies", {{{"AGENCY", "OPD"}, {"PNAME", "OAKLAND PD"}}});
        w.dm().tbAgencies.First();
        w.PageControl->setCurrentIndex(t.page);
        auto* box = w.findChild<QLineEdit*>(t.box);
        ASSERT_NE(box, nullptr);
        box->clear();
        QTest::keyClicks(box, "TYPED NAME");
        w.PageControl->setCurrentIndex(pgOrders);
        w.Handlers.call("btnOrdNextClick");
        w.PageControl->setCurrentIndex(t.page);
        ASSERT_EQ(w.PageControl->currentIndex(), t.page);
        EXPECT_EQ(box->text(), "TYPED NAME");

        w.Handlers.call(t.save);
        EXPECT_EQ(xbTrimBoth(storedColumn(d.f.ws.dataFolder(), t.file, 1, t.column)), "TYPED NAME");
        storeElsewhere(d.f.ws.dataFolder(), t.dataset, 1, t.column, "STORED ELSEWHERE");
        w.PageControl->setCurrentIndex(pgOrders);
        w.PageControl->setCurrentIndex(t.page);
        EXPECT_EQ(box->text(), "STORED ELSEWHERE");
    }
}

// The Customers tab acts on the customer it shows while the Orders tab has moved the customer
// object and the table's cursor to another one (order 1005 of O'B"1): Update Counts counts the
// shown customer and Save stores it there, Cancel shows it again as stored, the record bar moves
// on from it, Esc and Edit Customer ask before another customer takes typed boxes (Yes saves, No
// drops, Cancel stays; Edit Customer asks over the Customers tab).
TEST(ShownRowSaves, TheCustomersTabActsOnTheCustomerItShowsNotTheOneAnotherTabMovedTo) {
    enum Answer { NotAsked, Yes, No, Cancel };
    const struct {
        const char* what;
        const char* handler;
        Answer answer;
        const char* shownAfter;  // CNAME shown afterwards
        bool typingStored;       // into BAYTOW (record 1)
        bool typingShown;
    } cases[] = {
        {"update counts, save", "btnCusUptCountsClick", NotAsked, "Bay Area Towing", true, true},
        {"cancel", "btnCstCancelClick", NotAsked, "Bay Area Towing", false, false},
        {"next, No", "btnCstNextClick", No, "O'Brien \"Tow\"", false, false},
        {"next, Yes", "btnCstNextClick", Yes, "O'Brien \"Tow\"", true, false},
        {"prior, Cancel", "btnCstPriorClick", Cancel, "Bay Area Towing", false, true},
        {"Esc, Cancel", "CustomersEscape", Cancel, "Bay Area Towing", false, true},
        {"Esc, No", "CustomersEscape", No, "Bay Area Towing", false, false},
        {"add, Yes", "btnCstAddClick", Yes, "", true, false},
        {"edit customer of order 1005, No", "btnEditCustomerClick", No, "O'Brien \"Tow\"", false,
         false},
        {"edit customer of order 1005, Cancel", "btnEditCustomerClick", Cancel, "Bay Area Towing",
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrdersDesk d;
        TfrmMain& w = d.w;
        d.add("tbCustomers", {{{"CUSCODE", "ZEN"}, {"CNAME", "Zen Towing"}}});
        TCustomersTab& tab = *w.tsCustomers;
        w.PageControl->setCurrentIndex(pgCustomers);
        ASSERT_EQ(tab.edCstName->text(), "Bay Area Towing");
        QTest::keyClicks(tab.edCstContact, "ask dana");
        w.PageControl->setCurrentIndex(pgOrders);
        w.Handlers.call("btnOrdLastClick");
        ASSERT_EQ(d.shown("edOrderNo"), "1005");
        if (std::string(c.handler) != "btnEditCustomerClick") {
            w.PageControl->setCurrentIndex(pgCustomers);
            ASSERT_EQ(tab.edCstContact->text(), "ASK DANA");
        }

        if (c.answer == Cancel)
            d.f.dialogs.expectQuestionCancelled("Save Changes?");
        else if (c.answer != NotAsked)
            d.f.dialogs.expectQuestion("Save Changes?", c.answer == Yes);
        w.Handlers.call(c.handler);
        if (std::string(c.handler) == "btnCusUptCountsClick") {
            EXPECT_EQ(tab.edCounts->text(), "3");
            w.Handlers.call("btnCstSaveClick");
        }
        EXPECT_EQ(d.f.dialogs.pending(), 0);
        // Edit Customer asks over the Customers tab, the typing the question is about in view;
        // Cancel stays there with it.
        if (std::string(c.handler) == "btnEditCustomerClick") {
            EXPECT_EQ(w.PageControl->currentIndex(), pgCustomers);
        }

        const auto customer = [&](int recNo, const char* column) {
            const std::string value =
                xbTrimBoth(storedColumn(d.f.ws.dataFolder(), "CUSTOMER.DBF", recNo, column));
            return value.empty() && std::string(column) == "COUNT" ? "0" : value;
        };
        const bool counted = std::string(c.handler) == "btnCusUptCountsClick";
        EXPECT_EQ(customer(1, "ATTN"), c.typingStored ? "ASK DANA" : "");
        EXPECT_EQ(customer(2, "ATTN"), "");
        EXPECT_EQ(customer(1, "COUNT"), counted ? "3" : "0");
        EXPECT_EQ(customer(2, "COUNT"), "0");
        EXPECT_EQ(tab.edCstName->text().toStdString(), c.shownAfter);
        EXPECT_EQ(tab.edCstContact->text(), c.typingShown ? "ASK DANA" : "");
        EXPECT_EQ(tab.UnsavedTyping,
                  c.answer == Cancel || std::string(c.handler) == "btnCstAddClick");
    }
}

// The Review tab on order 1001 with "LEXUS" typed over its make, not saved; false when it does
// not show order 1001.
bool typeMakeOnReview(OrdersDesk& d) {
    TReviewTab& review = *d.w.tsReview;
    d.w.PageControl->setCurrentIndex(pgReview);
    if (review.dbOrder->text() != "1001") return false;
    review.dbMake->clear();
    QTest::keyClicks(review.dbMake, "LEXUS");
    return true;
}

// Typing on the Review tab outlives a visit to another tab while its order is still the one to
// show, as stored when the typing began. Once the Orders tab has moved on, or the row was written
// meanwhile, "Save Changes?" comes before the boxes are filled again: No shows the row to show,
// Yes stores the typing into its own order against the values it showed.
TEST(ShownRowSaves, ReviewTypingOutlivesAVisitAndIsAskedAboutBeforeAnotherRowTakesItsBoxes) {
    enum Answer { NotAsked, No, Yes };
    const struct {
        const char* what;
        bool moveOn;            // the Orders tab shows the next order meanwhile
        bool writtenElsewhere;  // another workstation stores order 1001's comments meanwhile
        Answer answer;
    } cases[] = {
        {"kept", false, false, NotAsked},   {"moved on, No", true, false, No},
        {"moved on, Yes", true, true, Yes}, {"written, No", false, true, No},
        {"written, Yes", false, true, Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrdersDesk d;
        TfrmMain& w = d.w;
        TReviewTab& review = *w.tsReview;
        ASSERT_TRUE(typeMakeOnReview(d));
        w.PageControl->setCurrentIndex(pgOrders);
        if (c.moveOn) w.Handlers.call("btnOrdNextClick");
        if (c.writtenElsewhere)
            storeElsewhere(d.f.ws.dataFolder(), "tbOrders", 1, "COMMENTS", "CALLED OWNER");
        if (c.answer != NotAsked) d.f.dialogs.expectQuestion("Save Changes?", c.answer == Yes);
        w.PageControl->setCurrentIndex(pgReview);
        EXPECT_EQ(d.f.dialogs.pending(), 0);

        EXPECT_EQ(d.stored(1, "MAKE"), c.answer == Yes ? "LEXUS" : "TOYOTA");
        EXPECT_EQ(d.stored(2, "MAKE"), "");
        EXPECT_EQ(d.stored(1, "COMMENTS"), c.writtenElsewhere ? "CALLED OWNER" : "");
        const int shown = c.moveOn ? 2 : 1;
        EXPECT_EQ(review.dbOrder->text(), c.moveOn ? "1002" : "1001");
        if (c.answer == NotAsked) {
            EXPECT_EQ(review.dbMake->text(), "LEXUS");
            w.Handlers.call("btnRVSaveClick");
            EXPECT_EQ(d.stored(1, "MAKE"), "LEXUS");
        }
        EXPECT_EQ(review.dbMake->text().toStdString(), d.stored(shown, "MAKE"));
        EXPECT_EQ(review.dbComments->text().toStdString(), d.stored(shown, "COMMENTS"));
        // Settled: a visit asks nothing more.
        w.PageControl->setCurrentIndex(pgOrders);
        w.PageControl->setCurrentIndex(pgReview);
        EXPECT_EQ(review.dbOrder->text(), c.moveOn ? "1002" : "1001");
    }
}

// Typing kept on the Review tab while the Orders tab of the same program stores another make
// into the order: the clash is put as this program's own, not another workstation's.
TEST(ShownRowSaves, AClashBetweenTwoTabsOfThisProgramIsNotPutDownToAnotherWorkstation) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    ASSERT_TRUE(typeMakeOnReview(d));
    w.PageControl->setCurrentIndex(pgOrders);
    d.type("edMake", "HONDA");
    w.Handlers.call("btnOrdSaveClick");
    ASSERT_EQ(d.stored(1, "MAKE"), "HONDA");
    d.f.dialogs.expectQuestion("Save Changes?", true);
    d.f.dialogs.expectQuestion(
        "Another screen of this program changed order 1001 while you had it open. These fields "
        "were changed there and by you:\r\n\r\nMake:  yours \"LEXUS\",  now stored "
        "\"HONDA\"\r\n\r\n"
        "Keep your values? Yes keeps yours; No takes the stored ones.",
        true);
    w.PageControl->setCurrentIndex(pgReview);
    EXPECT_EQ(d.f.dialogs.pending(), 0);
    EXPECT_EQ(d.stored(1, "MAKE"), "LEXUS");
}

// Closing the window with typing on the Review tab asks first, as the Orders tab does.
TEST(ShownRowSaves, ClosingTheWindowAsksAboutReviewTyping) {
    enum Answer { No, Yes, YesWithABadYear };
    for (const Answer answer : {No, Yes, YesWithABadYear}) {
        SCOPED_TRACE(int(answer));
        OrdersDesk d;
        TfrmMain& w = d.w;
        w.show();
        TReviewTab& review = *w.tsReview;
        w.PageControl->setCurrentIndex(pgReview);
        review.dbMake->clear();
        QTest::keyClicks(review.dbMake, "LEXUS");
        if (answer == YesWithABadYear) review.dbYear->setText("20X9");
        d.f.dialogs.expectQuestion("Save Changes?", answer != No);
        if (answer == YesWithABadYear)
            d.f.dialogs.expectMessage(MessageKind::Error, "'20X9' is not a valid integer value");
        w.close();
        EXPECT_EQ(d.f.dialogs.pending(), 0);
        EXPECT_EQ(d.stored(1, "MAKE"), answer == Yes ? "LEXUS" : "TOYOTA");
        EXPECT_EQ(w.isVisible(), answer == YesWithABadYear);
        if (answer == YesWithABadYear) {
            EXPECT_EQ(review.dbMake->text(), "LEXUS");
            EXPECT_TRUE(review.UnsavedTyping);
            // A sound year then saves on the next close.
            review.dbYear->setText("2009");
            d.f.dialogs.expectQuestion("Save Changes?", true);
            w.close();
            EXPECT_EQ(d.stored(1, "MAKE"), "LEXUS");
            EXPECT_FALSE(w.isVisible());
        }
    }
}

// Closing the window with typing on the Customers, Agencies or Company tab asks first, over that
// tab, whether from another tab by the close box or by the Agencies tab's own Close button: Yes
// saves, No drops it, Cancel keeps the window, the tab and the typing.
TEST(ShownRowSaves, ClosingTheWindowAsksAboutTypingOnEachTab) {
    enum Answer { Yes, No, Cancel };
    const struct {
        int page;
        const char* box;
        const char* file;
        const char* column;
        const char* closeButton;  // nullptr: the close box, from the Orders tab
    } tabs[] = {
        {pgCustomers, "edCstContact", "CUSTOMER.DBF", "ATTN", nullptr},
        {pgAgencies, "edAgyAttn", "public.dbf", "PATTN", "btnAgClose"},
        {pgAgencies, "edAgyAttn", "public.dbf", "PATTN", nullptr},
        {pgCompany, "edCmpContact", "COMPANY.DBF", "CONTACT", nullptr},
    };
    for (const auto& t : tabs) {
        for (const Answer answer : {Yes, No, Cancel}) {
            SCOPED_TRACE(std::string(t.box) + (t.closeButton ? " Close " : " close box ") +
                         std::to_string(int(answer)));
            OrdersDesk d;
            TfrmMain& w = d.w;
            d.add("tbAgencies", {{{"AGENCY", "OPD"}, {"PNAME", "OAKLAND PD"}}});
            w.dm().tbAgencies.First();
            w.show();
            const auto stored = [&] {
                return xbTrimBoth(storedColumn(d.f.ws.dataFolder(), t.file, 1, t.column));
            };
            const std::string before = stored();
            w.PageControl->setCurrentIndex(t.page);
            auto* box = w.findChild<QLineEdit*>(t.box);
            ASSERT_NE(box, nullptr);
            box->selectAll();
            QTest::keyClicks(box, "ASK DANA");
            if (!t.closeButton) w.PageControl->setCurrentIndex(pgOrders);
            if (answer == Cancel)
                d.f.dialogs.expectQuestionCancelled("Save Changes?");
            else
                d.f.dialogs.expectQuestion("Save Changes?", answer == Yes);
            if (t.closeButton)
                w.findChild<QPushButton*>(t.closeButton)->click();
            else
                w.close();
            EXPECT_EQ(d.f.dialogs.pending(), 0);
            EXPECT_EQ(stored(), answer == Yes ? "ASK DANA" : before);
            EXPECT_EQ(w.isVisible(), answer == Cancel);
            if (answer == Cancel) {
                EXPECT_EQ(w.PageControl->currentIndex(), t.page);
                EXPECT_EQ(box->text(), "ASK DANA");
            }
        }
    }
}

}  // namespace

}  // namespace shown_row_saves_test
