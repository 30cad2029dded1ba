#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <filesystem>

#include "app/dialogs/date_box.h"
#include "app/mail_log/frm_mail_log_edit.h"
#include "app/mail_log/frm_scan.h"
#include "app/mail_log/mail_log_pages.h"
#include "data/data_module.h"
#include "data/mail_log.h"
#include "data/order.h"
#include "documents/print_frame.h"
#include "platform/print/pdf_backend.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/scan/tiff_page.h"
#include "support/mail_log_fixture.h"
#include "support/scratch_dir.h"

namespace mail_log_commands_test {

namespace {

const std::string kCert = "9407111899223033005334";

class MailLogCommandsTest : public ::testing::Test {
  protected:
    // The order on the Orders tab, mailed under dmv2 with its page dmv3.
    void setOrder(const std::string& dmv2, const std::string& dmv3, TDateTime lien = 0) {
        f.frm->CurrentOrder->Order = 1001;
        f.frm->CurrentOrder->DMV2 = dmv2;
        f.frm->CurrentOrder->DMV3 = dmv3;
        f.frm->CurrentOrder->Lien = lien;
    }
    std::vector<PrintOp> images() const {
        std::vector<PrintOp> found;
        for (const PrintOp& op : f.recorder->ops())
            if (op.kind == PrintOp::Kind::Image) found.push_back(op);
        return found;
    }

    MailLogFixture f;
};

TEST_F(MailLogCommandsTest, ScanCommandStartsFromTheCurrentOrdersPage) {
    struct Case {
        std::string dmv2, dmv3;
        TDateTime lien;
        QString cert, page;
    } cases[] = {
        {"", "", 0, "<Enter Cert Number>", "00"},
        {"  ", "4", 0, "<Enter Cert Number>", "00"},
        {kCert, "03", dates::EncodeDate(2024, 5, 6), QString::fromStdString(kCert), "03"},
    };
    for (const Case& c : cases) {
        setOrder(c.dmv2, c.dmv3, c.lien);
        const QDate mailed = c.lien ? QDate(2024, 5, 6) : QDate::currentDate();
        f.dialogs.expectDialog("frmScan", [&](QDialog& d) {
            auto& scan = dynamic_cast<TfrmScan&>(d);
            EXPECT_EQ(scan.page.edCertNo->text(), c.cert);
            EXPECT_EQ(scan.page.edPageNo->text(), c.page);
            EXPECT_EQ(scan.page.edMailed->date(), mailed);
            EXPECT_EQ(scan.edCount->text(), QString::number(c.cert.size()));
            return int(QDialog::Rejected);
        });
        f.frm->Handlers.call("ScanMailLogs1Click");
    }
}

// Review shows the order's page; its Print asks for the printer, then prints the page on one
// sheet as a job of its own, whatever the set-up answered.
TEST_F(MailLogCommandsTest, ReviewShowsTheOrdersPageAndPrintsItOnOneSheet) {
    f.addPage(kCert, "01", 0, markedPage(1700, 2200));
    f.addPage(kCert, "02", 0, markedPage(1000, 400));
    setOrder(kCert, "02");
    f.dialogs.expectDialog("frmViewMailLog", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "View Mail Log");
        f.dialogs.expectDialog("PrintSetupDialog", [](QDialog&) { return int(QDialog::Rejected); });
        d.findChild<QPushButton*>("BitBtn1")->click();
        return d.result();
    });
    f.frm->findChild<QPushButton*>("btnMailLog")->click();  // the Orders tab's button

    ASSERT_EQ(f.recorder->ops().front().kind, PrintOp::Kind::Begin);
    EXPECT_EQ(f.recorder->ops().front().text, "Mail Log Image");
    const auto printed = images();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].imageWidth, 1000);  // unturned
    EXPECT_EQ(printed[0].imageHeight, 400);
    EXPECT_DOUBLE_EQ(printed[0].x1, 0);
    EXPECT_DOUBLE_EQ(printed[0].x2, 8.5);
    EXPECT_DOUBLE_EQ(printed[0].y2, 8.5 * 400 / 1000);
    EXPECT_EQ(f.recorder->ops().back().kind, PrintOp::Kind::End);

    // No such page: nothing is shown.
    setOrder(kCert, "03");
    f.frm->Handlers.call("btnMailLogClick");
    f.frm->Handlers.call("btnEditMailLogClick");
}

// The page of an order printed for a packet: turned a quarter turn, from the top-left corner,
// 300 pixels to the inch, on the job already open.
TEST_F(MailLogCommandsTest, PrintMailLogPageTurnsThePageOntoTheOpenJob) {
    QImage page = markedPage(1700, 2200);
    page.setPixel(0, 0, 1);  // top-left corner black, top-right white
    page.setPixel(1699, 0, 0);
    f.addPage(kCert, "05", 0, page);
    setOrder(kCert, "05");
    f.frm->PrintState.FormContrast = false;
    f.printer->BeginDoc();
    f.frm->Handlers.call("PrintMailLogPage");
    EXPECT_TRUE(f.frm->PrintState.FormContrast);
    const auto printed = images();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].imageWidth, 2200);
    EXPECT_EQ(printed[0].imageHeight, 1700);
    EXPECT_DOUBLE_EQ(printed[0].x1, 0);
    EXPECT_DOUBLE_EQ(printed[0].y1, 0);
    EXPECT_NEAR(printed[0].x2, 7.33, 0.01);
    EXPECT_NEAR(printed[0].y2, 5.67, 0.01);
    // The page's top edge lies along the paper's left edge: its top-right corner is now top-left.
    const QImage turned = turnedForm(page);
    EXPECT_EQ(qGray(turned.pixel(0, 0)), 255);
    EXPECT_EQ(qGray(turned.pixel(0, 1699)), 0);

    // An order without a stored page prints nothing.
    f.recorder->clear();
    setOrder(kCert, "06");
    f.frm->Handlers.call("PrintMailLogPage");
    EXPECT_TRUE(images().empty());
    f.printer->EndDoc();
}

