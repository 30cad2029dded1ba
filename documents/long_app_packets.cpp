/*
 * Prints the lien-sale application packets for a vehicle or a vessel, one for mailing to the
 * parties and one for the customer. The vehicle packets choose the one-page or two-page form by
 * the order's lien date through OnePageVehicleApp. The vehicle mailing prints the application once
 * with party 0, then, for each party, a DMV letter or a stored or billing notice. The boat mailing
 * prints each party's application and notice, then a last application with party 0.
 */
#include "data/company.h"
#include "data/order.h"
#include "documents/document_context.h"
#include "documents/letters.h"
#include "documents/lien_applications.h"
#include "documents/notices.h"
#include "documents/other_dmv_forms.h"
#include "documents/packet_steps.h"
#include "documents/packets.h"

using namespace packet;

void prtLongVehAppsMailing(DocumentContext& c) {
    const std::string date = fileDate(c);
    // Chosen once, this also sets how many np calls follow each party's pages below.
    const bool onePage = OnePageVehicleApp(c.order.Lien);
    if (onePage) {
        LongVApp(c, 0, date);
        np(c, 2);
    } else {
        // LongVAppNew leaves its second page open; it is closed here only when named(c, 1) holds.
        LongVAppNew(c, 0, date);
        if (named(c, 1)) np(c);
    }
    forEachParty(c, [&](int i) {
        if (dmvOffice(c, i)) {
            OSDMVLetter(c, true);
            np(c);
            // The one-page form always takes one more np call after the letter; the two-page form
            // takes it only when a later party is named.
            if (onePage || nextNamed(c, i)) np(c);
        } else if (c.company.Billings) {
            storedOrBillingNotice(c, i, runDate(c));
            // Each notice on a sheet of its own, whichever form the order takes.
            np(c);
            if (nextNamed(c, i)) np(c);
        } else if (onePage) {
            np(c);
        }
    });
}

void prtLongVehAppsCustomer(DocumentContext& c) {
    customerPacketOpening(c);
    if (OnePageVehicleApp(c.order.Lien))
        LongVApp(c, 0, fileDate(c));
    else
        LongVAppNew(c, 0, fileDate(c));
}

void prtLongBoatAppsMailing(DocumentContext& c) {
    const std::string date = fileDate(c);
    // The parties get the application only when the customer sends legal notices certified.
    if (c.order.CustUseNotice)
        forEachParty(c, [&](int i) {
            LongBApp(c, i, date);
            np(c);
            sepNp(c);
            // Without a stored vehicle that has parties in this run, the party gets the billing
            // invoice.
            if (storedVehicle(c) && c.state.RunPartyCount > 0)
                PrintStoredNotice(c, i, date);
            else
                BillingInvoice(c, i);
            np(c);
            sepNp(c);
        });
    LongBApp(c, 0, date);
    np(c);
}

void prtLongBoatAppsCustomer(DocumentContext& c) {
    customerPacketOpening(c);
    LongBApp(c, 0, fileDate(c));
}
