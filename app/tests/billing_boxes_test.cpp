// The boxes a billing command opens, run from the menu: none opens while the command holds the
// billing lock, so another workstation can start billing as soon as a box asks for a click.
#include <gtest/gtest.h>

#include <QDialog>

#include "app/dialogs/find_invoice_dlg.h"
#include "billing/billing_lock.h"
#include "billing/invoice_run.h"
#include "data/data_module.h"
#include "support/main_window_fixture.h"

namespace billing_boxes_test {

namespace {

using ui::MessageKind;

// The scripted user, who at every box first checks that another workstation could take the
// billing lock now.
class BillingFreeAtEveryBox final : public ui::UserDialogs {
  public:
    BillingFreeAtEveryBox(ui::ScriptedUserDialogs& script, TMyDataModule& data)
        : script_(script), data_(data), previous_(ui::setUserDialogs(this)) {}
    ~BillingFreeAtEveryBox() override { ui::setUserDialogs(previous_); }
    BillingFreeAtEveryBox(const BillingFreeAtEveryBox&) = delete;
    BillingFreeAtEveryBox& operator=(const BillingFreeAtEveryBox&) = delete;

    // The boxes that opened while billing was held.
    QStringList heldAt;

    void showMessage(MessageKind kind, const QString& text, const QString& caption) override {
        check(text);
        script_.showMessage(kind, text, caption);
    }
    bool askYesNo(const QString& text, const QString& caption) override {
        check(text);
        return script_.askYesNo(text, caption);
    }
    int runDialog(QDialog& dialog) override {
        check(dialog.objectName());
        return script_.runDialog(dialog);
    }
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& proposed) override {
        check(prompt);
        return script_.inputText(caption, prompt, proposed);
    }
    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override {
        check(caption);
        return script_.openFileName(caption, folder, filter);
    }
    QString saveFileName(const QString& caption, const QString& proposed, const QString& filter,
                         const QString& defaultSuffix) override {
        check(caption);
        return script_.saveFileName(caption, proposed, filter, defaultSuffix);
    }

  private:
    void check(const QString& box) {
        BillingLock other;
        if (!other.Acquire(data_)) heldAt << box;
    }

    ui::ScriptedUserDialogs& script_;
    TMyDataModule& data_;
    ui::UserDialogs* previous_;
};

ui::ScriptedUserDialogs::DialogAnswer mailedOn(QDate day) {
    return [day](QDialog& d) {
        static_cast<TFindInvoiceDlg&>(d).dtMailDate->setDate(day);
        return int(QDialog::Accepted);
    };
}

struct Message {
    MessageKind kind;
    const char* text;
};

TEST(BillingBoxes, NoBoxOfABillingRunOpensWhileItHoldsTheBillingLock) {
    struct Case {
        const char* what;
        const char* command;
        QDate mailed;
        bool strayLine;  // a line numbered by a run that stopped before its ledger row
        std::vector<Message> messages;  // in the order they come
    };
    const std::string unrecorded = std::string("1") + kUnrecordedLinesMessage +
                                   "\r\nBill Canceled Liens is done: 1 invoice line was billed.";
    const Case cases[] = {
        {"a run that bills",
         "Batch1Click",
         QDate(2026, 3, 14),
         false,
         // The run's boxes of one kind come together, in one box.
         {{MessageKind::Information,
           "Unable to Load Customer Record: NOPE\r\nBatch Liens is done: 1 invoice line was "
           "billed."}}},
        {"a run with nothing to bill",
         "Batch1Click",
         QDate(2026, 3, 15),
         false,
         {{MessageKind::Information, "There were no invoices Generated. "}}},
        {"a fee run after a stopped one",
         "BillCanceledLiens1Click",
         QDate(2026, 3, 16),
         true,
         {{MessageKind::Information, unrecorded.c_str()}}},
        // Fee runs with nothing to bill end with their word too.
        {"canceled liens with nothing to bill",
         "BillCanceledLiens1Click",
         QDate(2026, 3, 14),
         false,
         {{MessageKind::Information, "There were no canceled liens of 03/14/2026 to bill."}}},
        {"acquisitions with nothing to bill",
         "Acqusitions1Click",
         QDate(2026, 3, 14),
         false,
         {{MessageKind::Information, "There were no acquisitions of 03/14/2026 to bill."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowFixture f;
        f.addRow(
            "tbCustomers",
            {{"CUSCODE", "VAR1"}, {"CNAME", "BAY TOW"}, {"SHORT", "60.00"}, {"OTHER", "1.00"}});
        f.addRow("tbOrders",
                 {{"ORDER", "1001"}, {"HOLD", "SL"}, {"CUSTOMER", "VAR1"}, {"LIEN", "03/14/2026"}});
        f.addRow("tbOrders",
                 {{"ORDER", "1002"}, {"HOLD", "SL"}, {"CUSTOMER", "NOPE"}, {"LIEN", "03/14/2026"}});
        if (c.strayLine)
            f.addRow("tbDetail", {{"LIEN_NO", "1001"}, {"CUSCODE", "VAR1"}, {"INVNO", "77"}});
        f.start();
        BillingFreeAtEveryBox user(f.dialogs, f.frm->dm());
        f.dialogs.expectDialog("FindInvoiceDlg", mailedOn(c.mailed));
        for (const Message& m : c.messages) f.dialogs.expectMessage(m.kind, m.text);
        f.frm->Handlers.call(c.command);
        EXPECT_EQ(f.dialogs.pending(), 0);
        EXPECT_TRUE(user.heldAt.isEmpty()) << user.heldAt.join(" | ").toStdString();
    }
}

}  // namespace

}  // namespace billing_boxes_test
