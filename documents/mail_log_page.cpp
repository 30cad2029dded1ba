/*
 * Prints a stored scanned mail-log page: the order's DMV2 and DMV3 locate its record, whose TIFF
 * is decoded, turned and printed at 300 dpi.
 */
#include "documents/mail_log_page.h"

#include "data/mail_log.h"
#include "data/order.h"
#include "documents/document_context.h"
#include "platform/print/report_printer.h"
#include "platform/scan/tiff_page.h"

QImage StoredMailLogPicture() { return tiffpage::decode(TMailLog::StoredImage()); }

void PrintMailLogPage(DocumentContext& c) {
    // Set before the lookup, so it stays set even when no page is found.
    c.state.FormContrast = true;
    if (!TMailLog::Locate(c.order.DMV2, c.order.DMV3)) return;
    c.frame.Printer().PrintBitmap300(0, 0, turnedForm(StoredMailLogPicture()));
}
