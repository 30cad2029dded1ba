/*
 * Gives a mailing's certified number and day: the batch's when one is set, otherwise the current
 * order's DMV2 and Lien.
 */
#include "documents/mailing_marks.h"

#include "data/order.h"
#include "documents/document_context.h"

std::string mailedCertNumber(const DocumentContext& c) {
    return c.batch ? c.batch->certNumber : c.order.DMV2;
}

TDateTime mailedDay(const DocumentContext& c) { return c.batch ? c.batch->mailDate : c.order.Lien; }

TDateTime paperDay(const DocumentContext& c) {
    const TDateTime day = mailedDay(c);
    // A day below 1, such as zero, gives the current time.
    return day >= 1 ? day : dates::Now();
}
