/*
 * Tests the scan dialog against the fixture's main window. The typed number, page and date pass
 * through the dialog's PageFields; a scan or an imported picture file becomes a stored mail-log
 * row; and Update stamps the page into the DMV3 of a range of orders. Each test gets a fresh
 * MailLogFixture and then a TfrmScan bound to the fixture's current mail-log object. Results are
 * read back through the fixture's page count, the stored image bytes and whether the scratch file
 * exists, and stored TIFFs are also opened with libtiff.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/mail_log/frm_scan.h"
#include "app/mail_log/mail_log_pages.h"
#include "data/data_module.h"
#include "data/mail_log.h"
#include "platform/scan/picture_file.h"
#include "platform/scan/sane_scanner.h"
#include "platform/scan/tiff_page.h"
#include "support/mail_log_fixture.h"
#include "support/sane_test_backend.h"
#include "support/scratch_dir.h"
#include "support/tiff_bytes.h"

namespace scan_dialog_test {

namespace {

const std::string kCert = "9407111899223033005334";
// Carried by order 1008 only; the Update case that types it with a trailing blank expects that
// order to stay untouched.
const std::string kShortCert = "94071118992230330053";

// The message of the error `action` raises.
template <class F>
QString errorOf(F&& action) {
    // Lets a test expect exactly the message the dialog should show, by calling the same reader or
    // scanner directly; if nothing is thrown, "no error" comes back and the expected message will
    // not match.
    try {
        action();
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return "no error";
}

class ScanDialogTest : public ::testing::Test {
  protected:
    // The dialog binds to the fixture's mail-log object, so `f` must stay declared before
    // `dialog`: members are built in declaration order.
    ScanDialogTest() : dialog(*f.frm->CurrentMailLog) {}

    void type(const std::string& cert, const std::string& page) {
        // The fixed date 2024-03-01 is what the first test reads back as MailDate.
        dialog.page.show(cert, page, dates::EncodeDate(2024, 3, 1));
    }
    void importFile(const QString& path) {
        // Ticking the import box makes Scan pick a file instead of scanning. The answer to the
        // open-file dialog is queued before the click that asks for it.
        dialog.cbImportImage->click();
        f.dialogs.expectOpenFile(path);
        dialog.btnScan->click();
    }

    MailLogFixture f;
    TfrmScan dialog;
};

// Libtiff's view of a stored page: width, height, compression, resolution and the two tags.
std::string describeTiff(const std::string& bytes) {
    // TIFFOpen reads by path, so the bytes go through a scratch file. The result reads like
    // "1700x2200 1bit packbits 200x200dpi", then the page name and software tags, or "-" for an
    // absent tag; resolutions are cut to whole numbers.
    ScratchDir dir;
    writeFile(dir.file("p.tif"), bytes);
    TIFF* tif = TIFFOpen(dir.file("p.tif").c_str(), "r");
    // Returned rather than asserted, so the failure shows up as a string mismatch in the caller.
    if (!tif) return "unreadable";
    uint32_t w = 0, h = 0;
    uint16_t compression = 0, bits = 0;
    float xres = 0, yres = 0;
    char *name = nullptr, *software = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
    TIFFGetField(tif, TIFFTAG_PAGENAME, &name);
    TIFFGetField(tif, TIFFTAG_SOFTWARE, &software);
    // Built before TIFFClose, because the tag strings point into the open TIFF's own storage.
    const std::string tags = std::string(name ? name : "-") + " " + (software ? software : "-");
    TIFFClose(tif);
    return std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(bits) + "bit " +
           (compression == COMPRESSION_PACKBITS ? "packbits " : "other ") +
           std::to_string(int(xres)) + "x" + std::to_string(int(yres)) + "dpi " + tags;
}

TEST_F(ScanDialogTest, AScanIsStoredAsTheTypedPageAndAgainReplacesIt) {
    // With the test backend in place, Scan with the import box unticked scans. The stored row
    // keeps the typed number, page and date, and no scratch file is left.
    SaneTestBackend scanner("Grid");
    type(kCert, "01");
    dialog.btnScan->click();
    ASSERT_EQ(f.pageCount(), 1);
    EXPECT_FALSE(f.scratchExists());

    // The memo holds exactly the TIFF of what the scanner delivered.
    const std::string stored = f.storedImage(1);
    // scanPage() returns the backend's picture again, so byte equality shows the page was only
    // encoded, at 200 dpi.
    EXPECT_EQ(stored, tiffpage::encode(scanPage(), 200));
    EXPECT_EQ(describeTiff(stored), "1700x2200 1bit packbits 200x200dpi MailLog Voskard");
    TMailLog loaded;
    loaded.LoadByRecNo(1);
    EXPECT_EQ(loaded.CertNo, kCert);
    EXPECT_EQ(loaded.Page, "01");
    EXPECT_EQ(loaded.MailDate, dates::EncodeDate(2024, 3, 1));

    // The same number and page again replaces that row's picture and date; another page
    // appends a row.
    ScratchDir dir;
    const std::string png = dir.file("other.png");
    ASSERT_TRUE(markedPage(30, 20).save(QString::fromStdString(png)));
    // Same number and page "01" with a new date: the count stays 1, and both the picture (now
    // 30x20) and the date are replaced.
    dialog.page.show(kCert, "01", dates::EncodeDate(2024, 3, 2));
    importFile(QString::fromStdString(png));
    ASSERT_EQ(f.pageCount(), 1);
    EXPECT_EQ(tiffpage::decode(f.storedImage(1)).size(), QSize(30, 20));
    loaded.LoadByRecNo(1);
    EXPECT_EQ(loaded.MailDate, dates::EncodeDate(2024, 3, 2));
    dialog.page.show(kCert, "02", dates::EncodeDate(2024, 3, 2));
    // The import box is still ticked from importFile, so only the file answer is queued.
    f.dialogs.expectOpenFile(QString::fromStdString(png));
    dialog.btnScan->click();
    EXPECT_EQ(f.pageCount(), 2);
}

TEST_F(ScanDialogTest, ImportsPngAndTiffFilesAsStoredPages) {
    ScratchDir dir;
    QImage colour(50, 40, QImage::Format_RGB32);
    colour.fill(qRgb(10, 120, 240));
    ASSERT_TRUE(colour.save(QString::fromStdString(dir.file("page.png"))));
    const QImage mono = markedPage(170, 220);
    writeFile(dir.file("page.tif"), tiffpage::encode(mono, 300));

    type(kCert, "03");
    importFile(QString::fromStdString(dir.file("page.png")));
    EXPECT_EQ(dialog.btnScan->text(), "Select");
    dialog.page.show(kCert, "04", 0);
    f.dialogs.expectOpenFile(QString::fromStdString(dir.file("page.tif")));
    dialog.btnScan->click();

    ASSERT_EQ(f.pageCount(), 2);
    const QImage first = tiffpage::decode(f.storedImage(1));
    EXPECT_EQ(first.size(), colour.size());
    // The mask compares the RGB bits only, leaving out alpha.
    EXPECT_EQ(first.pixel(5, 5) & 0xFFFFFF, colour.pixel(5, 5) & 0xFFFFFF);
    // A picture that is already black and white stays so, at its own resolution.
    EXPECT_EQ(describeTiff(f.storedImage(2)), "170x220 1bit packbits 300x300dpi MailLog Voskard");
    EXPECT_FALSE(f.scratchExists());
}

// Nothing is stored from a picture that cannot be read, a cancelled pick or a missing number;
// a picture an earlier command left in the scratch file is never stored in its place.
TEST_F(ScanDialogTest, NothingIsStoredWithoutAGoodPicture) {
    ScratchDir dir;
    // Three unreadable files and one that does not exist. Each expected message comes from
    // readPictureFile on the same path.
    writeFile(dir.file("cut.png"), testtiff::pngClaimingSize(30, 30));
    writeFile(dir.file("huge.tif"), testtiff::claimedSize(90000, 90000));
    writeFile(dir.file("garbage.tif"), std::string(300, '\x42'));
    // The final checks (no pages, no scratch file) show this leftover picture was discarded, not
    // stored.
    maillog::writeScratchPicture(markedPage(30, 30));  // left behind by a cancelled edit

    type(kCert, "01");
    dialog.cbImportImage->click();
    for (const char* name : {"cut.png", "huge.tif", "garbage.tif", "absent.bmp"}) {
        const std::string path = dir.file(name);
        f.dialogs.expectOpenFile(QString::fromStdString(path));
        f.dialogs.expectMessage(ui::MessageKind::Error, errorOf([&] { readPictureFile(path); }));
        dialog.btnScan->click();
    }
    // An empty path is a cancelled pick; no message is expected.
    f.dialogs.expectOpenFile("");
    dialog.btnScan->click();

    // The placeholder counts as no number. No file answer is queued, so the number check must come
    // before any file pick.
    dialog.page.show(maillog::kNoCertNumber, "01", 0);
    f.dialogs.expectMessage(ui::MessageKind::Information, "You must supply a Certified Number");
    dialog.btnScan->click();

    EXPECT_EQ(f.pageCount(), 0);
    EXPECT_FALSE(f.scratchExists());
}

TEST_F(ScanDialogTest, AScannerFailureIsShownAndStoresNothing) {
    SaneTestBackend scanner("Grid");
    // A second dialog aimed at a device no backend serves. The expected message is whatever
    // scanPage raises for that device.
    TfrmScan broken(*f.frm->CurrentMailLog, "nosuchbackend:0");
    broken.page.show(kCert, "01", 0);
    f.dialogs.expectMessage(ui::MessageKind::Error, errorOf([] { scanPage("nosuchbackend:0"); }));
    broken.btnScan->click();
    EXPECT_EQ(f.pageCount(), 0);
}

TEST_F(ScanDialogTest, UpdateStampsThePageIntoTheBatchsOrdersOnly) {
    // Orders 1001 to 1010: 1003 and 1007 carry kCert, 1005 and 1008 carry other numbers, the rest
    // are blank. 1011 and 999 carry kCert outside the first range.
    for (int n = 1001; n <= 1010; ++n)
        f.addOrder(n,
                   n == 1003 || n == 1007 ? kCert
                   : n == 1005            ? "9407111899223033005335"
                   : n == 1008            ? kShortCert
                                          : "",
                   "x");
    f.addOrder(1011, kCert, "y");
    f.addOrder(999, kCert, "y");

    // Cases run in order on the same rows, so each expects what earlier cases stamped: after case
    // two, 1003 keeps "07" while 1007 becomes "08".
    struct Case {
        const char *cert, *page, *start, *end;
        std::vector<std::pair<int, std::string>> dmv3;
    } cases[] = {
        {kCert.c_str(),
         "07",
         "1001",
         "1010",
         {{1003, "07"}, {1007, "07"}, {1005, "x"}, {1004, "x"}, {1011, "y"}, {999, "y"}}},
        {kCert.c_str(), "08", "1007", "1007", {{1003, "07"}, {1007, "08"}}},
        // A trailing blank is part of the number typed: no order carries it.
        {"94071118992230330053 ", "09", "1", "99999999", {{1008, "x"}, {1007, "08"}, {1011, "y"}}},
        {kCert.c_str(),
         "10",
         "1",
         "2000000000",
         {{1003, "10"}, {1007, "10"}, {1011, "10"}, {999, "10"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ".." + c.end);
        dialog.page.show(c.cert, c.page, 0);
        dialog.edStart->setText(c.start);
        dialog.edEnd->setText(c.end);
        dialog.btnPost->click();
        for (const auto& [order, dmv3] : c.dmv3) EXPECT_EQ(f.storedDmv3(order), dmv3) << order;
    }
    // The expectations fit counting from the start number: the last range gives 2000000000 − 1 =
    // 1999999999, and 1010 = 1011 − 1, its highest matching order.
    EXPECT_EQ(dialog.ProgressBar1->maximum(), 1999999999);
    EXPECT_EQ(dialog.ProgressBar1->value(), 1010);
}

TEST_F(ScanDialogTest, UpdateRefusesABackwardOrUnreadableRange) {
    f.addOrder(1003, kCert, "x");
    dialog.page.show(kCert, "05", 0);
    // A backward range gets an information message; an unparsable or empty number gets an error.
    // In every case order 1003 keeps "x".
    struct Case {
        const char *start, *end;
        ui::MessageKind kind;
        const char* message;
    } cases[] = {
        {"1010", "1001", ui::MessageKind::Information,
         "Ending Order Number must not be lower than the begining Order Number"},
        {"10a", "1010", ui::MessageKind::Error, "'10a' is not a valid integer value"},
        {"1001", "", ui::MessageKind::Error, "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        dialog.edStart->setText(c.start);
        dialog.edEnd->setText(c.end);
        f.dialogs.expectMessage(c.kind, c.message);
        dialog.btnPost->click();
    }
    EXPECT_EQ(f.storedDmv3(1003), "x");
}

TEST_F(ScanDialogTest, CountShowsTheLengthOfTheNumber) {
    // The count follows each edit of the number: "12345" shows 5.
    dialog.page.edCertNo->setText("12345");
    EXPECT_EQ(dialog.edCount->text(), "5");
    EXPECT_TRUE(dialog.edCount->isReadOnly());
    EXPECT_EQ(dialog.windowTitle(), "QorScan");
}

}  // namespace

}  // namespace scan_dialog_test
