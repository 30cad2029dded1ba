// The Accounting tab in the main window over a made data folder: the current customer moved by
// the combo and the navigation, the ledger grid with its balance, rows added and edited through
// the dialog with proposed numbers, the rate table, Show Invoice Detail, and the statements and
// aging report reached from the tab, the Customers tab and the menus.
#include "app/accounting/accounting_tab.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "app/accounting/frm_add_inv_receipt.h"
#include "app/accounting/frm_rates.h"
#include "app/customers/customers_tab.h"
#include "app/dialogs/date_box.h"
#include "app/invoicing/invoicing_tab.h"
#include "app/main/pages.h"
#include "app/ms_currency_edit.h"
#include "app/ms_page_control.h"
#include "billing/run_prices.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/radio_group.h"
#include "support/main_window_fixture.h"
#include "support/window_printer.h"
#include "xb_dataset.h"

namespace accounting_tab_test {

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;
using Pair = std::pair<std::string, std::string>;

class AccountingTab : public ::testing::Test {
  protected:
    void SetUp() override {
        f.addRow("tbCustomers", {{"CUSCODE", "A1"}, {"CNAME", "ACME TOW"}});
        f.addRow("tbCustomers", {{"CUSCODE", "B1"}, {"CNAME", "BAY TOW"}, {"BLOCKSTR", "2"}});
        f.addRow("tbCustomers", {{"CUSCODE", "O'N\"1"}, {"CNAME", "O'NEIL\"S GARAGE"}});
        ledgerRow({{"INVNO", "101"}, {"CUSCODE", "A1"}, {"AMOUNT", "100.00"}});
        ledgerRow(
            {{"INVNO", "102"}, {"CUSCODE", "A1"}, {"AMOUNT", "50.00"}, {"PDATE", "12/30/1899"}});
        ledgerRow({{"INVNO", "0"},
                   {"RECEIPT", "7"},
                   {"CUSCODE", "A1"},
                   {"AMOUNT", "-30.00"},
                   {"PDATE", "12/29/1899"}});
        ledgerRow(
            {{"INVNO", "103"}, {"CUSCODE", "A1"}, {"AMOUNT", "80.00"}, {"PDATE", "03/15/2010"}});
        ledgerRow({{"INVNO", "104"}, {"CUSCODE", "B1"}, {"AMOUNT", "45.00"}});
        ledgerRow({{"INVNO", "105"}, {"CUSCODE", "O'N\"1"}, {"AMOUNT", "12.00"}});
        f.start();
        frm = f.frm.get();
        TXbDataSet& counters = frm->DataModule->tbControl;
        counters.First();
        rec::editAndPost(counters, counters.IsEmpty(), [&] {
            rec::putInteger(counters, "INVOICE", 20);
            rec::putInteger(counters, "RECEIPT", 57);
        });
        tab = frm->tbAccount;
        printer = std::make_unique<WindowPrinter>(*frm);
        recorder = &printer->recorder();
        frm->PageControl->setCurrentIndex(pgAccounting);
    }

    void ledgerRow(Values v) {
        v.push_back({"IDATE", "02/01/2024"});
        f.addRow("tbInvoices", v);
    }

    std::vector<std::string> column(int c) const {
        std::vector<std::string> texts;
        for (int r = 0; r < tab->ledgerRows->rowCount(); ++r)
            texts.push_back(tab->ledgerRows->index(r, c).data().toString().toStdString());
        return texts;
    }
    std::string balance() const { return tab->edAccTotalDue->text().toStdString(); }
    int control(const char* column) {
        TXbDataSet& ds = frm->DataModule->tbControl;
        ds.First();
        return rec::integer(ds, column);
    }
    // The ledger row with that receipt or invoice number, read from the table.
    Pair stored(const char* column, int number) {
        TXbDataSet& ds = frm->DataModule->tbInvoices;
        ds.SetFiltered(false);
        EXPECT_TRUE(ds.Locate(column, Variant(number), 0)) << column << " " << number;
        return {rec::text(ds, "CUSCODE"), rec::money(ds, "AMOUNT").toString()};
    }
    std::vector<std::string> jobs() { return printer->takeJobTitles(); }

