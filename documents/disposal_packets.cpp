/*
 * Builds the disposal packets: a mailing packet repeated for each party, and a customer packet
 * that starts with `customerPacketOpening`. `abandoned` orders take the tow-type "E" notice and
 * the "E" statements. Other orders take `NotU300` with the statement its date calls for. In each
 * path `OldDisposalStatement` on the mailed date decides between the older and the newer
 * statements, and a company's `Extract` option adds the vehicle report at the end of the customer
 * packet.
 */
#include "data/company.h"
#include "data/order.h"
#include "documents/disposal_notices.h"
#include "documents/document_context.h"
#include "documents/notices.h"
#include "documents/other_dmv_forms.h"
#include "documents/packet_steps.h"
#include "documents/packets.h"

using namespace packet;

void prtDisposalVehMailing(DocumentContext& c) {
    const std::string date = fileDate(c);
    if (abandoned(c)) {
        forEachParty(c, [&](int i) {
            NotU300e(c, i, date);
            np(c);
            // The declaration goes only with orders that take the older statements.
            if (OldDisposalStatement(dateMailed(c))) {
                DofOppe(c);
                np(c);
            }
            sepNp(c);
            // Sent whatever "Billing Notices:" says.
            storedOrBillingNotice(c, i, runDate(c));
            np(c);
            // With the company's `Cats` option set, the last named party gets one more `np`.
            if (c.company.Cats && !nextNamed(c, i)) np(c);
        });
        return;
    }
    forEachParty(c, [&](int i) {
        NotU300(c, i, date);
        np(c);
        if (storedVehicle(c))
            PrintStoredNotice(c, i, runDate(c));
        else if (c.company.Billings)
            BillingInvoice(c, i);
        // No `np` follows the last party.
        if (beforeLastParty(c, i)) np(c);
    });
}

void prtDisposalVehCustomer(DocumentContext& c) {
    customerPacketOpening(c);
    packet::disposalCustomerForms(c);
}

void packet::disposalCustomerForms(DocumentContext& c) {
    const std::string date = fileDate(c);
    if (abandoned(c)) {
        NotU300e(c, 0, date);
        np(c);
        if (OldDisposalStatement(dateMailed(c))) {
            DofOppe(c);
            np(c);
            SofFU300e(c);
        } else {
            SofFU500e(c);
        }
        np(c);
    } else {
        // The older statement ends its own page here.
        c.state.SkipFinalNewPage = false;
        NotU300(c, 0, date);
        np(c, 2);
        if (OldDisposalStatement(dateMailed(c)))
            SofFU300(c);
        else
            SofFU500(c);
    }
    np(c);
    if (c.company.Extract) vehicleReport(c);
}
