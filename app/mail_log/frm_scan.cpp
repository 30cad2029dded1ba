/*
 * Runs the "QorScan" dialog: the page boxes plus a Start and End order range. Scan, which reads
 * "Select" while Import Image is ticked, gets a picture from the SANE scanner or from a file. It
 * copies the typed page values into the shared TMailLog, writes the picture to the scratch file
 * and stores it as that page. The scratch file is removed both before and after each such run.
 * Update parses the range and stamps the page number into the matching orders while the progress
 * bar follows them.
 */
#include "app/mail_log/frm_scan.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "app/dialogs/date_box.h"
#include "app/mail_log/mail_log_pages.h"
#include "app/number_box.h"
#include "data/mail_log.h"
#include "data/text_helpers.h"
#include "platform/dataset/db_error.h"
#include "platform/scan/picture_file.h"
#include "platform/scan/sane_scanner.h"
#include "platform/ui/named.h"
#include "platform/ui/user_dialogs.h"

namespace {

// The filter offered by the Import Image file pick: common picture types first, then any file.
constexpr const char* kPictureFilter =
    "Pictures (*.tif *.tiff *.png *.bmp *.jpg *.jpeg *.gif);;All files (*)";

// An order number typed into a box; EConvertError as for any integer text.
int orderNumberOf(const QLineEdit* box) {
    // The text is trimmed, then must be entirely a number that fits in an int. For example, " 120
    // " gives 120. "12a" fails because parsing stops at 'a', "+5" fails because from_chars takes
    // no plus sign, and an empty box fails as well.
    const std::string text = box->text().trimmed().toStdString();
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw EConvertError(dbFormat(dbmsg::InvalidInteger, {box->text().toStdString()}));
    return value;
}

}  // namespace

TfrmScan::TfrmScan(TMailLog& mailLog, std::string scanner, QWidget* parent)
    : QDialog(parent), mailLog_(mailLog), scanner_(std::move(scanner)) {
    setObjectName("frmScan");
    setWindowTitle("QorScan");

    auto* form = new QFormLayout;
    page = PageFields::addTo(form, this);
    edStart = ui::named(new QLineEdit(this), "edStart");
    edEnd = ui::named(new QLineEdit(this), "edEnd");
    edCount = ui::named(new QLineEdit(this), "edCount");
    for (QLineEdit* number : {edStart, edEnd}) takeWholeNumbers(number);
    edCount->setReadOnly(true);
    // edCount is only a readout, so it takes no typing and is skipped by Tab.
    edCount->setFocusPolicy(Qt::NoFocus);
    form->addRow("Start:", edStart);
    form->addRow("End:", edEnd);
    form->addRow(edCount);
    ProgressBar1 = ui::named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    cbImportImage = ui::named(new QCheckBox("Import Image", this), "cbImportImage");
    btnPost = ui::named(new QPushButton("&Update", this), "btnPost");
    btnScan = ui::named(new QPushButton("Scan", this), "btnScan");
    btnClose = ui::named(new QPushButton("Close", this), "btnClose");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPost);
    buttons->addWidget(btnScan);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ProgressBar1);
    layout->addWidget(cbImportImage);
    layout->addLayout(buttons);
    setTabOrder(page.edCertNo, page.edPageNo);
    setTabOrder(page.edPageNo, page.edMailed);
    setTabOrder(page.edMailed, edStart);
    setTabOrder(edStart, edEnd);

    connect(page.edCertNo, &QLineEdit::textChanged, this,
            [this](const QString& text) { edCount->setText(QString::number(text.size())); });
    connect(cbImportImage, &QCheckBox::clicked, this, &TfrmScan::cbImportImageClick);
    connect(btnScan, &QPushButton::clicked, this, &TfrmScan::btnScanClick);
    connect(btnPost, &QPushButton::clicked, this, &TfrmScan::btnPostClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmScan::btnCloseClick);
}

void TfrmScan::cbImportImageClick() {
    // The button's caption says what it will do: scan a page, or select a picture file.
    btnScan->setText(cbImportImage->isChecked() ? "Select" : "Scan");
}

void TfrmScan::btnCloseClick() { close(); }

QImage TfrmScan::acquire() {
    const bool import = cbImportImage->isChecked();
    QImage picture;
    if (!import) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            picture = scanPage(scanner_, maillog::kScanDpi);
        } catch (...) {
            // Restores the wait cursor before rethrowing, so a failed scan does not leave the
            // cursor stuck.
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    }
    // The typed values go into the shared page object after the scan and before the file pick. A
    // cancelled pick therefore still leaves them in mailLog_.
    page.copyTo(mailLog_);
    if (!import) return picture;
    const QString file = ui::userDialogs().openFileName("Open", {}, kPictureFilter);
    // An empty file name means the user cancelled the pick. The null picture returned here tells
    // btnScanClick to store nothing.
    if (file.isEmpty()) return {};
    return readPictureFile(file.toStdString());
}

void TfrmScan::btnScanClick() {
    // The placeholder text counts as having no certified number.
    if (page.certNo() == maillog::kNoCertNumber) {
        ui::information(maillog::kNeedCertNumber);
        return;
    }
    // A picture left behind by an earlier command must never be stored as this page.
    std::remove(TMailLog::ScratchFile().c_str());
    reportingErrors([&] {
        const QImage picture = acquire();
        // A null picture, from a cancelled pick, stops the run before anything is written or
        // stored.
        if (picture.isNull()) return;
        maillog::writeScratchPicture(picture);
        maillog::storePage(mailLog_);
    });
    // The scratch file is removed once reportingErrors has returned, whether the page was stored
    // or an error was reported.
    std::remove(TMailLog::ScratchFile().c_str());
}

void TfrmScan::btnPostClick() {
    reportingErrors([&] {
        const int start = orderNumberOf(edStart);
        const int end = orderNumberOf(edEnd);
        if (end < start) {
            ui::information(maillog::kEndBelowStart);
            return;
        }
        // The span is computed in long long so that end minus start cannot overflow an int. It is
        // clamped to at least 1, so equal ends still give a usable bar. For example, start 100 and
        // end 250 give a range of 0 to 150, and order 175 sets the bar to 75.
        const long long span = static_cast<long long>(end) - start;
        ProgressBar1->setRange(0, static_cast<int>(std::clamp<long long>(span, 1, INT_MAX)));
        ProgressBar1->setValue(0);
        maillog::stampOrders(page.certNo(), page.pageNo(), start, end, [&](long long done) {
            ProgressBar1->setValue(static_cast<int>(std::min<long long>(done, INT_MAX)));
        });
    });
}