    MainWindowFixture f;
    TfrmMain* frm = nullptr;
    TAccountingTab* tab = nullptr;
    RecordingBackend* recorder = nullptr;
    std::unique_ptr<WindowPrinter> printer;
};

TEST_F(AccountingTab, TheCustomersOpenRowsOrHistoryWithTheBalanceDue) {
    ASSERT_EQ(tab->cbStateCustomers->currentText(), "ACME TOW");
    EXPECT_EQ(column(0), (std::vector<std::string>{"101", "102", "0"}));
    // A paid date that is none (empty, or the 1899 days that stand for it) shows empty.
    const int paid = tab->ledgerRows->columnOf("PDATE");
    EXPECT_EQ(column(paid), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(column(3), (std::vector<std::string>{"$100.00", "$50.00", "($30.00)"}));
    EXPECT_EQ(balance(), "$120.00");
    tab->chBoxHistory->click();
    EXPECT_EQ(column(0), (std::vector<std::string>{"101", "102", "0", "103"}));
    EXPECT_EQ(balance(), "$200.00");
    tab->chBoxHistory->click();
    // The combo and the navigation move the one current customer.
    tab->cbStateCustomers->setCurrentIndex(1);
    EXPECT_EQ(column(0), std::vector<std::string>{"104"});
    EXPECT_EQ(frm->AccountCustomerIndex, 1);
    tab->btnAccNext->click();
    EXPECT_EQ(tab->cbStateCustomers->currentText(), "O'NEIL\"S GARAGE");
    EXPECT_EQ(column(0), std::vector<std::string>{"105"});
    tab->btnAccNext->click();  // stays on the last
    EXPECT_EQ(frm->AccountCustomerIndex, 2);
    tab->btnAccFirst->click();
    tab->btnAccPrior->click();  // stays on the first
    EXPECT_EQ(frm->AccountCustomerIndex, 0);
    EXPECT_EQ(balance(), "$120.00");
}

TEST_F(AccountingTab, AddsBookToTheCustomerShownWithProposedNumbers) {
    tab->btnAccLast->click();
    tab->btnAccPrior->click();  // BAY TOW
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Add Invoice");
        EXPECT_EQ(dlg.edInvNo->text(), "106");  // the highest INVNO + 1, above the counter 20
        EXPECT_EQ(dlg.edRecpNo->text(), "0");
        EXPECT_EQ(dlg.gpInvoiceType->itemIndex(), 0);
        dlg.edInvAmount->setValue(60);
        dlg.edCusRefer->setText("RO 9");
        return int(QDialog::Accepted);
    });
    tab->btnAccAdd->click();
    EXPECT_EQ(control("INVOICE"), 106);
    EXPECT_EQ(stored("INVNO", 106), Pair("B1", "60.00"));
    EXPECT_EQ(column(0), (std::vector<std::string>{"104", "106"}));
    EXPECT_EQ(balance(), "$105.00");

