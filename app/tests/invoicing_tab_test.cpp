#include "app/invoicing/invoicing_tab.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/accounting/accounting_tab.h"
#include "app/accounting/frm_add_inv_receipt.h"
#include "app/dialogs/date_box.h"
#include "app/dialogs/find_invoice_dlg.h"
#include "app/invoicing/frm_add_custom_invoice.h"
#include "app/invoicing/invoice_lines_model.h"
#include "app/main/pages.h"
#include "app/ms_currency_edit.h"
#include "app/ms_page_control.h"
#include "billing/exclusive_tables.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "platform/ui/radio_group.h"
#include "support/main_window_fixture.h"
#include "support/window_printer.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace invoicing_tab_test {

// The Invoicing tab through the window's handlers on a made data folder, rows read back from
// STATMENT.DBF and detail.DBF.

namespace {

using ui::MessageKind;

class InvoicingTab : public ::testing::Test {
  protected:
    InvoicingTab() {
        f.addRow("tbCustomers", {{"CUSCODE", "ACME"}, {"CNAME", "ACME TOWING"}, {"SHORT", "60"}});
        invoice(3001, "ACME", "100.00", "Net 30");
        line(5001, 3001, {{"LIEN_FEE", "45.00"}, {"CANCEL", "30.00"}, {"POSTAGE", "2.50"}});
        line(5002, 3001, {{"LIEN_FEE", "80.00"}, {"ADD_FEE", "9.00"}});
        invoice(3002, "ACME", "60.00", "");
        line(5003, 3002, {{"LIEN_FEE", "60.00"}});
    }
    void invoice(int number, const std::string& code, const std::string& amount,
                 const std::string& notes) {
        f.addRow("tbInvoices", {{"INVNO", std::to_string(number)},
                                {"CUSCODE", code},
                                {"IDATE", "04/01/2026"},
                                {"AMOUNT", amount},
                                {"NOTES", notes}});
    }
    void line(int order, int invNo, std::vector<std::pair<std::string, std::string>> more) {
        more.push_back({"LIEN_NO", std::to_string(order)});
        more.push_back({"INVNO", std::to_string(invNo)});
        more.push_back({"CUSCODE", "ACME"});
        f.addRow("tbDetail", more);
    }
    void start() {
        f.start();
        tab = f.frm->tsInvoice;
    }
    void call(const char* handler) { f.frm->Handlers.call(handler); }
    std::string storedAmount(int recNo) {
        return xbTrimBoth(storedColumn(f.ws.dataFolder(), "STATMENT.DBF", recNo, "AMOUNT"));
    }
    void find(const QString& number, bool found = true) {
        f.dialogs.expectDialog("FindInvoiceDlg", [=](QDialog& d) {
            auto& dlg = static_cast<TFindInvoiceDlg&>(d);
            EXPECT_FALSE(dlg.dtMailDate->isVisibleTo(&dlg));
            dlg.Edit1->setText(number);
            return int(QDialog::Accepted);
        });
        if (!found) f.dialogs.expectMessage(MessageKind::Information, "Invoice Not Found.");
        call("BitBtn50Click");
    }