TEST_F(MailLogCommandsTest, ThePrintedPageIs300PixelsToTheInchInThePdf) {
    ScratchDir dir;
    const std::string pdf = dir.file("page.pdf");
    f.printer->SetBackend(std::make_unique<PdfBackend>(pdf));
    f.addPage(kCert, "01", 0, markedPage(1700, 2200));
    setOrder(kCert, "01");
    f.printer->BeginDoc();
    f.frm->Handlers.call("PrintMailLogPage");
    f.printer->EndDoc();

    QProcess list;
    list.start("pdfimages", {"-list", QString::fromStdString(pdf)});
    ASSERT_TRUE(list.waitForFinished(30000));
    const QStringList lines = QString(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();  // two heading lines, one image
    const QStringList cols = lines[2].simplified().split(' ');
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    EXPECT_EQ(cols[3], "2200");
    EXPECT_EQ(cols[4], "1700");
    EXPECT_EQ(cols[12], "300");
    EXPECT_EQ(cols[13], "300");
}

// The edit dialog walks the stored pages; OK writes the boxes into the row it was left on,
// Cancel changes nothing and leaves the scratch picture behind.
TEST_F(MailLogCommandsTest, EditWalksThePagesAndSavesTheRowItIsLeftOn) {
    const QImage first = markedPage(40, 50), second = markedPage(60, 30);
    f.addPage(kCert, "01", dates::EncodeDate(2024, 1, 2), first);
    f.addPage(kCert, "02", dates::EncodeDate(2024, 1, 3), second);
    const std::string firstBytes = f.storedImage(1);

    f.dialogs.expectDialog("frmMailLogEdit", [&](QDialog& d) {
        auto& edit = dynamic_cast<TfrmMailLogEdit&>(d);
        EXPECT_EQ(edit.edRecNo->text(), "2");  // File > Mail Log starts on the last page
        EXPECT_EQ(edit.page.edPageNo->text(), "02");
        edit.btnFirst->click();
        EXPECT_EQ(edit.edRecNo->text(), "1");
        EXPECT_EQ(edit.page.edMailed->date(), QDate(2024, 1, 2));
        edit.btnPrior->click();  // before the first: stays there
        EXPECT_EQ(edit.edRecNo->text(), "1");
        edit.page.edPageNo->setText("11");
        edit.page.edMailed->setDate(QDate(2024, 2, 1));
        return int(QDialog::Accepted);
    });
    f.frm->Handlers.call("MailLog1Click");
    TMailLog row;
    row.LoadByRecNo(1);
    EXPECT_EQ(row.Page, "11");
    EXPECT_EQ(row.MailDate, dates::EncodeDate(2024, 2, 1));
    EXPECT_EQ(f.storedImage(1), firstBytes);
    row.LoadByRecNo(2);
    EXPECT_EQ(row.Page, "02");

    std::filesystem::remove(TMailLog::ScratchFile());
    setOrder(kCert, "02");
    f.dialogs.expectDialog("frmMailLogEdit", [&](QDialog& d) {
        auto& edit = dynamic_cast<TfrmMailLogEdit&>(d);
        EXPECT_EQ(edit.edRecNo->text(), "2");
        edit.page.edCertNo->setText("1");
        return int(QDialog::Rejected);
    });
    f.frm->findChild<QPushButton*>("btnEditMailLog")->click();
    EXPECT_TRUE(f.scratchExists());
    row.LoadByRecNo(2);
    EXPECT_EQ(row.CertNo, kCert);
}

// A page changed in the edit dialog and on another workstation: the question names the dialog's
// box.
TEST_F(MailLogCommandsTest, APageClashIsAskedByTheDialogsCaption) {
    f.addPage(kCert, "01", dates::EncodeDate(2024, 1, 2), markedPage(40, 50));
    const TfrmMailLogEdit dialog;
    TMailLog mine;
    mine.LoadByRecNo(1);
    {
        TMailLog other;  // another screen's copy of the page, in this program
        other.LoadByRecNo(1);
        other.Page = "05";
        maillog::writeScratchPicture(markedPage(40, 50));
        other.Save();
    }
    mine.Page = "07";
    f.dialogs.expectQuestion(
        QString::fromStdString("Another screen of this program changed mail-log page " + kCert +
                               " 07 while you had it open. These fields were changed there and "
                               "by you:\r\n\r\nPage Number:  yours \"07\",  now stored "
                               "\"05\"\r\n\r\nKeep your values? Yes keeps yours; No takes the "
                               "stored ones."),
        true);
    maillog::writeScratchPicture(markedPage(40, 50));
    mine.Save();
}

// File > Mail Log on a log with no pages: a word, and no dialog.
TEST_F(MailLogCommandsTest, AnEmptyMailLogSaysItHoldsNoPages) {
    f.dialogs.expectMessage(ui::MessageKind::Information, "The mail log holds no pages yet.");
    f.frm->Handlers.call("MailLog1Click");
}

}  // namespace

}  // namespace mail_log_commands_test