    // A payment: receipt 58 at once, invoice number 0, stored negative. A cancelled dialog
    // still uses its receipt number.
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Add Payment");
        EXPECT_EQ(dlg.edRecpNo->text(), "58");
        EXPECT_EQ(dlg.edInvNo->text(), "0");
        return int(QDialog::Rejected);
    });
    tab->btnAccDelete->click();
    EXPECT_EQ(control("RECEIPT"), 58);
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
        EXPECT_EQ(dlg.edRecpNo->text(), "59");
        dlg.edInvAmount->setValue(40);
        return int(QDialog::Accepted);
    });
    tab->btnAccDelete->click();
    EXPECT_EQ(stored("RECEIPT", 59), Pair("B1", "-40.00"));
    EXPECT_EQ(balance(), "$65.00");

    // Edit Receipt shows 40.00 and, confirmed unchanged, keeps -40.00.
    tab->cxGrid3->selectRow(2);
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Edit Invoice/Payment");
        EXPECT_EQ(dlg.gpInvoiceType->itemIndex(), 1);
        EXPECT_EQ(dlg.edInvAmount->Value(), 40);
        EXPECT_EQ(dlg.edRecpNo->text(), "59");  // no proposal when editing
        return int(QDialog::Accepted);
    });
    tab->btnRecEdit->click();
    EXPECT_EQ(stored("RECEIPT", 59), Pair("B1", "-40.00"));
    EXPECT_EQ(control("RECEIPT"), 59);
    EXPECT_EQ(balance(), "$65.00");

    // A typed number that the ledger holds is refused and the dialog comes back as typed.
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
        dlg.edInvNo->setText("101");
        dlg.edInvAmount->setValue(5);
        return int(QDialog::Accepted);
    });
    f.dialogs.expectMessage(ui::MessageKind::Error, "Invoice number 101 is already in the ledger.");
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmAddInvReceipt&>(d).edInvNo->text(), "101");
        return int(QDialog::Rejected);
    });
    tab->btnAccAdd->click();
    EXPECT_EQ(column(0), (std::vector<std::string>{"104", "106", "0"}));
    EXPECT_EQ(balance(), "$65.00");
}

// An invoice whose lines carry its number keeps it: under another number the lines would count
// as unrecorded and the next billing run would bill them again. Its other columns still change.
TEST_F(AccountingTab, AnInvoiceWithBilledLinesKeepsItsNumber) {
    TXbDataSet& detail = frm->DataModule->tbDetail;
    rec::editAndPost(detail, true, [&] {
        rec::putInteger(detail, "INVNO", 104);
        rec::putText(detail, "CUSCODE", "B1");
    });
    tab->btnAccLast->click();
    tab->btnAccPrior->click();  // BAY TOW
    tab->cxGrid3->selectRow(0);
    const auto typed = [](const char* number, double amount) {
        return [=](QDialog& d) {
            auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
            dlg.edInvNo->setText(number);
            dlg.edInvAmount->setValue(amount);
            return int(QDialog::Accepted);
        };
    };
    f.dialogs.expectDialog("frmAddInvReceipt", typed("107", 45));
    f.dialogs.expectMessage(
        ui::MessageKind::Error,
        "Invoice 104 has lines billed under its number; its number cannot be changed.");
    f.dialogs.expectDialog("frmAddInvReceipt", typed("104", 47));
    tab->btnAccEdit->click();
    EXPECT_EQ(stored("INVNO", 104), Pair("B1", "47.00"));
    EXPECT_EQ(f.dialogs.pending(), 0);
}

