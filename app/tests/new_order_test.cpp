// Adding an order through the new-order dialog (its codes, the order number, the customer's
// defaults, the VIN look-up against a local server) and finding orders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/find_invoice_dlg.h"
#include "app/master_lists/agency_pick.h"
#include "app/master_lists/frm_newspapers.h"
#include "app/ms_currency_edit.h"
#include "app/orders/find_order_dlg.h"
#include "app/orders/new_order_codes.h"
#include "app/orders/new_order_dialog.h"
#include "app/orders/orders_tab.h"
#include "app/vin.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/record_fields.h"
#include "platform/ui/radio_group.h"
#include "support/local_http_server.h"
#include "support/orders_desk.h"

namespace new_order_test {

using ui::MessageKind;

namespace {

TEST(NewOrderCodes, ChoicesGiveTheLienClassFeeAndAuthority) {
    using namespace neworder;
    // One row per choice of lien type, search type and authority, with an optional picked agency,
    // followed by the expected lien class, fee in cents, authority code and self-storage flag.
    struct Case {
        int lien, search, authority;
        std::optional<std::string> agency;
        const char* hold;
        int64_t feeCents;
        const char* code;
        bool ssf;
    };
    // The lien class has two letters: the first comes from the lien type (S, L, V, T, N for Short,
    // Long, Disposal, Trailer, Notice Only) and the second from the search (L, V, B for License,
    // VIN, Boat), so Trailer by Boat gives TB. Every row with a boat search costs 10000 cents.
    const Case cases[] = {
        {kShort, kLicense, kPublicAgencyTow, {}, "SL", 7000, "PD", false},
        {kLong, kVin, kPublicAgencyTow, {}, "LV", 5000, "NA", false},
        {kDisposal, kVin, kPrivatePartyImpound, {}, "VV", 7000, "PPI", false},
        {kTrailer, kLicense, kRepairLien, {}, "TL", 0, "MCH", false},
        {kNoticeOnly, kVin, kSelfStorage, {}, "NV", 0, "PPI", true},
        {kLong, kBoat, kRepairLien, {}, "LB", 10000, "MCH", false},
        {kTrailer, kBoat, kSelfStorage, {}, "TB", 10000, "PPI", true},
        // A picked agency decides the code of a Long lien, whatever the authority.
        {kLong, kLicense, kSelfStorage, std::string("OPD"), "LL", 5000, "OPD", false},
        {kLong, kLicense, kRepairLien, std::string(), "LL", 5000, "", false},
        // Other lien types ignore the agency.
        {kDisposal, kLicense, kPublicAgencyTow, std::string("OPD"), "VL", 7000, "PD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        const Codes got = codesOf({c.lien, c.search, c.authority, c.agency});
        EXPECT_EQ(got.lienClass, c.hold);
        // Fees are given in cents and multiplied by 100 into the units fromUnits takes; a Long
        // lien's 5000 cents is the 50.0 that the Add test reads from dbOther3.
        EXPECT_EQ(got.fee, Currency::fromUnits(c.feeCents * 100));
        EXPECT_EQ(got.authority, c.code);
        EXPECT_EQ(got.selfStorage, c.ssf);
    }
}

// Builds the body a VIN look-up server answers with: a Results array of Variable/Value records.
// Only the error code and the suggested VIN vary by case; the vehicle details stay fixed.
std::string vinAnswer(const char* errorCode, const char* suggested) {
    auto record = [](const char* name, const std::string& value) {
        return std::string("{\"Value\":\"") + value + "\",\"ValueId\":\"\",\"Variable\":\"" + name +
               "\",\"VariableId\":1}";
    };
    return "{\"Count\":9,\"Message\":\"Results returned successfully\",\"Results\":[" +
           record("Suggested VIN", suggested) + "," + record("Error Code", errorCode) + "," +
           record("Make", "CHEVROLET") + "," + record("Model", "MALIBU") + "," +
           record("Model Year", "2014") + "," + record("Body Class", "Sedan/Saloon") + "]}";
}

// Fills the new-order dialog and presses OK.
ui::ScriptedUserDialogs::DialogAnswer fillNewOrder(QString code, QString vin, int lienType) {
    // Used as the scripted answer to the new-order dialog. It runs FormActivate first, fills in
    // the code, VIN and lien type, and returns Accepted without clicking OK, so the OK button's
    // own checks are not exercised by its callers.
    return [=](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmAddNewOrder&>(d);
        dialog.FormActivate();
        dialog.cbCusCode->setEditText(code);
        dialog.edVinNumber->setText(vin);
        dialog.rgLienType->setItemIndex(lienType);
        return static_cast<int>(QDialog::Accepted);
    };
}

// This VIN has 17 characters, the length that sends a look-up; the 16-character VIN in
// AVinOfAnotherLengthSendsNoRequest sends none.
constexpr const char* kTypedVin = "1G1ZE5ST0EF123456";
constexpr const char* kNobody =
    "No customer has the Customer Code NOBODY.  Please choose a Customer Code.";
const QString kImport = "VIN Check Successful.  Do You Want to Import Data?";
const QString kVinError =
    "VIN Error.  \n\rSuggested VIN: 1G1ZE5ST!EF123456\n\rDo You Want to Import Data Anyway?";

TEST(NewOrder, AddDrawsTheNextNumberAndFillsTheCustomersDefaults) {
    OrdersDesk d;
    // The scripted answer is queued before the handler runs, because the dialog is opened inside
    // the handler.
    d.f.dialogs.expectDialog("frmAddNewOrder", fillNewOrder("BAYTOW", "SHORT1", neworder::kLong));
    d.w.Handlers.call("btnOrdAddClick");

    // 1001 to 1005 are taken; the counter of a new folder stands at 1000.
    EXPECT_EQ(d.shown("edOrderNo"), "1006");
    TXbDataSet& control = d.w.dm().tbControl;
    control.First();
    EXPECT_EQ(rec::integer(control, "ORDER"), 1006);
    // LL and NA match the codes table's Long / License / public-agency-tow row, and dbOther3 holds
    // that row's 5000-cent fee.
    EXPECT_EQ(d.shown("edLienType"), "LL");
    EXPECT_EQ(d.shown("edPublic"), "NA");
    EXPECT_EQ(d.tab.moneyBox("dbOther3")->Value(), 50.0);
    EXPECT_EQ(d.shown("edCustomer"), "BAYTOW");
    EXPECT_EQ(d.shown("edCName"), "Bay Area Towing");
    EXPECT_EQ(d.shown("edBar"), "ARD-20417");
    EXPECT_EQ(d.shown("edVIN"), "SHORT1");  // not 17 characters: not looked up
    EXPECT_EQ(d.shown("edEnteredBy"), QString::fromStdString(d.w.UserName));
    EXPECT_TRUE(d.w.AddingOrder);
    EXPECT_TRUE(d.w.OrderChanged);

    // Answered No, the new order is dropped for the order shown before it; a customer code
    // nobody has adds nothing and leaves that order on the tab.
    d.f.dialogs.expectQuestion("Save Changes?", false);
    d.f.dialogs.expectDialog("frmAddNewOrder", fillNewOrder("NOBODY", "", neworder::kShort));
    d.f.dialogs.expectMessage(MessageKind::Information, kNobody);
    d.w.Handlers.call("btnOrdAddClick");
    EXPECT_EQ(d.shown("edOrderNo"), "1001");
    EXPECT_FALSE(d.w.AddingOrder);
    EXPECT_FALSE(d.w.OrderChanged);
}

TEST(NewOrder, OkWithoutACustomerCodeIsRefusedAndTheTabKeepsItsOrder) {
    OrdersDesk d;
    // The fee is read before Add so the test can show that the refused dialog leaves the fee box
    // untouched.
    const double fee = d.tab.moneyBox("dbOther3")->Value();
    d.f.dialogs.expectDialog("frmAddNewOrder", [](QDialog& dlg) {
        auto& dialog = dynamic_cast<TfrmAddNewOrder&>(dlg);
        // A code of blanks only counts as no code: clicking OK shows the message and does not
        // accept, and the answer then cancels the dialog.
        dialog.cbCusCode->setEditText("  ");
        dialog.btnOk->click();
        EXPECT_NE(dialog.result(), int(QDialog::Accepted));
        return int(QDialog::Rejected);
    });
    d.f.dialogs.expectMessage(MessageKind::Information, kCustomerCodeNeeded);
    d.w.Handlers.call("btnOrdAddClick");
    // A pending() of 0 shows that every queued dialog and message was consumed, so the refusal
    // message did appear.
    EXPECT_EQ(d.f.dialogs.pending(), 0);
    EXPECT_EQ(d.shown("edOrderNo"), "1001");
    EXPECT_EQ(d.shown("edCName"), "Bay Area Towing");
    EXPECT_EQ(d.tab.moneyBox("dbOther3")->Value(), fee);
    EXPECT_FALSE(d.w.AddingOrder);
    EXPECT_FALSE(d.w.OrderChanged);
}

// Typed as a user types it: the code turns into capitals, as in the Orders tab's boxes, and
// one that no customer has is refused by name with the dialog left open.
TEST(NewOrder, ATypedCodeIsTakenInCapitalsAndAnUnknownOneIsRefusedByName) {
    OrdersDesk d;
    d.f.dialogs.expectDialog("frmAddNewOrder", [&d](QDialog& dlg) {
        auto& dialog = dynamic_cast<TfrmAddNewOrder&>(dlg);
        QLineEdit* code = dialog.cbCusCode->lineEdit();
        code->selectAll();
        // keyClicks types lowercase over the selection, and the box shows capitals at once.
        QTest::keyClicks(code, "nobody");
        EXPECT_EQ(dialog.cbCusCode->currentText(), "NOBODY");
        // The message is queued inside the answer because it appears during the OK click, while
        // the dialog is still open.
        d.f.dialogs.expectMessage(MessageKind::Information, kNobody);
        dialog.btnOk->click();
        EXPECT_NE(dialog.result(), int(QDialog::Accepted));
        code->selectAll();
        QTest::keyClicks(code, "baytow");
        EXPECT_EQ(dialog.cbCusCode->currentText(), "BAYTOW");
        // Typing a known code also picks that customer's name.
        EXPECT_EQ(dialog.cbCustomerName->currentText(), "Bay Area Towing");
        dialog.btnOk->click();
        return dialog.result();
    });
    d.w.Handlers.call("btnOrdAddClick");
    EXPECT_EQ(d.f.dialogs.pending(), 0);
    EXPECT_EQ(d.shown("edCustomer"), "BAYTOW");
    EXPECT_EQ(d.shown("edCName"), "Bay Area Towing");
    EXPECT_EQ(d.shown("edOrderNo"), "1006");
}

// A customer and an agency another workstation added after the start are offered at the next
// Add; the customer on the Orders tab stays the one shown.
TEST(NewOrder, TheListsOfferCustomersAndAgenciesAddedSinceTheStart) {
    OrdersDesk d;
    // Rows added to the customer and agency tables after the desk has started stand for another
    // workstation's additions.
    d.f.addRow("tbCustomers", {{"CUSCODE", "NEWCO"}, {"CNAME", "NEW COMPANY"}});
    d.f.addRow("tbAgencies", {{"AGENCY", "NPD"}, {"PNAME", "NEWTOWN PD"}});
    const std::string shownCustomer = d.w.CurrentCustomer->CusCode;
    d.f.dialogs.expectDialog("frmAddNewOrder", [](QDialog& dlg) {
        auto& dialog = dynamic_cast<TfrmAddNewOrder&>(dlg);
        EXPECT_GE(dialog.cbCusCode->findText("NEWCO"), 0);
        EXPECT_GE(dialog.cbCustomerName->findText("NEW COMPANY"), 0);
        EXPECT_GE(dialog.cbCusCode->findText("BAYTOW"), 0);
        // The index is at least 1 because index 0 of the agency list is the blank no-agency entry.
        EXPECT_GE(dialog.cbAgencyName->findText("NEWTOWN PD"), 1);
        return int(QDialog::Rejected);
    });
    d.w.Handlers.call("btnOrdAddClick");
    EXPECT_EQ(d.f.dialogs.pending(), 0);
    // Cancelling the dialog leaves the tab's current customer as it was.
    EXPECT_EQ(d.w.CurrentCustomer->CusCode, shownCustomer);

    d.f.dialogs.expectDialog("frmAddNewOrder", fillNewOrder("NEWCO", "", neworder::kShort));
    d.w.Handlers.call("btnOrdAddClick");
    EXPECT_EQ(d.shown("edCustomer"), "NEWCO");
    EXPECT_EQ(d.shown("edCName"), "NEW COMPANY");
}

TEST(NewOrder, TheDialogKeepsTheUsersChoicesAndOffersEveryAgency) {
    OrdersDesk d;
    // The dialog is built directly on the data module rather than through Add, so its lists come
    // only from prepare().
    TfrmAddNewOrder dialog(d.w.dm(), false);
    const std::vector<std::string> agencies = {"OAKLAND PD", "ALAMEDA SHERIFF"};
    dialog.prepare(d.w.CustomerNames, d.w.CustomerPhones, d.w.CustomerCodes, agencies, "", "",
                   "BAYTOW", "");
    // A blank first entry stands for no agency, so the first agency is a choice like the others.
    ASSERT_EQ(dialog.cbAgencyName->count(), 3);
    EXPECT_EQ(dialog.cbAgencyName->itemText(0), "");
    EXPECT_EQ(dialog.cbAgencyName->itemText(1), "OAKLAND PD");
    EXPECT_EQ(dialog.cbAgencyName->currentIndex(), 0);

    dialog.show();
    dialog.rgLienType->setItemIndex(neworder::kLong);
    dialog.rgSearchType->setItemIndex(neworder::kBoat);
    dialog.rgAuthority->setItemIndex(neworder::kRepairLien);
    dialog.cbAgencyName->setCurrentIndex(1);
    dialog.edVinNumber->setText("NOSUCHVIN");
    // Find with an unknown VIN shows the message but must not reset the radio groups or the agency
    // choice made before it.
    d.f.dialogs.expectMessage(MessageKind::Information, "No VIN found for this Customer");
    dialog.btnFind->click();
    EXPECT_EQ(dialog.rgLienType->itemIndex(), neworder::kLong);
    EXPECT_EQ(dialog.rgSearchType->itemIndex(), neworder::kBoat);
    EXPECT_EQ(dialog.rgAuthority->itemIndex(), neworder::kRepairLien);
    EXPECT_EQ(dialog.cbAgencyName->currentText(), "OAKLAND PD");
    // The agency list stays enabled because the lien type is Long.
    EXPECT_TRUE(dialog.cbAgencyName->isEnabled());
}

TEST(NewOrder, PickPdDuringAnAddChecksTheNewOrder) {
    OrdersDesk d;
    // Order 1002 is a long lien; the short order being added is not.
    d.w.Handlers.call("btnOrdNextClick");
    ASSERT_EQ(d.shown("edLienType"), "LV");
    d.f.dialogs.expectDialog("frmAddNewOrder", fillNewOrder("BAYTOW", "", neworder::kShort));
    d.w.Handlers.call("btnOrdAddClick");
    ASSERT_EQ(d.shown("edLienType"), "SL");
    d.f.dialogs.expectMessage(MessageKind::Information, kNotLongLien);
    d.w.Handlers.call("btnPickPDClick");
    EXPECT_EQ(d.f.dialogs.pending(), 0);
}

TEST(NewOrder, TheVinIsLookedUpOnceAndTheAnswerKept) {
    struct Case {
        const char* name;
        bool serverUp;
        const char* errorCode;
        std::optional<QString> question;
        bool yes;
        const char *vin, *year, *make, *model;
    };
    const Case cases[] = {
        {"success, Yes", true, "0", kImport, true, kTypedVin, "2014", "CHEVROLET", "MALIBU"},
        {"success, No", true, "0", kImport, false, kTypedVin, "", "", ""},
        {"error, Yes", true, "1", kVinError, true, kTypedVin, "2014", "CHEVR", "MALIBU"},
        {"error, No", true, "1", kVinError, false, kTypedVin, "", "", ""},
        {"server down", false, "0", std::nullopt, false, kTypedVin, "", "", ""},
    };
    // Each case gets a fresh desk and a fresh server, so request counts and shown fields do not
    // carry over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrdersDesk d;
        LocalHttpServer server;
        server.setReply({200, vinAnswer(c.errorCode, "1G1ZE5ST!EF123456"), 0});
        // In the server-down case the host points at a closed port, so the connection fails and
        // the error message is expected instead of a question. The 3000 ms timeout bounds the
        // wait.
        d.w.VIN1->setHost(c.serverUp ? server.baseUrl()
                                     : "http://127.0.0.1:" +
                                           std::to_string(LocalHttpServer::closedPort()));
        d.w.VIN1->setTimeoutMs(3000);
        d.f.dialogs.expectDialog("frmAddNewOrder",
                                 fillNewOrder("BAYTOW", kTypedVin, neworder::kShort));
        if (c.question)
            d.f.dialogs.expectQuestion(*c.question, c.yes);
        else
            d.f.dialogs.expectMessage(MessageKind::Error,
                                      "Problem Connecting to NTSB for VIN Check.");
        d.w.Handlers.call("btnOrdAddClick");
        // The typed VIN is kept whatever the answer; year, make and model appear only when the
        // question is answered Yes.
        EXPECT_EQ(d.shown("edVIN"), c.vin);
        EXPECT_EQ(d.shown("edYear"), c.year);
        EXPECT_EQ(d.shown("edMake"), c.make);
        EXPECT_EQ(d.shown("edModel"), c.model);
        EXPECT_EQ(d.shown("edOrderNo"), "1006");
        // Exactly one request when the server is up shows the VIN is looked up once per Add.
        EXPECT_EQ(server.requestLines().size(), c.serverUp ? 1u : 0u);
    }
}

TEST(NewOrder, AVinOfAnotherLengthSendsNoRequest) {
    OrdersDesk d;
    LocalHttpServer server;
    d.w.VIN1->setHost(server.baseUrl());
    // Valid is set to 1 first, so the test shows that the length alone keeps the request from
    // being sent.
    d.w.VIN1->Valid = 1;  // an earlier look-up's verdict decides nothing
    d.f.dialogs.expectDialog("frmAddNewOrder",
                             fillNewOrder("BAYTOW", "1G1ZE5ST0EF12345", neworder::kShort));
    d.w.Handlers.call("btnOrdAddClick");
    EXPECT_TRUE(server.requestLines().empty());
    EXPECT_EQ(d.shown("edVIN"), "1G1ZE5ST0EF12345");
    EXPECT_EQ(d.shown("edMake"), "");
}

TEST(NewOrder, FindTellsWhetherTheCustomerAlreadyOrderedTheVin) {
    OrdersDesk d;
    TfrmAddNewOrder dialog(d.w.dm(), false);
    dialog.prepare(d.w.CustomerNames, d.w.CustomerPhones, d.w.CustomerCodes, d.w.AgencyNames, "",
                   "", "", "");
    // Setting the code fills the name and phone from the lists given to prepare().
    dialog.cbCusCode->setEditText("BAYTOW");
    EXPECT_EQ(dialog.cbCustomerName->currentText(), "Bay Area Towing");
    EXPECT_EQ(dialog.cbPhone->currentText(), "510-555-0142");
    // A code no customer has keeps nothing of the customer before.
    dialog.cbCusCode->setEditText("ZZ9");
    EXPECT_EQ(dialog.cbCustomerName->currentText(), "");
    EXPECT_EQ(dialog.cbPhone->currentText(), "");
    dialog.cbCusCode->setEditText("BAYTOW");
    dialog.edVinNumber->setText("4T1BF1FK5FU123456");
    // The message gives the date and order number of BAYTOW's earlier order with this VIN.
    d.f.dialogs.expectMessage(MessageKind::Information,
                              "This VIN was Ordered on 11/01/2026 with OrderNO: 1001");
    dialog.btnFind->click();
    dialog.edVinNumber->setText("4T1BF1FK5FU999999");
    d.f.dialogs.expectMessage(MessageKind::Information, "No VIN found for this Customer");
    dialog.btnFind->click();
    // The agency list is for Long and Disposal only.
    EXPECT_FALSE(dialog.cbAgencyName->isEnabled());
    dialog.rgLienType->setItemIndex(neworder::kDisposal);
    EXPECT_TRUE(dialog.cbAgencyName->isEnabled());
}

TEST(FindOrder, EachKindFindsItsOrderUnderItsTagOrSaysNotFound) {
    OrdersDesk d;
    TXbDataSet& orders = d.w.dm().tbOrders;
    // Order 1004 gets a plate and a REG42 value, so the LIC and SIXVIN kinds have something to
    // find.
    ASSERT_TRUE(orders.Locate("ORDER", Variant(1004), 0));
    orders.Edit();
    rec::putText(orders, "LIC", "7ABC123");
    rec::putText(orders, "REG42", "654321");
    orders.Post();
    struct Case {
        int kind;
        const char* tag;
        const char* hit;
        int order;
        const char* miss;
        int kindAfterMiss;
    };
    // Each kind is expected to leave its tag as the orders table's index. After a miss the dialog
    // may move to another kind: kind 1 goes to 2 and kind 2 goes to 3, while the others stay.
    const Case cases[] = {
        {0, "JB", "1003", 1003, "999", 0},
        {1, "LIC", "7ABC123", 1004, "NOPLATE", 2},
        {2, "VIN", "4T1BF1FK5FU123456", 1001, "NOVIN", 3},
        {3, "CUSTJB", "SEASIDE", 1004, "NOCODE", 3},
        {4, "CREFER", "T-88231", 1001, "NOREF", 4},
        {5, "SIXVIN", "654321", 1004, "000000", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TFindOrderDlg dialog(orders);
        // Each new dialog opens with 1000 in the search box.
        EXPECT_EQ(dialog.edSearchFor->text(), "1000");
        dialog.setSearchBy(c.kind);
        dialog.edSearchFor->setText(c.miss);
        d.f.dialogs.expectMessage(MessageKind::Information, "Record Not Found");
        dialog.btnOk->click();
        EXPECT_FALSE(dialog.Found);
        EXPECT_EQ(dialog.searchBy(), c.kindAfterMiss);

        dialog.setSearchBy(c.kind);
        dialog.edSearchFor->setText(c.hit);
        dialog.btnOk->click();
        EXPECT_TRUE(dialog.Found);
        // A hit leaves the orders table on the kind's index tag, positioned at the found order.
        EXPECT_EQ(orders.IndexName(), c.tag);
        EXPECT_EQ(rec::integer(orders, "ORDER"), c.order);
    }
}

TEST(FindOrder, TheFindButtonShowsTheOrderFound) {
    OrdersDesk d;
    d.f.dialogs.expectDialog("FindOrderDlg", [](QDialog& dlg) {
        auto& find = dynamic_cast<TFindOrderDlg&>(dlg);
        find.edSearchFor->setText("1004");
        find.btnOk->click();
        return dlg.result();
    });
    d.w.Handlers.call("btnOrdFindClick");
    EXPECT_EQ(d.shown("edOrderNo"), "1004");
    EXPECT_EQ(d.shown("edCustomer"), "SEASIDE");

    // Found by another kind, the index pane names the tag now in force.
    d.f.dialogs.expectDialog("FindOrderDlg", [](QDialog& dlg) {
        auto& find = dynamic_cast<TFindOrderDlg&>(dlg);
        find.setSearchBy(3);
        // Search text containing both quote marks still finds order 1005 by customer code.
        find.edSearchFor->setText("O'B\"1");
        find.btnOk->click();
        return dlg.result();
    });
    d.w.Handlers.call("btnOrdFindClick");
    EXPECT_EQ(d.shown("edOrderNo"), "1005");
    // The index pane follows the tag that the find switched to.
    EXPECT_EQ(d.tab.plIndex->text(), "Index: CUSTJB");
}

// Each find dialog opens with the focus in its text box and its preset selected.
TEST(FindDialogs, OpenReadyToTypeOverTheirPreset) {
    OrdersDesk d;
    TFindOrderDlg order(d.w.dm().tbOrders, &d.w);
    TfrmFindNewspaper newspaper(&d.w);
    TFindInvoiceDlg invoice(&d.w);
    invoice.numberOnly();
    const struct {
        QDialog* dialog;
        QLineEdit* box;
        const char* preset;  // none for Find Newspaper
    } cases[] = {{&order, order.edSearchFor, "1000"},
                 {&newspaper, newspaper.edSearchFor, nullptr},
                 {&invoice, invoice.Edit1, "1000"}};
    for (const auto& c : cases) {
        c.dialog->show();
        // The dialog is made the active window and the test waits for it, because the focus widget
        // is only reported for the active window.
        QApplication::setActiveWindow(c.dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog)) << c.dialog->windowTitle().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), c.box) << c.dialog->windowTitle().toStdString();
        if (c.preset) {
            // The preset is selected, so typing replaces it.
            EXPECT_EQ(c.box->selectedText(), c.preset) << c.dialog->windowTitle().toStdString();
        }
        c.dialog->hide();
    }
}

}  // namespace

}  // namespace new_order_test