    // A dialog answered with `day` in its date box of that name.
    static ui::ScriptedUserDialogs::DialogAnswer onDay(const char* box, QDate day) {
        return [box, day](QDialog& d) {
            d.findChild<TDateBox*>(box)->setDate(day);
            return int(QDialog::Accepted);
        };
    }
    // Reprint Invoice Batch, Fix Invoices and Reverse Invoices for `day`, each ending with
    // `words` in turn.
    void dayRuns(QDate day, const std::vector<std::string>& words) {
        const char* const runs[][2] = {{"ReprintInvoiceBatch1Click", "dtInvDate"},
                                       {"FixInvoices1Click", "dtMailDate"},
                                       {"ReverseInvoices1Click", "RzDateTimeEdit1"}};
        const char* const dialogs[] = {"frmInvoiceReprint", "FindInvoiceDlg", "frmEnterDate"};
        for (size_t i = 0; i < words.size(); ++i) {
            SCOPED_TRACE(runs[i][0]);
            f.dialogs.expectDialog(dialogs[i], [&, i](QDialog& d) {
                // The reprint's range starts at the day's first invoice number.
                if (auto* first = d.findChild<QLineEdit*>("edStartingInvNo"))
                    first->setText("3001");
                return onDay(runs[i][1], day)(d);
            });
            f.dialogs.expectMessage(MessageKind::Information, QString::fromStdString(words[i]));
            call(runs[i][0]);
            EXPECT_EQ(f.dialogs.pending(), 0);
        }
    }
    // INVNO and AMOUNT of every live ledger row, sorted.
    std::vector<std::pair<int, std::string>> ledger() {
        TXbDataSet& ds = f.frm->DataModule->tbInvoices;
        ds.SetFiltered(false);
        std::vector<std::pair<int, std::string>> rows;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (!ds.IsRecordDeleted())
                rows.push_back({rec::integer(ds, "INVNO"), rec::money(ds, "AMOUNT").toString()});
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    MainWindowFixture f;
    TInvoicingTab* tab = nullptr;
};

TEST_F(InvoicingTab, ShowingAnInvoiceWritesNothingAndNavigationFollowsTheLedger) {
    start();
    f.frm->DataModule->tbInvoices.First();
    f.frm->FillInvoiceDetail("", "");
    EXPECT_EQ(tab->edInvNo->text(), "3001");
    EXPECT_EQ(tab->edInvDate->text(), "04/01/2026");
    EXPECT_EQ(tab->edInvAmount->text(), "$100.00");  // the ledger's one total
    EXPECT_EQ(tab->edInvMessage->toPlainText(), "Net 30");
    // Save stores the grid's lines only: the boxes above and below it take no typing.
    for (QWidget* box : std::initializer_list<QWidget*>{tab->edInvNo, tab->edInvDate,
                                                        tab->edInvAmount, tab->edInvMessage})
        QTest::keyClicks(box, "9");
    EXPECT_EQ(tab->edInvNo->text(), "3001");
    EXPECT_EQ(tab->edInvDate->text(), "04/01/2026");
    EXPECT_EQ(tab->edInvAmount->text(), "$100.00");
    EXPECT_EQ(tab->edInvMessage->toPlainText(), "Net 30");
    EXPECT_EQ(tab->tmpItemDetails->rowCount(), 2);
    EXPECT_EQ(storedAmount(1), "100.00");

    call("btnIvNextClick");
    EXPECT_EQ(tab->edInvNo->text(), "3002");
    call("btnIvFirstClick");
    EXPECT_EQ(tab->edInvNo->text(), "3001");
    // The Accounting tab opens an invoice by its number.
    f.frm->FillInvoiceDetail("3002", "ACME");
    EXPECT_EQ(tab->edInvNo->text(), "3002");
}

TEST_F(InvoicingTab, SaveAndDeleteOfALineRewriteTheInvoiceAmount) {
    start();
    f.frm->FillInvoiceDetail("3001", "ACME");
    tab->cxGrid1->setCurrentIndex(tab->tmpItemDetails->index(1, 2));
    ASSERT_TRUE(
        tab->tmpItemDetails->setData(tab->tmpItemDetails->index(1, 2), "$90.00", Qt::EditRole));
    call("btnIvSaveClick");
    EXPECT_EQ(storedAmount(1), "122.50");
    EXPECT_EQ(tab->edInvAmount->text(), "$122.50");

    // Cancel Changes puts the row back as loaded.
    tab->cxGrid1->setCurrentIndex(tab->tmpItemDetails->index(0, 2));
    tab->tmpItemDetails->setData(tab->tmpItemDetails->index(0, 2), "1.00", Qt::EditRole);
    call("btnIvCancelClick");
    EXPECT_FALSE(tab->tmpItemDetails->edited(0));

    f.dialogs.expectQuestion("Delete this invoice line?", false);
    call("btnIvDeleteClick");
    EXPECT_EQ(tab->tmpItemDetails->rowCount(), 2);
    f.dialogs.expectQuestion("Delete this invoice line?", true);
    call("btnIvDeleteClick");
    EXPECT_EQ(tab->tmpItemDetails->rowCount(), 1);
    EXPECT_EQ(storedAmount(1), "90.00");
}

TEST_F(InvoicingTab, AddBooksACustomLineToTheShownInvoiceAndItsAmount) {
    f.addRow("tbOrders", {{"ORDER", "5009"}, {"CUSTOMER", "ACME"}, {"LIEN", "03/02/2026"}});
    start();
    f.frm->FillInvoiceDetail("3002", "ACME");
    f.dialogs.expectDialog("frmAddCustomInvoice", [](QDialog& d) {
        auto& dlg = static_cast<TfrmAddCustomInvoice&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Add Custom Invoice");
        dlg.edOrderNumber->setText("5009");
        dlg.edOrderNumberExit();
        EXPECT_EQ(dlg.edMailDate->text(), "03/02/2026");
        dlg.cbFeeType->setCurrentText("Short Lien");
        return int(QDialog::Accepted);
    });
    call("btnIvAddClick");
    EXPECT_EQ(tab->tmpItemDetails->rowCount(), 2);
    EXPECT_EQ(tab->edInvAmount->text(), "$120.00");
    EXPECT_EQ(storedAmount(2), "120.00");
    EXPECT_EQ(tab->bcInvCustomers->currentText(), "ACME TOWING");
}

TEST_F(InvoicingTab, FindShowsTheInvoiceOrSaysItIsNotFound) {
    start();
    find("3002");
    EXPECT_EQ(tab->edInvNo->text(), "3002");
    EXPECT_FALSE(tab->cxGrid1->isHidden());

    find("9999", false);
    EXPECT_EQ(f.frm->DataModule->tbInvoices.FieldByName("INVNO").AsInteger(), 3001);
    EXPECT_EQ(tab->edInvNo->text(), "3001");  // the invoice shown is the one under the cursor
    EXPECT_EQ(f.frm->ShownInvoice->InvNo, 3001);
}

// A payment (number 0) is never an invoice: the tab passes over it, shows none of the pending
// lines of its customer, and Save, Delete and Find leave the payment and the lines as stored.
TEST_F(InvoicingTab, APaymentIsNeverShownAsAnInvoice) {
    invoice(0, "ACME", "-50.00", "");
    line(5009, 0, {{"LIEN_FEE", "30.00"}});
    start();
    TXbDataSet& invoices = f.frm->DataModule->tbInvoices;
    const std::pair<const char*, const char*> moves[] = {{"btnIvFirstClick", "3001"},
                                                         {"btnIvPriorClick", "3001"},
                                                         {"btnIvLastClick", "3002"},
                                                         {"btnIvNextClick", "3002"},
                                                         {"btnIvPriorClick", "3001"}};
    for (const auto& [button, shown] : moves) {
        call(button);
        EXPECT_EQ(tab->edInvNo->text().toStdString(), shown) << button;
        EXPECT_EQ(invoices.FieldByName("INVNO").AsInteger(), std::stoi(shown)) << button;
    }
    find("0", false);
    EXPECT_EQ(tab->edInvNo->text(), "3001");

    // Opened on the payment's own row (as the Accounting tab may), the tab shows nothing.
    invoices.First();
    ASSERT_EQ(invoices.FieldByName("INVNO").AsInteger(), 0);
    f.frm->FillInvoiceDetail("", "");
    EXPECT_EQ(tab->edInvNo->text(), "");
    EXPECT_EQ(tab->tmpItemDetails->rowCount(), 0);
    tab->cxGrid1->setCurrentIndex(tab->tmpItemDetails->index(0, 2));
    call("btnIvSaveClick");
    call("btnIvDeleteClick");
    // "+" and Edit Customer say that no invoice is shown, and open nothing.
    for (const char* button : {"btnIvAddClick", "btnInvEditCustomerClick"}) {
        f.dialogs.expectMessage(
            MessageKind::Information,
            "No invoice is shown. Find an invoice, or open one on the Accounting tab, first.");
        call(button);
    }
    EXPECT_EQ(tab->tmpItemDetails->rowCount(), 0);
    EXPECT_EQ(storedAmount(3), "-50.00");
    EXPECT_EQ(xbTrimBoth(storedColumn(f.ws.dataFolder(), "detail.DBF", 4, "LIEN_FEE")), "30.00");
    TXbDataSet& detail = f.frm->DataModule->tbDetail;
    detail.SetFiltered(false);
    detail.SetRecNo(4);
    EXPECT_FALSE(detail.IsRecordDeleted());
}

// An invoice without a customer code says so, instead of naming an empty code.
TEST_F(InvoicingTab, EditCustomerOfAnInvoiceWithoutACodeSaysSo) {
    invoice(3003, "", "10.00", "");
    start();
    f.frm->FillInvoiceDetail("3003", "");
    ASSERT_EQ(f.frm->ShownInvoice->InvNo, 3003);
    f.dialogs.expectMessage(MessageKind::Error, "Invoice 3003 has no customer code.");
    call("btnInvEditCustomerClick");
}

// Picked before any invoice was found, the tab shows the first invoice, or says there is none.
TEST(InvoicingTabPicked, ShowsTheFirstInvoiceOrSaysThereIsNone) {
    for (const bool anyInvoice : {true, false}) {
        MainWindowFixture f;
        if (anyInvoice)
            f.addRow("tbInvoices", {{"INVNO", "3001"}, {"CUSCODE", "ACME"}, {"AMOUNT", "45.00"}});
        f.addRow(
            "tbDetail",
            {{"LIEN_NO", "5001"}, {"INVNO", "3001"}, {"CUSCODE", "ACME"}, {"LIEN_FEE", "45.00"}});
        f.start();
        TInvoicingTab& tab = *f.frm->tsInvoice;
        ASSERT_TRUE(tab.cxGrid1->isHidden());
        f.frm->PageControl->setCurrentIndex(pgInvoicing);
        EXPECT_EQ(tab.cxGrid1->isHidden(), !anyInvoice) << anyInvoice;
        EXPECT_EQ(tab.lblNoInvoices->isHidden(), anyInvoice) << anyInvoice;
        EXPECT_EQ(tab.edInvNo->text(), anyInvoice ? "3001" : "") << anyInvoice;
    }
}

// The customer box, the lines and the number always belong to the one invoice shown.
TEST_F(InvoicingTab, TheCustomerBoxFollowsTheInvoiceShown) {
    f.addRow("tbCustomers", {{"CUSCODE", "DELTA"}, {"CNAME", "DELTA MARINE"}});
    invoice(3003, "DELTA", "25.00", "");
    f.addRow("tbDetail",
             {{"LIEN_NO", "5004"}, {"INVNO", "3003"}, {"CUSCODE", "DELTA"}, {"LIEN_FEE", "25.00"}});
    invoice(3004, "GONE", "5.00", "");
    start();
    find("3002");
    EXPECT_EQ(tab->bcInvCustomers->currentText(), "ACME TOWING");
    const std::pair<const char*, const char*> steps[] = {{"btnIvNextClick", "DELTA MARINE"},
                                                         {"btnIvNextClick", ""},
                                                         {"btnIvFirstClick", "ACME TOWING"},
                                                         {"btnIvLastClick", ""},
                                                         {"btnIvPriorClick", "DELTA MARINE"}};
    for (const auto& [button, customer] : steps) {
        call(button);
        EXPECT_EQ(tab->bcInvCustomers->currentText().toStdString(), customer) << button;
        EXPECT_EQ(tab->edInvNo->text().toInt(),
                  f.frm->ShownInvoice->InvNo > 0 && !f.frm->ShownInvoice->Lines.empty()
                      ? f.frm->ShownInvoice->InvNo
                      : 0);
    }
    // A customer added since the start, at this workstation or another, is shown too.
    f.addRow("tbCustomers", {{"CUSCODE", "NEWCO"}, {"CNAME", "NEW COMPANY"}});
    invoice(3005, "NEWCO", "7.00", "");
    f.addRow("tbDetail", {{"INVNO", "3005"}, {"CUSCODE", "NEWCO"}, {"LIEN_FEE", "7.00"}});
    find("3005");
    EXPECT_EQ(tab->bcInvCustomers->currentText(), "NEW COMPANY");
    call("btnIvFirstClick");
    EXPECT_EQ(tab->bcInvCustomers->currentText(), "ACME TOWING");
}

// Another workstation with the invoice lines open keeps Reset and Reverse from deleting anything;
// the user is told why.
TEST_F(InvoicingTab, ResetAndReverseWarnWhileTheLinesAreOpenElsewhere) {
    start();
    TXbDataSet other;  // an open of its own holds the table as another workstation would
    other.SetDatabaseName(f.ws.dataFolder());
    other.SetTableName("detail.DBF");
    other.Open();
    const std::string before = storedColumn(f.ws.dataFolder(), "detail.DBF", 1, "LIEN_FEE");
    f.dialogs.expectQuestion("Delete every invoice line not yet invoiced?", true);
    f.dialogs.expectMessage(MessageKind::Warning, kExclusiveUseWarning);
    call("ResetInvoices1Click");
    f.dialogs.expectMessage(MessageKind::Warning, kExclusiveUseWarning);
    call("ReverseInvoices1Click");
    EXPECT_EQ(storedColumn(f.ws.dataFolder(), "detail.DBF", 1, "LIEN_FEE"), before);
    EXPECT_TRUE(f.frm->DataModule->tbDetail.Active());
    EXPECT_FALSE(f.frm->DataModule->tbDetail.Exclusive());
    // Closed there, a reset with every line invoiced ends with its word.
    other.Close();
    f.dialogs.expectQuestion("Delete every invoice line not yet invoiced?", true);
    f.dialogs.expectMessage(MessageKind::Information,
                            "There were no invoice lines waiting for an "
                            "invoice: nothing was deleted.");
    call("ResetInvoices1Click");
    EXPECT_EQ(f.dialogs.pending(), 0);
}

// A line saved from the grid writes what was changed on screen: a column another workstation
// stored since the invoice was shown keeps its value.
TEST_F(InvoicingTab, ALineSaveKeepsAColumnAnotherWorkstationChangedSinceItWasShown) {
    start();
    f.frm->FillInvoiceDetail("3001", "ACME");
    storeElsewhere(f.ws.dataFolder(), "tbDetail", 2, "ADD_FEE", "11.00");
    tab->cxGrid1->setCurrentIndex(tab->tmpItemDetails->index(1, 2));
    ASSERT_TRUE(
        tab->tmpItemDetails->setData(tab->tmpItemDetails->index(1, 2), "$90.00", Qt::EditRole));
    call("btnIvSaveClick");
    EXPECT_EQ(xbTrimBoth(storedColumn(f.ws.dataFolder(), "detail.DBF", 2, "LIEN_FEE")), "90.00");
    EXPECT_EQ(xbTrimBoth(storedColumn(f.ws.dataFolder(), "detail.DBF", 2, "ADD_FEE")), "11.00");
}

// A line column changed here and on another workstation: the question names it as the grid's
// heading does and shows both amounts as the grid shows amounts.
TEST_F(InvoicingTab, ALineClashIsAskedByTheGridsHeading) {
    start();
    f.frm->FillInvoiceDetail("3001", "ACME");
    storeElsewhere(f.ws.dataFolder(), "tbDetail", 2, "LIEN_FEE", "85.00");
    tab->cxGrid1->setCurrentIndex(tab->tmpItemDetails->index(1, 2));
    ASSERT_TRUE(
        tab->tmpItemDetails->setData(tab->tmpItemDetails->index(1, 2), "$90.00", Qt::EditRole));
    f.dialogs.expectQuestion(
        "Another workstation changed invoice line 2 while you had it open. These fields were "
        "changed there and by you:\r\n\r\nLien Fee:  yours $90.00,  now stored $85.00\r\n\r\n"
        "Keep your values? Yes keeps yours; No takes the stored ones.",
        true);
    call("btnIvSaveClick");
    EXPECT_EQ(xbTrimBoth(storedColumn(f.ws.dataFolder(), "detail.DBF", 2, "LIEN_FEE")), "90.00");
}

// A lien fee typed into the grid, its box still open, is asked about before the tab is left,
// another invoice is shown, Esc is pressed or a run changes the ledger: Yes stores it, No drops
// it, Cancel stays with it on the tab (and the run does not start).
TEST_F(InvoicingTab, ALineFeeTypedInTheGridIsAskedAboutBeforeItIsLeft) {
    enum Answer { Yes, No, Cancel };
    struct Leave {
        const char* way;
        std::function<void(TfrmMain&, QWidget* editor)> leave;
        const char* shownAfter;  // the invoice shown once the typing is settled
    };
    const Leave leaves[] = {
        {"tab", [](TfrmMain& w, QWidget*) { w.PageControl->setCurrentIndex(pgOrders); }, "3001"},
        {"Next", [](TfrmMain& w, QWidget*) { w.Handlers.call("btnIvNextClick"); }, "3002"},
        {"Esc",
         [](TfrmMain& w, QWidget* editor) {
             QApplication::setActiveWindow(&w);
             editor->setFocus();
             QTest::keyClick(editor, Qt::Key_Escape);
         },
         "3001"},
        {"Reset Invoices",
         [this](TfrmMain& w, QWidget*) {
             f.dialogs.expectQuestion("Delete every invoice line not yet invoiced?", false);
             w.menuItem("ResetInvoices1")->trigger();
         },
         "3001"},
    };
    for (const Leave& l : leaves) {
        for (const Answer answer : {Yes, No, Cancel}) {
            SCOPED_TRACE(std::string(l.way) + " " + std::to_string(int(answer)));
            if (!tab) start();
            TfrmMain& w = *f.frm;
            w.show();
            ASSERT_TRUE(w.showPage(pgInvoicing));
            tab->showEntryControls();
            f.frm->FillInvoiceDetail("3001", "ACME");
            const QModelIndex fee = tab->tmpItemDetails->index(1, 2);
            tab->cxGrid1->setCurrentIndex(fee);
            tab->cxGrid1->edit(fee);
            TmsCurrencyEdit* editor = nullptr;  // the one open; closed ones go later
            for (auto* open : tab->cxGrid1->viewport()->findChildren<TmsCurrencyEdit*>())
                if (!open->isHidden()) editor = open;
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, "90");
            if (answer == Cancel)
                f.dialogs.expectQuestionCancelled("Save Changes?");
            else
                f.dialogs.expectQuestion("Save Changes?", answer == Yes);
            if (answer == Cancel && std::string(l.way) == "Reset Invoices")
                w.menuItem("ResetInvoices1")->trigger();  // the run's own question never comes
            else
                l.leave(w, editor);
            EXPECT_EQ(f.dialogs.pending(), 0);
            const std::string stored =
                xbTrimBoth(storedColumn(f.ws.dataFolder(), "detail.DBF", 2, "LIEN_FEE"));
            EXPECT_EQ(stored, answer == Yes ? "90.00" : "80.00");
            EXPECT_EQ(storedAmount(1), answer == Yes ? "122.50" : "100.00");
            if (answer == Cancel) {
                EXPECT_EQ(w.PageControl->currentIndex(), pgInvoicing);
                EXPECT_EQ(tab->edInvNo->text(), "3001");
                EXPECT_EQ(tab->tmpItemDetails->index(1, 2).data().toString(), "$90.00");
                tab->tmpItemDetails->cancelRow(1);
            } else if (std::string(l.way) == "tab") {
                EXPECT_EQ(w.PageControl->currentIndex(), pgOrders);
            } else {
                EXPECT_EQ(tab->edInvNo->text(), l.shownAfter);
                EXPECT_EQ(tab->tmpItemDetails->anyEdited(), false);
            }
            if (answer == Yes) {  // back as it was for the next case
                storeElsewhere(f.ws.dataFolder(), "tbDetail", 2, "LIEN_FEE", "80.00");
                storeElsewhere(f.ws.dataFolder(), "tbInvoices", 1, "AMOUNT", "100.00");
            }
        }
    }
}

// A cell's commit by Enter waits for the event loop; a settle before it commits the cell once,
// and the grid says nothing about an editor that is not its own.
TEST_F(InvoicingTab, AFeeCommittedByEnterAndAskedAboutAtOnceIsCommittedOnce) {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) warnings << text;
        });
    start();
    TfrmMain& w = *f.frm;
    w.show();
    ASSERT_TRUE(w.showPage(pgInvoicing));
    tab->showEntryControls();
    w.FillInvoiceDetail("3001", "ACME");
    const QModelIndex fee = tab->tmpItemDetails->index(1, 2);
    tab->cxGrid1->setCurrentIndex(fee);
    tab->cxGrid1->edit(fee);
    QWidget* editor = tab->cxGrid1->viewport()->focusWidget();
    ASSERT_NE(qobject_cast<TmsCurrencyEdit*>(editor), nullptr);
    QTest::keyClicks(editor, "90");
    QTest::keyClick(editor, Qt::Key_Return);
    f.dialogs.expectQuestion("Save Changes?", true);
    call("btnIvNextClick");
    QCoreApplication::processEvents();
    qInstallMessageHandler(before);
    EXPECT_EQ(f.dialogs.pending(), 0);
    EXPECT_EQ(xbTrimBoth(storedColumn(f.ws.dataFolder(), "detail.DBF", 2, "LIEN_FEE")), "90.00");
    EXPECT_TRUE(warnings.filter("editor").isEmpty()) << warnings.join("\n").toStdString();
}

