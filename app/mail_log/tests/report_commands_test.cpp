// The Print menu's batch reports through the main window: the mail-log dialog in each of its
// modes, the number check of its OK, and the job each command opens.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/print/frm_mail_log_settings.h"
#include "app/print/frm_report_selector.h"
#include "data/data_module.h"
#include "documents/cert_numbers.h"
#include "platform/print/recording_backend.h"
#include "reports/report_job.h"
#include "support/mail_log_fixture.h"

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
        f.dialogs.expectMessage(ui::MessageKind::Information, kInvalidCertNumber);
        d.btnOk->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_TRUE(jobTitles(*f.recorder).empty());
        d.edCertNumber->setText(kBatch);
        d.btnOk->click();
        return d.result();
    });
    f.frm->Handlers.call("MailLogClick");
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
            if (c.message) f.dialogs.expectMessage(ui::MessageKind::Information, c.message);
            d.btnOk->click();
            EXPECT_EQ(d.result(), QDialog::Accepted);
            return d.result();
        });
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
        // A 22-digit number fits.
        EXPECT_EQ(d.edCertNumber->maxLength(), 22);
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

}  // namespace
