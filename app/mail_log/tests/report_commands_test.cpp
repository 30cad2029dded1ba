// The Print menu's batch reports through the main window: the mail-log dialog in each of its
// modes, the number check of its OK, and the job each command opens.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "app/dialogs/date_box.h"
#include "app/print/frm_mail_log_settings.h"
#include "app/print/frm_report_selector.h"
#include "app/print/get_customer_dlg.h"
#include "data/data_module.h"
#include "documents/cert_numbers.h"
#include "platform/print/recording_backend.h"
#include "reports/report_job.h"
#include "support/mail_log_fixture.h"

namespace report_commands_test {

namespace {

constexpr const char* kBatch = "94071118990000000018";

std::vector<std::string> jobTitles(const RecordingBackend& rec) {
    std::vector<std::string> titles;
    for (const PrintOp& op : rec.ops())
        if (op.kind == PrintOp::Kind::Begin) titles.push_back(op.job.title.toStdString());
    return titles;
}

// A refused number keeps the dialog open; a good one runs the log and closes it.
TEST(ReportCommands, MailLogChecksTheNumberBeforeItCloses) {
    MailLogFixture f;
    f.dialogs.expectDialog("frmMailLogSettings", [&](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmMailLogSettings&>(dialog);
        EXPECT_EQ(d.windowTitle(), "Mail Log Setup");
        EXPECT_FALSE(d.MailingDate->isHidden());
        EXPECT_FALSE(d.LegalNotice->isHidden());
        EXPECT_TRUE(d.LienHolderReport->isHidden());
        EXPECT_FALSE(d.LienHolderReport->isChecked());
        d.edCertNumber->setText("94071118990000000019");
        f.dialogs.expectMessage(ui::MessageKind::Error, kInvalidCertNumber);
        d.btnOk->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_TRUE(jobTitles(*f.recorder).empty());
        d.edCertNumber->setText(kBatch);
        d.MailingDate->setDate(QDate(2026, 3, 10));
        // No order of the batch: the log prints its heading and says so.
        f.dialogs.expectMessage(ui::MessageKind::Information,
                                "No order of batch 94071118990000000018 mailed 03/10/2026 was "
                                "found: the mail log lists nothing.");
        d.btnOk->click();
        return d.result();
    });
    f.frm->Handlers.call("MailLogClick");
    EXPECT_EQ(f.dialogs.pending(), 0);
    EXPECT_EQ(jobTitles(*f.recorder),
              std::vector<std::string>{"Lien Mail Log - 94071118990000000018"});
}

// The commands that reuse the dialog only collect its values: OK prints their own job, never
// a mail log; a refused number prints nothing.
TEST(ReportCommands, TheDialogsOtherModesPrintTheirOwnJobs) {
    const struct {
        const char* handler;
        const char* caption;
        bool dateShown, legalShown, receiptShown, postingSheet;
        const char* number;
        std::vector<std::string> jobs;
        const char* message;  // nullptr: none
    } cases[] = {
        // The batch has no order here: the label runs say so and open no job.
        {"GreenCardLabels1Click",
         "Green Card Labels",
         false,
         false,
         true,
         true,
         kBatch,
         {},
         kNoRecordsToPrint},
        {"GreenCardLabels1Click",
         "Green Card Labels",
         false,
         false,
         true,
         true,
         "123",
         {},
         kInvalidCertNumber},
        {"InvoiceLabels1Click",
         "Mail Log Setup",
         true,
         false,
         false,
         false,
         kBatch,
         {},
         kNoRecordsToPrint},
        {"InvoiceLabels1Click",
         "Mail Log Setup",
         true,
         false,
         false,
         false,
         "",
         {},
         kInvalidCertNumber},
        {"LongLienTransmittal1Click",
         "Long Lien Transmittal Setup",
         true,
         false,
         true,
         true,
         "",
         {"Long Lien Transmittal"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " " + c.number);
        MailLogFixture f;
        f.dialogs.expectDialog("frmMailLogSettings", [&](QDialog& dialog) {
            auto& d = dynamic_cast<TfrmMailLogSettings&>(dialog);
            EXPECT_EQ(d.windowTitle(), c.caption);
            EXPECT_EQ(!d.MailingDate->isHidden(), c.dateShown);
            EXPECT_EQ(!d.msLabel1->isHidden(), c.dateShown);
            EXPECT_EQ(!d.LegalNotice->isHidden(), c.legalShown);
            EXPECT_EQ(!d.ckReceiptFee->isHidden(), c.receiptShown);
            EXPECT_FALSE(d.edCertNumber->isHidden());
            EXPECT_EQ(d.PostingSheet->isChecked(), c.postingSheet);
            d.edCertNumber->setText(c.number);
            if (c.message)
                f.dialogs.expectMessage(c.message == kInvalidCertNumber
                                            ? ui::MessageKind::Error
                                            : ui::MessageKind::Information,
                                        c.message);
            d.btnOk->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
            return d.result();
        });
        // A new data folder has no form layouts: a run that prints says which it lacked.
        if (!c.jobs.empty())
            f.dialogs.expectMessage(ui::MessageKind::Warning,
                                    "The data folder lacks these forms; their pages printed "
                                    "without them: layout 39. The README's \"Loading the forms\" "
                                    "says how to load them.");
        f.frm->Handlers.call(c.handler);
        EXPECT_EQ(jobTitles(*f.recorder), c.jobs);
        EXPECT_FALSE(f.dm->tbOrders.Filtered());
    }
}

TEST(ReportCommands, CustomerLabelsAskTheReportSelector) {
    MailLogFixture f;
    f.dialogs.expectDialog("frmReportSelector", [&](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmReportSelector&>(dialog);
        EXPECT_EQ(d.windowTitle(), "Report Selector");
        // A 22-digit number fits, typed in groups of four too.
        EXPECT_EQ(d.edCertNumber->maxLength(), 27);
        EXPECT_TRUE(d.FormCount->isHidden());
        d.edCertNumber->setText(kBatch);
        // The batch has no order here: nothing to print, no job.
        f.dialogs.expectMessage(ui::MessageKind::Information, kNoRecordsToPrint);
        return int(QDialog::Accepted);
    });
    f.frm->Handlers.call("CustomerLabels1Click");
    EXPECT_TRUE(jobTitles(*f.recorder).empty());
    EXPECT_FALSE(f.dm->tbOrders.Filtered());
}

// The sheet of one customer's label, reached by its handler's name: the customer picked by
// name (the first name shown when none is picked), its mailing address in the sheet's places
// after the first, none below the sheet, as many copies as pages asked.
TEST(ReportCommands, TheCustomerLabelPagePrintsTheCustomerChosenByName) {
    MailLogFixture f;
    TXbDataSet& customers = f.dm->tbCustomers;
    const std::vector<std::array<const char*, 5>> rows = {
        {"Z9", "ZULU MARINA", "9 Slip Lane", "Sausalito", "94965"},
        {"B0", "", "", "", ""},
        {"A1", "ALPHA TOW", "PO Box 12", "Fresno", "93706"}};
    for (const auto& r : rows) {
        customers.Append();
        int k = 0;
        for (const char* column : {"CUSCODE", "CNAME", "ADDRESS2", "MCITY", "MZIP"})
            customers.FieldByName(column).SetAsString(r[static_cast<size_t>(k++)]);
        customers.Post();
    }
    const struct {
        int pick;  // -1: the name shown at first
        const char* pages;
        const char* name;
        const char* city;
    } cases[] = {{-1, "1", "ALPHA TOW", "Fresno 93706"},
                 {1, "2", "ZULU MARINA", "Sausalito 94965"}};
    for (const auto& t : cases) {
        customers.Last();  // the cursor elsewhere than the name shown
        f.recorder->clear();
        f.dialogs.expectDialog("GetCustomerDlg", [&](QDialog& dialog) {
            auto& d = dynamic_cast<TGetCustomerDlg&>(dialog);
            EXPECT_EQ(d.windowTitle(), "Locate Customer");
            EXPECT_EQ(d.cbCustomerName->count(), 2);
            EXPECT_EQ(d.cbCustomerName->itemText(0), "ALPHA TOW");
            EXPECT_EQ(d.edPages->text(), "1");
            if (t.pick >= 0) d.cbCustomerName->setCurrentIndex(t.pick);
            d.edPages->setText(t.pages);
            return int(QDialog::Accepted);
        });
        f.frm->Handlers.call("PrintLabels1Click");
        int names = 0, cities = 0, pages = 1, onSecond = 0;
        for (const PrintOp& op : f.recorder->ops()) {
            if (op.kind == PrintOp::Kind::Begin) {
                EXPECT_EQ(op.job.title, "Customer Labels");
                EXPECT_EQ(op.job.copies, std::atoi(t.pages));
            }
            if (op.kind == PrintOp::Kind::NewPage) ++pages;
            if (op.kind != PrintOp::Kind::Text) continue;
            EXPECT_LE(op.y1, 10.5) << op.text;
            EXPECT_EQ(op.font.size, 9);
            EXPECT_TRUE(op.font.bold);
            if (op.text == t.name) {
                ++names;
                onSecond += pages == 2;
                if (names == 1) {
                    EXPECT_EQ(op.x1, 3.12);
                    EXPECT_EQ(op.y1, 1.0);
                }
            }
            cities += op.text == t.city;
        }
        EXPECT_EQ(names, 32) << t.name;
        EXPECT_EQ(cities, 32) << t.name;
        EXPECT_EQ(onSecond, 3) << t.name;
    }
    EXPECT_EQ(customers.IndexName(), "CNAME");

    f.recorder->clear();
    f.dialogs.expectDialog("GetCustomerDlg", [](QDialog& dialog) {
        dynamic_cast<TGetCustomerDlg&>(dialog).edPages->setText("two");
        return int(QDialog::Accepted);
    });
    f.dialogs.expectMessage(ui::MessageKind::Error, "'two' is not a valid integer value");
    f.frm->Handlers.call("PrintLabels1Click");
    EXPECT_TRUE(jobTitles(*f.recorder).empty());
}

}  // namespace

}  // namespace report_commands_test