// Each type takes its own number only: an invoice's receipt box is greyed and choosing a type
// clears the other's number. Rows an earlier version stored with both numbers open as what they
// are (invoice 7061 has its line) and, confirmed unchanged, keep their numbers.
TEST_F(AccountingTab, AnInvoiceTakesNoReceiptNumberAndAnEditKeepsWhatARowIs) {
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
        EXPECT_TRUE(dlg.edInvNo->isEnabled());
        EXPECT_FALSE(dlg.edRecpNo->isEnabled());
        dlg.gpInvoiceType->setItemIndex(1);
        EXPECT_FALSE(dlg.edInvNo->isEnabled());
        EXPECT_EQ(dlg.edInvNo->text(), "0");
        EXPECT_EQ(dlg.edRecpNo->text(), "58");
        dlg.gpInvoiceType->setItemIndex(0);
        EXPECT_EQ(dlg.edRecpNo->text(), "0");
        EXPECT_FALSE(dlg.edRecpNo->isEnabled());
        return int(QDialog::Rejected);
    });
    tab->btnAccAdd->click();

    TXbDataSet& ledger = frm->DataModule->tbInvoices;
    // Named, not a structured binding: clang 14 cannot capture a binding in a lambda.
    for (const std::pair<int, int>& row : {std::pair{7061, 778}, std::pair{9999, 302}})
        rec::editAndPost(ledger, true, [&] {
            rec::putInteger(ledger, "INVNO", row.first);
            rec::putInteger(ledger, "RECEIPT", row.second);
            rec::putText(ledger, "CUSCODE", "A1");
            rec::putMoney(ledger, "AMOUNT", -Currency::fromInt(30));
        });
    TXbDataSet& detail = frm->DataModule->tbDetail;
    rec::editAndPost(detail, true, [&] {
        rec::putInteger(detail, "INVNO", 7061);
        rec::putText(detail, "CUSCODE", "A1");
    });
    tab->btnAccFirst->click();
    struct Case {
        const char* invNo;
        int type;
    };
    const auto choose = [&](const char* invNo) {
        const std::vector<std::string> numbers = column(0);
        const auto at = std::find(numbers.begin(), numbers.end(), invNo);
        ASSERT_NE(at, numbers.end());
        tab->cxGrid3->selectRow(static_cast<int>(at - numbers.begin()));
    };
    for (const Case& c : {Case{"7061", 0}, Case{"9999", 1}}) {
        SCOPED_TRACE(c.invNo);
        choose(c.invNo);
        f.dialogs.expectDialog("frmAddInvReceipt", [&c](QDialog& d) {
            auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
            EXPECT_EQ(dlg.gpInvoiceType->itemIndex(), c.type);
            EXPECT_EQ(dlg.edInvNo->text(), c.invNo);
            EXPECT_EQ(dlg.edInvAmount->Value(), c.type == 0 ? -30 : 30);
            return int(QDialog::Accepted);
        });
        tab->btnAccEdit->click();
        EXPECT_EQ(stored("INVNO", std::atoi(c.invNo)), Pair("A1", "-30.00"));
    }
    // The bookkeeper who knows it for an invoice chooses the type: its number and its money stay.
    choose("9999");
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
        dlg.gpInvoiceType->setItemIndex(0);
        EXPECT_EQ(dlg.edRecpNo->text(), "0");
        EXPECT_EQ(dlg.edInvAmount->Value(), -30);
        return int(QDialog::Accepted);
    });
    tab->btnAccEdit->click();
    EXPECT_EQ(stored("INVNO", 9999), Pair("A1", "-30.00"));
    TXbDataSet& rows = frm->DataModule->tbInvoices;
    EXPECT_EQ(rec::integer(rows, "RECEIPT"), 0);
    EXPECT_TRUE(IsInvoiceRow(rows));
    EXPECT_EQ(f.dialogs.pending(), 0);
}

TEST_F(AccountingTab, ACustomerCodeHoldingQuotesListsAndBooksItsOwnRows) {
    tab->btnAccLast->click();
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        static_cast<TfrmAddInvReceipt&>(d).edInvAmount->setValue(3);
        return int(QDialog::Accepted);
    });
    tab->btnAccAdd->click();
    EXPECT_EQ(stored("INVNO", 106), Pair("O'N\"1", "3.00"));
    EXPECT_EQ(column(0), (std::vector<std::string>{"105", "106"}));
    EXPECT_EQ(balance(), "$15.00");
}

