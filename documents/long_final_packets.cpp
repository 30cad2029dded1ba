/*
 * Prints the final lien-sale packets. The mailing packets give each party the long notice through
 * forEachParty, then print it once more with party 0, which leaves out the addressee page. The
 * customer packets open with customerPacketOpening, then print that notice, its certification and,
 * for a vehicle, the papers the company's flags switch on. They end with the warranty. The vehicle
 * mailing adds a DOJ notice after each party's notice when c.company.FDOJ is set.
 */
#include "data/company.h"
#include "data/order.h"
#include "documents/certifications.h"
#include "documents/document_context.h"
#include "documents/letters.h"
#include "documents/notices.h"
#include "documents/other_dmv_forms.h"
#include "documents/packet_steps.h"
#include "documents/packets.h"

using namespace packet;

void prtLongVehFinalMailing(DocumentContext& c) {
    const std::string date = fileDate(c);
    forEachParty(c, [&](int i) {
        NotVLong(c, i, date);
        np(c);
        if (c.company.FDOJ) {
            DOJNotice(c);
            np(c, 2);
        }
    });
    NotVLong(c, 0, date);
    np(c);
}

void prtLongVehFinalCustomer(DocumentContext& c) {
    const TCompany& co = c.company;
    customerPacketOpening(c);
    // The cover sheet is the only step chosen by the context rather than the company record.
    if (c.coverSheet) {
        CoverSheet(c);
        np(c, 2);
    }
    NotVLong(c, 0, fileDate(c));
    np(c, 2);
    CertVLong(c);
    np(c);
    if (co.Extract) {
        vehicleReport(c);
        np(c);
    }
    if (co.IncludeLongApp) {
        AppForRegistration(c);
        np(c);
    }
    if (co.Transfer) {
        NoticeOfTransfer(c);
        np(c);
    }
    // No np call follows the warranty, unlike every step above.
    Warrenty(c, co.Warrenty);
}

void prtLongBoatFinalMailing(DocumentContext& c) {
    const std::string date = fileDate(c);
    forEachParty(c, [&](int i) {
        // The notice ends its own pages here.
        c.state.SkipFinalNewPage = false;
        NotBLong(c, i, date);
        np(c);
    });
    NotBLong(c, 0, date);
    np(c);
}

void prtLongBoatFinalCustomer(DocumentContext& c) {
    customerPacketOpening(c);
    NotBLong(c, 0, fileDate(c));
    np(c, 2);
    CertBLong(c);
    np(c);
    Warrenty(c, c.company.Warrenty);
}
