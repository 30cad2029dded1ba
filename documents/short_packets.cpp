/*
 * Prints the short-lien packets for vehicles and boats. Each kind has a mailing packet that walks
 * the parties through forEachParty, and a customer packet made of single forms. Company flags
 * choose which optional pages go in, and np and sepNp calls sit between the pages.
 */
#include "data/company.h"
#include "data/order.h"
#include "documents/certifications.h"
#include "documents/letters.h"
#include "documents/notices.h"
#include "documents/other_dmv_forms.h"
#include "documents/packet_steps.h"
#include "documents/packets.h"

using namespace packet;

void prtShortVehMailingPacket(DocumentContext& c) {
    // The date is taken once, so every party's notice and the closing copy carry the same file
    // date.
    const std::string date = fileDate(c);
    forEachParty(c, [&](int i) {
        NotVShort(c, i, date);
        np(c);
        sepNp(c);
        // The back of the notice.
        if (dmvOffice(c, i))
            OSDMVLetter(c, true);
        else if (storedVehicle(c))
            PrintStoredNotice(c, i, runDate(c));
        else if (c.company.Billings)
            BillingInvoice(c, i);
        else {
            // With no back page to print, the notice's page is ended here and this party's turn
            // stops, so the np and sepNp below are skipped.
            np(c);
            return;
        }
        np(c);
        sepNp(c);
    });
    if (c.company.FDOJ) {
        DOJNotice(c);
        np(c, 2);
    }
    // After all parties, one more notice is printed with party 0. When FDOJ is set, the DOJ notice
    // comes before it.
    NotVShort(c, 0, date);
    np(c);
}

void prtShortVehCustomerPacket(DocumentContext& c) {
    const TCompany& co = c.company;
    customerPacketOpening(c);
    if (c.coverSheet) {
        CoverSheet(c);
        np(c, 2);
    }
    CertVShort(c);
    np(c);
    if (co.Extract) vehicleReport(c);
    np(c);
    if (co.NoApp) {
        AppForRegistration(c);
        np(c);
    }
    if (co.Transfer) {
        NoticeOfTransfer(c);
        np(c);
    }
    // Notice is a count: with Notice 2, two copies of the short notice print, each followed by
    // np(c, 2); with 0 or less, none print.
    for (int n = 0; n < co.Notice; ++n) {
        NotVShort(c, 0, fileDate(c));
        np(c, 2);
    }
    Warrenty(c, co.Warrenty);
    if (co.NoSOF) {
        np(c);
        StatementOfFacts(c);
    }
}

void prtShortBoatMailingPacket(DocumentContext& c) {
    const std::string date = fileDate(c);
    forEachParty(c, [&](int i) {
        NotBShort(c, i, date);
        // The notice's page is ended only when party 1 is named; sepNp follows either way.
        if (named(c, 1)) np(c);
        sepNp(c);
        // Sent whatever "Billing Notices:" says.
        storedOrBillingNotice(c, i, runDate(c));
        np(c);
        // sepNp runs only when nextNamed holds for this party.
        if (nextNamed(c, i)) sepNp(c);
    });
    if (c.company.NoSOF) StatementOfFacts(c);
}

// Unlike the vehicle packet, this one puts the notice before the certification and has no cover
// sheet, report, notice count or statement of facts.
void prtShortBoatCustomerPacket(DocumentContext& c) {
    const TCompany& co = c.company;
    customerPacketOpening(c);
    NotBShort(c, 0, fileDate(c));
    np(c, 2);
    CertBShort(c);
    np(c);
    if (co.NoApp) {
        AppForRegistration(c);
        np(c);
    }
    if (co.Transfer) {
        NoticeOfTransfer(c);
        np(c);
    }
    Warrenty(c, co.Warrenty);
}