TEST_F(AccountingTab, TheRateTableIsEditedOnOkOnly) {
    auto setPostage = [](double postage, int result) {
        return [=](QDialog& d) {
            auto& dlg = static_cast<TfrmRates&>(d);
            EXPECT_EQ(dlg.windowTitle(), "RLI Records");
            dlg.edPostage->setValue(postage);
            dlg.edCertFee->setValue(4.1234);
            return result;
        };
    };
    const Currency before = RunPrices::Read(*frm->DataModule).rates.Postage;
    f.dialogs.expectDialog("frmRates", setPostage(9.99, QDialog::Rejected));
    tab->btnEdiRates->click();
    EXPECT_EQ(RunPrices::Read(*frm->DataModule).rates.Postage, before);
    f.dialogs.expectDialog("frmRates", setPostage(0.73, QDialog::Accepted));
    tab->btnEdiRates->click();
    // The next billing run reads the new prices.
    const RunPrices next = RunPrices::Read(*frm->DataModule);
    EXPECT_EQ(next.rates.Postage.toString(), "0.73");
    EXPECT_EQ(next.rates.Cert_Fee.toString(4), "4.1200");  // the column keeps cents
    f.dialogs.expectDialog("frmRates", [](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmRates&>(d).edPostage->Value(), 0.73);
        return int(QDialog::Rejected);
    });
    tab->btnEdiRates->click();
}

TEST_F(AccountingTab, ShowInvoiceDetailOpensTheChosenRowOnTheInvoicingTab) {
    Pair shown;
    frm->FillInvoiceDetail = [&](const std::string& n, const std::string& c) { shown = {n, c}; };
    tab->cxGrid3->selectRow(1);
    tab->btnAccOpenInv->click();
    EXPECT_EQ(frm->PageControl->currentIndex(), pgInvoicing);
    EXPECT_EQ(shown, Pair("102", "A1"));
    EXPECT_EQ(frm->ShownInvoice->InvNo, 102);
    EXPECT_FALSE(frm->tsInvoice->cxGrid1->isHidden());
    EXPECT_EQ(frm->tsInvoice->bcInvCustomers->currentText(), "ACME TOW");
}

// Edit Customer opens the customer chosen on this tab, whatever invoice the Invoicing tab
// showed last.
TEST_F(AccountingTab, EditCustomerOpensTheCustomerChosenHere) {
    frm->show();
    tab->cxGrid3->selectRow(0);
    QTest::mouseClick(tab->btnAccOpenInv, Qt::LeftButton);
    ASSERT_EQ(frm->ShownInvoice->CusCode, "A1");
    frm->PageControl->setCurrentIndex(pgAccounting);
    tab->cbStateCustomers->setCurrentIndex(tab->cbStateCustomers->findText("BAY TOW"));
    // BAY TOW has no county yet: the Customers tab says so as it shows the customer.
    f.dialogs.expectMessage(ui::MessageKind::Information,
                            "You really should select a County Code.");
    QTest::mouseClick(tab->btnInvEditCust, Qt::LeftButton);
    EXPECT_EQ(frm->PageControl->currentIndex(), pgCustomers);
    EXPECT_EQ(frm->tsCustomers->edCusCode->text(), "B1");
    EXPECT_EQ(frm->tsCustomers->edCstName->text(), "BAY TOW");
}

TEST_F(AccountingTab, StatementsAndTheAgingReportFromTheTabsAndMenus) {
    tab->btnAccPrint->click();
    EXPECT_EQ(jobs(), std::vector<std::string>{"Customer Statements"});

    frm->tsCustomers->edCusCode->setText("ZZ");
    f.dialogs.expectMessage(ui::MessageKind::Information, "There are no records to print.");
    frm->Handlers.call("btnCstPrintClick");
    EXPECT_TRUE(jobs().empty());
    frm->tsCustomers->edCusCode->setText("B1");
    frm->Handlers.call("btnCstPrintClick");
    EXPECT_EQ(jobs(), std::vector<std::string>{"Customer Statements"});

    f.dialogs.expectDialog("FindInvoiceDlg", [](QDialog& d) {
        EXPECT_TRUE(d.findChild<QLineEdit*>("Edit1")->isHidden());
        d.findChild<QPlainTextEdit*>("edInvMessage")->setPlainText("Thank you");
        return int(QDialog::Accepted);
    });
    frm->menuItem("Statement1")->trigger();
    EXPECT_EQ(jobs(), std::vector<std::string>{"Customer Statements"});
    f.dialogs.expectDialog("FindInvoiceDlg", cancelDialog);
    frm->menuItem("Statement1")->trigger();
    EXPECT_TRUE(jobs().empty());

    frm->menuItem("Aging1")->trigger();
    EXPECT_EQ(jobs(), std::vector<std::string>{"Aging Report"});
    EXPECT_EQ(frm->DataModule->tbInvoices.IndexName(), "INVNO");
}