// A run from the menu that took the shown invoice out of the ledger leaves no stale lines on the
// tab: it says the invoice is gone and shows what the ledger holds.
TEST_F(InvoicingTab, AnInvoiceReversedFromTheMenuIsNoLongerShown) {
    start();
    TfrmMain& w = *f.frm;
    ASSERT_TRUE(w.showPage(pgInvoicing));
    tab->showEntryControls();
    w.FillInvoiceDetail("3001", "ACME");
    ASSERT_EQ(tab->tmpItemDetails->rowCount(), 2);
    f.dialogs.expectDialog("frmEnterDate", onDay("RzDateTimeEdit1", QDate(2026, 4, 1)));
    f.dialogs.expectMessage(MessageKind::Information, "Done: 2 invoices of 04/01/2026 reversed.");
    f.dialogs.expectMessage(MessageKind::Information, "Invoice 3001 is no longer in the ledger.");
    w.menuItem("ReverseInvoices1")->trigger();
    EXPECT_EQ(f.dialogs.pending(), 0);
    EXPECT_EQ(tab->edInvNo->text(), "");
    EXPECT_EQ(tab->tmpItemDetails->rowCount(), 0);
}

// Every run over a day's invoices ends with its word, also when the day has none.
TEST_F(InvoicingTab, RunsWithNothingToDoEndWithTheirWord) {
    start();
    const WindowPrinter printer(*f.frm);
    dayRuns(QDate(2026, 5, 1), {"There were no invoices of 05/01/2026 to reprint.",
                                "There were no invoices of 05/01/2026 to fix.",
                                "There were no invoices of 05/01/2026 to reverse."});
}

