/*
 * Builds the message texts for orders that fail in a run, and provides the steps the packets
 * share: page breaks, tests on PartyLines entries 1 to kMaxParties, dates as text, and the opening
 * steps of a customer packet. dateMailed is the one step that throws EOrderNotPrintable, so a
 * packet that calls it stops at that point.
 */
#include "documents/packet_steps.h"

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_text.h"
#include "documents/mail_log_page.h"
#include "documents/notices.h"
#include "documents/other_dmv_forms.h"
#include "documents/packets.h"
#include "documents/vehicle_report.h"
#include "platform/print/report_printer.h"

std::string orderErrorMessage(int orderNo) {
    return "Error with Order#: " + std::to_string(orderNo) + ".";
}

namespace {

std::string notMarked(const std::string& cameOut, const std::string& reason,
                      const std::string& last) {
    // A period is added only when the reason is non-empty and lacks one, so "disk full" becomes
    // "disk full.". The parts are joined with \r\n.
    const std::string stop = reason.empty() || reason.back() == '.' ? "" : ".";
    return cameOut + " came out, but it is not marked printed.\r\n" + reason + stop +
           "\r\nThe run stopped there: nothing after " + last + " was printed.";
}

}  // namespace

std::string notMarkedMessage(int orderNo, const std::string& reason) {
    const std::string order = "order " + std::to_string(orderNo);
    return notMarked("The pages of " + order, reason, order);
}

std::string linesNotMarkedMessage(int orderNo, int drawn, bool whole, const std::string& reason) {
    const std::string order = "order " + std::to_string(orderNo);
    if (whole) return notMarked("Every mail-log line of " + order, reason, order);
    // When no line came out, the message says nothing from the order on was printed, rather than
    // nothing after it.
    if (drawn <= 0) {
        const std::string stop = reason.empty() || reason.back() == '.' ? "" : ".";
        return "No mail-log line of " + order + " came out.\r\n" + reason + stop +
               "\r\nThe run stopped there: nothing from " + order + " on was printed.";
    }
    // With drawn 3 the text reads "Only the first 3 mail-log lines of order N", and it ends with
    // "those lines"; with drawn 1 it uses "that line".
    const std::string first =
        drawn == 1 ? "Only the first mail-log line of "
                   : "Only the first " + std::to_string(drawn) + " mail-log lines of ";
    return notMarked(first + order, reason, drawn == 1 ? "that line" : "those lines");
}

namespace packet {

void np(DocumentContext& c, int count) {
    // A count of 0 or less adds no page.
    for (int n = 0; n < count; ++n) c.frame.Printer().NewPage();
}

void sepNp(DocumentContext& c) {
    if (c.company.Cats) np(c);
}

void documentPages(DocumentContext& c, bool on, void (*document)(DocumentContext&), int pages) {
    if (!on) return;
    document(c);
    np(c, pages);
}

bool named(const DocumentContext& c, int i) {
    // The range is checked before indexing, so an i outside 1 to kMaxParties returns false without
    // reading PartyLines. An entry with a blank Line1 also counts as unnamed.
    return i >= 1 && i <= kMaxParties && !IsBlank(c.state.PartyLines[i].Line1);
}

// i < kMaxParties keeps i + 1 inside the list.
bool nextNamed(const DocumentContext& c, int i) { return i < kMaxParties && named(c, i + 1); }

// Matches the CertNo "DMV" that CollectNames gives the office entry it appends.
bool dmvOffice(const DocumentContext& c, int i) { return c.state.PartyLines[i].CertNo == "DMV"; }

std::string fileDate(const DocumentContext& c) { return InVal(c.order.Lien); }

std::string runDate(const DocumentContext& c) { return InVal(c.state.RunMailDate); }

bool storedVehicle(const DocumentContext& c) { return c.order.Other2 > Currency(); }

bool abandoned(const DocumentContext& c) { return trimmedText(c.order.TowType) == "E"; }

TDateTime dateMailed(const DocumentContext& c) {
    // A Lien below 1.0 counts as no date mailed, and the packet stops here.
    if (c.order.Lien < 1.0) throw EOrderNotPrintable(orderErrorMessage(c.order.Order));
    return c.order.Lien;
}

void storedOrBillingNotice(DocumentContext& c, int i, const std::string& date) {
    if (storedVehicle(c))
        PrintStoredNotice(c, i, date);
    else
        BillingInvoice(c, i);
}

void customerPacketOpening(DocumentContext& c) {
    // Each step, when it prints, is followed by two new pages.
    documentPages(c, c.company.Trouble && !IsBlank(c.order.Facts), TroubleTicket, 2);
    documentPages(c, !IsBlank(c.order.DMV3), PrintMailLogPage, 2);
}

void vehicleReport(DocumentContext& c) { PrintKSR(c, c.order.ReqNo); }

}  // namespace packet