// A run from the menu that changed the ledger leaves the grid listing the rows as they stand:
// Reverse Invoices refills it at once. A row listed before another workstation deleted it is not
// edited or opened as another row: the user is told and the grid is read again.
TEST_F(AccountingTab, TheGridShowsTheLedgerAfterARunAndAGoneRowIsNotEditedAsAnother) {
    ASSERT_EQ(column(0), (std::vector<std::string>{"101", "102", "0"}));
    tab->cxGrid3->selectRow(1);
    f.dialogs.expectDialog("frmEnterDate", [](QDialog& d) {
        d.findChild<TDateBox*>("RzDateTimeEdit1")->setDate(QDate(2024, 2, 1));
        return int(QDialog::Accepted);
    });
    f.dialogs.expectMessage(ui::MessageKind::Information,
                            "Done: 5 invoices of 02/01/2024 reversed.");
    frm->menuItem("ReverseInvoices1")->trigger();
    EXPECT_EQ(f.dialogs.pending(), 0);
    EXPECT_EQ(column(0), std::vector<std::string>{"0"});
    EXPECT_EQ(balance(), "($30.00)");

    // Another workstation deletes the payment the grid lists.
    {
        TXbDataSet other;
        other.SetDatabaseName(f.ws.dataFolder());
        other.SetTableName("STATMENT.DBF");
        other.Open();
        other.SetRecNo(tab->currentRecNo());
        other.Delete();
    }
    f.dialogs.expectMessage(ui::MessageKind::Information,
                            "The row chosen was changed or deleted since the list was read. "
                            "The list now shows the rows as they stand.");
    tab->btnRecEdit->click();
    EXPECT_EQ(f.dialogs.pending(), 0);
    EXPECT_EQ(tab->ledgerRows->rowCount(), 0);
    EXPECT_EQ(balance(), "$0.00");
}

// The customer list offers the customers as the table holds them when the tab is shown, those
// another workstation added since the start included; the customer chosen stays chosen.
TEST_F(AccountingTab, TheCustomerListOffersCustomersAddedSinceTheStart) {
    tab->cbStateCustomers->setCurrentIndex(1);
    ASSERT_EQ(tab->cbStateCustomers->currentText(), "BAY TOW");
    {
        auto module = f.ws.openModule();
        TXbDataSet& customers = *module->Dataset("tbCustomers");
        customers.Append();
        customers.FieldByName("CUSCODE").SetAsString("AB");
        customers.FieldByName("CNAME").SetAsString("ABLE TOW");
        customers.Post();
    }
    frm->PageControl->setCurrentIndex(pgOrders);
    frm->PageControl->setCurrentIndex(pgAccounting);
    ASSERT_EQ(tab->cbStateCustomers->count(), 4);
    EXPECT_EQ(tab->cbStateCustomers->itemText(0), "ABLE TOW");
    EXPECT_EQ(tab->cbStateCustomers->currentText(), "BAY TOW");
    EXPECT_EQ(column(0), std::vector<std::string>{"104"});
    tab->cbStateCustomers->setCurrentIndex(0);
    EXPECT_TRUE(column(0).empty());
    EXPECT_EQ(balance(), "$0.00");
}

}  // namespace

}  // namespace accounting_tab_test
