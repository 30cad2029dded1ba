/*
 * Builds the main window over a data module opened from the fixture's workspace. The window gets
 * fresh current-record objects and a report printer whose backend records each print operation.
 * Helpers add orders and mail-log pages and read back stored DMV3 text, page counts, image bytes
 * and the scratch file.
 */
#include "support/mail_log_fixture.h"

#include <filesystem>

#include "app/mail_log/mail_log_pages.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/ksr.h"
#include "data/mail_log.h"
#include "data/newspaper.h"
#include "data/order.h"
#include "data/record_fields.h"
#include "data/rli.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/ui/scripted/test_application.h"

MailLogFixture::MailLogFixture() {
    // Runs before any widget is made.
    ui::testApplication();
    dm = ws.openModule();
    frm = std::make_unique<TfrmMain>();
    frm->DataModule = dm.get();
    frm->CurrentOrder = std::make_unique<TOrder>();
    frm->CurrentMailLog = std::make_unique<TMailLog>();
    frm->CurrentCompany = std::make_unique<TCompany>();
    frm->CurrentCustomer = std::make_unique<TCustomer>();
    frm->CurrentRli = std::make_unique<TRli>();
    frm->CurrentKsr = std::make_unique<TKsr>();
    frm->CurrentNewspaper = std::make_unique<TNewspaper>();
    auto backend = std::make_unique<RecordingBackend>();
    // Kept before the move: the printer owns the backend, and `recorder` only looks into it.
    recorder = backend.get();
    printer = std::make_unique<TReportPrinter>(std::move(backend));
    frm->ReportPrinter = printer.get();
}

// The window goes first, ahead of the module and printer it points to.
MailLogFixture::~MailLogFixture() { frm.reset(); }

void MailLogFixture::addOrder(int orderNo, const std::string& dmv2, const std::string& dmv3) {
    rec::editAndPost(dm->tbSingleOrder, true, [&] {
        rec::putInteger(dm->tbSingleOrder, "ORDER", orderNo);
        rec::putText(dm->tbSingleOrder, "DMV2", dmv2);
        rec::putText(dm->tbSingleOrder, "DMV3", dmv3);
    });
}

std::string MailLogFixture::storedDmv3(int orderNo) {
    TXbDataSet& orders = dm->tbSingleOrder;
    // A missing order reads as "<no order>", which can never be confused with a stored DMV3.
    if (!orders.Locate("ORDER", Variant(orderNo), 0)) return "<no order>";
    return rec::text(orders, "DMV3");
}

void MailLogFixture::addPage(const std::string& certNo, const std::string& page, TDateTime mailed,
                             const QImage& picture) {
    TMailLog log;
    log.CertNo = certNo;
    log.Page = page;
    log.MailDate = mailed;
    // The picture reaches the new row through the scratch file, so it is written before InsertNew.
    maillog::writeScratchPicture(picture);
    log.InsertNew();
}

int MailLogFixture::pageCount() { return dm->tbMailLog.RecordCount(); }

std::string MailLogFixture::storedImage(int recNo) {
    // StoredImage reads the current row, so the record number, counted from 1, is set first.
    dm->tbMailLog.SetRecNo(recNo);
    return TMailLog::StoredImage();
}

bool MailLogFixture::scratchExists() const {
    return std::filesystem::exists(TMailLog::ScratchFile());
}
