#pragma once

#include <QImage>
#include <functional>
#include <string>

class TMailLog;
class TReportPrinter;

// The scanned pages of the certified-mail logs in MAILLOGS.DBF, without a window: storing a
// scanned or imported picture as a page, stamping the page into the orders of its batch, and
// printing a picture on a sheet of its own. The page of an order for the documents is printed
// by documents/mail_log_page.h.
namespace maillog {

// Resolution of a scanned page, and of an imported picture that gives none.
constexpr int kScanDpi = 200;
constexpr const char* kNoCertNumber = "<Enter Cert Number>";
constexpr const char* kNeedCertNumber = "You must supply a Certified Number";
constexpr const char* kNoPages = "The mail log holds no pages yet.";
constexpr const char* kEndBelowStart =
    "Ending Order Number must not be lower than the begining Order Number";
constexpr const char* kViewerPrintTitle = "Mail Log Image";

// Writes `picture` as the stored TIFF form (PackBits, the page tags, its resolution, else
// kScanDpi) into TMailLog's scratch file, replacing it.
void writeScratchPicture(const QImage& picture);

// Stores the scratch file's picture with log's CertNo, Page and MailDate: into the page of
// that number when tbMailLog has it, else into a new row.
void storePage(TMailLog& log);

// For every order of JOB.DBF (tbSingleOrder, under its filter) numbered from `start` to `end`,
// in ascending order, whose DMV2 is exactly `certNo`: DMV3 := `page`, and the order is saved.
// `progress` gets each stamped order's number less `start`. Only orders that exist are
// visited, so a wide range costs no more than the table. The number of orders stamped.
int stampOrders(const std::string& certNo, const std::string& page, int start, int end,
                const std::function<void(long long)>& progress = {});

// Prints a picture as a job of its own, titled kViewerPrintTitle, on one portrait letter sheet:
// as large as fits, keeping its shape, from the top-left corner. EPrintError when the job
// cannot start.
void printPictureJob(TReportPrinter& printer, const QImage& picture);

}  // namespace maillog