// A payment is never an invoice, whatever number was typed in its dialog: Add Payment stores
// invoice number 0, and a payment an earlier version stored with the number of the invoice it
// paid (told by its receipt number and its amount below 0) is passed over by Find, Fix and
// Reverse like any payment, and opened by Edit Receipt as a payment.
TEST_F(InvoicingTab, APaymentStaysAPaymentWhateverInvoiceNumberWasTyped) {
    f.addRow("tbInvoices", {{"INVNO", "3001"},
                            {"RECEIPT", "301"},
                            {"CUSCODE", "ACME"},
                            {"IDATE", "04/01/2026"},
                            {"AMOUNT", "-40.00"}});
    start();
    const WindowPrinter printer(*f.frm);
    f.frm->PageControl->setCurrentIndex(pgAccounting);
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
        EXPECT_EQ(dlg.gpInvoiceType->itemIndex(), 1);
        EXPECT_FALSE(dlg.edInvNo->isEnabled());
        dlg.edInvNo->setText("3002");
        dlg.edIDate->setText("04/01/2026");
        dlg.edInvAmount->setValue(125);
        return int(QDialog::Accepted);
    });
    f.frm->tbAccount->btnAccDelete->click();
    using Rows = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(ledger(),
              (Rows{{0, "-125.00"}, {3001, "-40.00"}, {3001, "100.00"}, {3002, "60.00"}}));

    f.frm->PageControl->setCurrentIndex(pgInvoicing);
    find("3001");
    EXPECT_EQ(f.frm->ShownInvoice->RecNo, 1);

    dayRuns(QDate(2026, 4, 1),
            {"Done: 2 invoices of 04/01/2026 reprinted.", "Done: 2 invoices of 04/01/2026 fixed.",
             "Done: 2 invoices of 04/01/2026 reversed."});
    EXPECT_EQ(ledger(), (Rows{{0, "-125.00"}, {3001, "-40.00"}}));

    // Edit Receipt on the earlier version's row: a payment of 40.00, its invoice number shown
    // greyed as stored; confirmed unchanged, no number changes.
    f.frm->PageControl->setCurrentIndex(pgAccounting);
    f.frm->tbAccount->cxGrid3->selectRow(0);
    f.dialogs.expectDialog("frmAddInvReceipt", [](QDialog& d) {
        auto& dlg = static_cast<TfrmAddInvReceipt&>(d);
        EXPECT_EQ(dlg.gpInvoiceType->itemIndex(), 1);
        EXPECT_EQ(dlg.edInvNo->text(), "3001");
        EXPECT_FALSE(dlg.edInvNo->isEnabled());
        EXPECT_EQ(dlg.edRecpNo->text(), "301");
        EXPECT_EQ(dlg.edInvAmount->Value(), 40);
        return int(QDialog::Accepted);
    });
    f.frm->tbAccount->btnRecEdit->click();
    EXPECT_EQ(ledger(), (Rows{{0, "-125.00"}, {3001, "-40.00"}}));
    EXPECT_EQ(f.dialogs.pending(), 0);
}

}  // namespace

}  // namespace invoicing_tab_test
