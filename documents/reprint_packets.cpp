/*
 * Prints an order's reprinted customer or mailing packet. The two entry points switch on the
 * target's lien class ('L', 'R', 'V' or 'S') and boat flag, and each hands the order to one
 * page-sequence function that prints its documents in a fixed order. Mailings go party by party
 * through forEachParty, while the customer side prints as party 0, the file copy. Company flags
 * such as Extract, IncludeLongApp, Transfer, FDOJ, NoSOF and Billings add optional pages.
 */
#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/disposal_notices.h"
#include "documents/document_context.h"
#include "documents/letters.h"
#include "documents/lien_applications.h"
#include "documents/mailing_marks.h"
#include "documents/notices.h"
#include "documents/other_dmv_forms.h"
#include "documents/packet_steps.h"
#include "documents/reprints.h"

using namespace packet;

namespace {

// The lien date picks the application: the one-page form is followed by each party's stored
// notice, the newer form by each party's NBI page.
void longVehicleAppCustomer(DocumentContext& c) {
    const std::string date = fileDate(c);
    if (OnePageVehicleApp(c.order.Lien)) {
        LongVApp(c, 0, InVal(mailedDay(c)));
        np(c);
        forEachParty(c, [&](int j) {
            PrintStoredNotice(c, j, date);
            np(c, 2);
        });
    } else {
        LongVAppNew(c, 0, date);
        np(c, 2);
        forEachParty(c, [&](int j) {
            PrintNBI(c, j, 0);
            np(c, 2);
        });
    }
}

void longFinalCustomer(DocumentContext& c, bool boatOrder) {
    const TCompany& co = c.company;
    const std::string date = fileDate(c);
    if (boatOrder) {
        NotBLong(c, 0, date);
        np(c, 2);
        CertBLong(c);
        np(c);
        documentPages(c, co.Extract, vehicleReport);
        np(c);
    } else {
        NotVLong(c, 0, date);
        np(c, 2);
        CertVLong(c);
        np(c);
        if (co.Extract) vehicleReport(c);
        np(c);
        documentPages(c, co.IncludeLongApp, AppForRegistration);
        documentPages(c, co.Transfer, NoticeOfTransfer);
        np(c);
    }
    // Always passed 1 here, whatever the company's Warrenty setting; only the short vehicle packet
    // passes that setting.
    Warrenty(c, 1);
}

void shortCustomer(DocumentContext& c, bool boatOrder) {
    const TCompany& co = c.company;
    const std::string date = fileDate(c);
    if (boatOrder) {
        NotBShort(c, 0, date);
        np(c, 2);
        CertBShort(c);
        np(c);
        if (co.Extract) vehicleReport(c);
        np(c);
        // Only the last party's stored notice prints, and none when the order has no parties: with
        // RunPartyCount 3, only party 3's notice prints.
        const int last = c.state.RunPartyCount;
        if (storedVehicle(c) && last > 0) PrintStoredNotice(c, last, runDate(c));
        np(c);
        Warrenty(c, 1);
        return;
    }
    // The vehicle packet puts the certificate and optional pages before the notice, the reverse of
    // the boat order above.
    CertVShort(c);
    np(c);
    if (co.Extract) vehicleReport(c);
    np(c);
    documentPages(c, co.IncludeLongApp, AppForRegistration);
    documentPages(c, co.Transfer, NoticeOfTransfer);
    NotVShort(c, 0, date);
    np(c, 2);
    Warrenty(c, co.Warrenty);
    // The statement of facts joins only when NoSOF is set, on a page of its own.
    if (co.NoSOF) {
        np(c);
        StatementOfFacts(c);
    }
}

// The back of a party's notice: the stored-vehicle notice dated with the run's mail date, else
// the billing notice when the company sends them, each followed by a new page; else a new page.
void backOfNotice(DocumentContext& c, int j) {
    if (storedVehicle(c))
        PrintStoredNotice(c, j, runDate(c));
    else if (c.company.Billings)
        BillingInvoice(c, j);
    np(c);
}

void longAppMailing(DocumentContext& c, bool boatOrder) {
    const std::string date = fileDate(c);
    if (boatOrder) {
        // Without "Send Legal Certified" the job stays empty.
        if (!c.order.CustUseNotice) return;
        forEachParty(c, [&](int j) {
            LongBApp(c, j, date);
            np(c);
            if (storedVehicle(c) && c.state.RunPartyCount > 0) PrintStoredNotice(c, j, date);
            np(c);
        });
        LongBApp(c, 0, date);
        np(c, 2);
        return;
    }
    const bool onePage = OnePageVehicleApp(c.order.Lien);
    // Here the file copy of the application prints before the parties, whereas the boat branch
    // prints it after them.
    onePage ? LongVApp(c, 0, date) : LongVAppNew(c, 0, date);
    np(c, 2);
    forEachParty(c, [&](int j) {
        // Entries that dmvOffice picks get the out-of-state DMV letter in place of a back page;
        // the gap after it is np(c, 2) for the one-page application and np(c) otherwise.
        if (dmvOffice(c, j)) {
            np(c);
            OSDMVLetter(c, true);
            np(c, onePage ? 2 : 1);
        } else {
            backOfNotice(c, j);
        }
    });
}

void longFinalMailing(DocumentContext& c, bool boatOrder) {
    const std::string date = fileDate(c);
    if (boatOrder) {
        forEachParty(c, [&](int j) {
            NotBLong(c, j, date);
            np(c);
        });
        NotBLong(c, 0, date);
        np(c);
        return;
    }
    forEachParty(c, [&](int j) {
        NotVLong(c, j, date);
        np(c, 2);
        // When FDOJ is set, each party's notice is followed by the DOJ notice.
        documentPages(c, c.company.FDOJ, DOJNotice, 2);
    });
    NotVLong(c, 0, date);
    np(c, 2);
}

void disposalMailing(DocumentContext& c, bool abandonedTow) {
    const std::string date = fileDate(c);
    forEachParty(c, [&](int j) {
        if (abandonedTow) {
            NotU300e(c, j, date);
            np(c);
            if (OldDisposalStatement(dateMailed(c))) {
                DofOppe(c);
                np(c);
            }
            if (storedVehicle(c)) PrintStoredNotice(c, j, runDate(c));
            np(c);
            // This return ends only the current party's pages; forEachParty goes on with the next
            // party.
            return;
        }
        NotU300(c, j, date);
        np(c);
        if (storedVehicle(c))
            PrintStoredNotice(c, j, runDate(c));
        else if (c.company.Billings)
            BillingInvoice(c, j);
        // Unlike the abandoned branch, np follows only when beforeLastParty holds for this party.
        if (beforeLastParty(c, j)) np(c);
    });
}

void shortMailing(DocumentContext& c, bool boatOrder) {
    const std::string date = fileDate(c);
    if (boatOrder) {
        forEachParty(c, [&](int j) {
            NotBShort(c, j, date);
            np(c);
            if (storedVehicle(c)) PrintStoredNotice(c, j, runDate(c));
            np(c);
        });
        // The boat mailing ends without a file copy, adding the statement of facts when NoSOF is
        // set.
        if (c.company.NoSOF) StatementOfFacts(c);
        return;
    }
    forEachParty(c, [&](int j) {
        NotVShort(c, j, date);
        np(c);
        if (dmvOffice(c, j)) {
            np(c);
            OSDMVLetter(c, true);
            np(c, 2);
        } else {
            backOfNotice(c, j);
        }
    });
    // Printed once after all parties, whereas the long final mailing prints it for each party.
    documentPages(c, c.company.FDOJ, DOJNotice, 2);
    NotVShort(c, 0, date);
    np(c);
}

}  // namespace

void reprintCustomerPacket(DocumentContext& c, const FormTarget& t) {
    // The opening prints for every class, so a boat disposal or an unknown class yields the
    // opening alone.
    customerPacketOpening(c);
    const bool b = t.boat();
    switch (t.lienClass()) {
        case 'L':
            b ? LongBApp(c, 0, fileDate(c)) : longVehicleAppCustomer(c);
            break;
        case 'R':
            longFinalCustomer(c, b);
            break;
        case 'V':
            if (!b) disposalCustomerForms(c);
            break;
        case 'S':
            shortCustomer(c, b);
            break;
        default:
            break;
    }
}

void reprintMailingPacket(DocumentContext& c, const FormTarget& t) {
    // No opening here; a boat disposal and any unknown class print nothing.
    const bool b = t.boat();
    switch (t.lienClass()) {
        case 'L':
            longAppMailing(c, b);
            break;
        case 'R':
            longFinalMailing(c, b);
            break;
        case 'V':
            if (!b) disposalMailing(c, t.abandoned());
            break;
        case 'S':
            shortMailing(c, b);
            break;
        default:
            break;
    }
}
