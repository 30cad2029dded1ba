/*
 * Maps the single-form dialog's choices to their printers and runs one choice as its own print
 * job. Each FormChoice pairs a caption and a job-title pattern with a printer that takes the
 * context and a FormTarget. The target's HOLD and tow type pick the lien class, boat and abandoned
 * variants. PrintSingleForm first sets up the run state (customer, parties, mail date, batch
 * number). printFormChoice then opens the job, calls the printer and ends the job, turning an
 * EOrderNotPrintable into an error message. The two packet choices dispatch through a table keyed
 * by lien class.
 */
#include "documents/single_forms.h"

#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/disposal_notices.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/letters.h"
#include "documents/lien_applications.h"
#include "documents/list_item.h"
#include "documents/mailing_marks.h"
#include "documents/notices.h"
#include "documents/other_dmv_forms.h"
#include "documents/packet_steps.h"
#include "documents/packets.h"
#include "documents/parties.h"
#include "documents/print_job_scope.h"
#include "documents/run_records.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

using namespace packet;

namespace {

void application(DocumentContext& c, const FormTarget& t) {
    // Only class L has an application; for any other class nothing prints and the job stays empty.
    if (t.lienClass() != 'L') return;
    const std::string date = fileDate(c);
    if (t.boat()) LongBApp(c, 0, date);
    // The order's date mailed chooses the form; one not mailed yet takes today's.
    else if (OnePageVehicleApp(paperDay(c)))
        LongVApp(c, 0, date);
    else
        LongVAppNew(c, 0, date);
}

void certification(DocumentContext& c, const FormTarget& t) {
    const bool b = t.boat();
    // Classes other than R, S and V reach default and print nothing. Class V has no boat form and
    // chooses by tow type instead.
    switch (t.lienClass()) {
        case 'R':
            b ? CertBLong(c) : CertVLong(c);
            break;
        case 'S':
            b ? CertBShort(c) : CertVShort(c);
            break;
        case 'V':
            t.abandoned() ? SofFU500e(c) : SofFU500(c);
            break;
        default:
            break;
    }
}

void pendingNotice(DocumentContext& c, const FormTarget& t) {
    const std::string date = fileDate(c);
    const bool b = t.boat();
    // Class R takes the long notice and V takes the U300 pair by tow type. Every other class,
    // blank included, takes the short notice.
    switch (t.lienClass()) {
        case 'R':
            b ? NotBLong(c, 0, date) : NotVLong(c, 0, date);
            break;
        case 'V':
            t.abandoned() ? NotU300e(c, 0, date) : NotU300(c, 0, date);
            break;
        default:
            b ? NotBShort(c, 0, date) : NotVShort(c, 0, date);
            break;
    }
    // An order whose State is not CA and whose Letter is unset also gets the OSDMVLetter page, on
    // a new page.
    if (!c.order.Letter && trimmedText(c.order.State) != "CA") {
        np(c);
        OSDMVLetter(c, false);
    }
}

void noticeAndBilling(DocumentContext& c, const FormTarget& t) {
    forEachParty(c, [&](int j) {
        // For each party this prints the stored notice when storedVehicle holds, otherwise
        // PrintNBI. Class S adds an np after every party, and beforeLastParty adds one between
        // parties.
        if (storedVehicle(c))
            PrintStoredNotice(c, j, fileDate(c));
        else
            PrintNBI(c, j, 0);
        if (t.lienClass() == 'S') np(c);
        if (beforeLastParty(c, j)) np(c);
    });
}

void storageNotice(DocumentContext& c, const FormTarget&) {
    // Party 0's stored notice and the OSDMVLetter come first, then one stored notice per party,
    // all with the same file date.
    const std::string date = fileDate(c);
    PrintStoredNotice(c, 0, date);
    np(c);
    OSDMVLetter(c, false);
    np(c);
    forEachParty(c, [&](int j) {
        PrintStoredNotice(c, j, date);
        np(c);
    });
}

// The packets of a class: vehicle customer, vehicle mailing, boat customer, boat mailing.
struct ClassPackets {
    // Matched against FormTarget::lienClass(); a class with no row here prints no packet.
    char lienClass;
    // Indexed by (boat ? 2 : 0) + (mailing ? 1 : 0); a null entry means that kind has no packet.
    void (*packets[4])(DocumentContext&);
};

const ClassPackets kClassPackets[] = {
    {'L',
     {prtLongVehAppsCustomer, prtLongVehAppsMailing, prtLongBoatAppsCustomer,
      prtLongBoatAppsMailing}},
    {'R',
     {prtLongVehFinalCustomer, prtLongVehFinalMailing, prtLongBoatFinalCustomer,
      prtLongBoatFinalMailing}},
    {'V', {prtDisposalVehCustomer, prtDisposalVehMailing, nullptr, nullptr}},
    {'S',
     {prtShortVehCustomerPacket, prtShortVehMailingPacket, prtShortBoatCustomerPacket,
      prtShortBoatMailingPacket}},
};

void classPacket(DocumentContext& c, const FormTarget& t, bool mailing) {
    for (const ClassPackets& row : kClassPackets)
        if (row.lienClass == t.lienClass()) {
            // For example, HOLD "VB" gives index 2 or 3, and both are null for class V, so nothing
            // prints and the job stays empty.
            if (auto packet = row.packets[(t.boat() ? 2 : 0) + (mailing ? 1 : 0)]) packet(c);
            return;
        }
}

// A printer that needs nothing of the target (its result, where it has one, unused).
template <auto Print>
void plain(DocumentContext& c, const FormTarget&) {
    Print(c);
}

}  // namespace

char FormTarget::lienClass() const {
    // The first character after trimmedText, e.g. 'S' for "SB"; a HOLD with nothing left gives '
    // ', which matches no class.
    const std::string h = trimmedText(hold);
    return h.empty() ? ' ' : h[0];
}

bool FormTarget::boat() const {
    const std::string h = trimmedText(hold);
    // "SB" is a boat, while "S" and "SV" are not; a one-letter class never is.
    return h.size() > 1 && h[1] == 'B';
}

bool FormTarget::abandoned() const { return trimmedText(towType) == "E"; }

const std::vector<FormChoice>& singleForms() {
    // Built once on the first call and returned by reference, so an item index maps to these rows
    // in this order. Only the Reg 262 bill of sale is marked simplex.
    static const std::vector<FormChoice> table = {
        {"Application for Lien Sale", "Long %s App - %d", application},
        {"Certification of Lien", "Cerification %s - %d", certification},
        {"Bill of Sale (Reg 262)", "Single New Bill of Sale - %d", plain<NewBS>, true},
        {"Bill of Sale (Reg 135)", "Bill of Sale - %d", plain<BillOfSale>},
        {"Pending Lien Notice", "Notice %s for - %d", pendingNotice},
        {"Warrenty", "Warrenty - %d",
         [](DocumentContext& c, const FormTarget&) { Warrenty(c, 1); }},
        {"Lien Cover Sheet", "Cover Sheet - %d", plain<CoverSheet>},
        {"Notice and Billing", "Notice and Billing or Storage Letter - %d", noticeAndBilling},
        {"Report of Stored Vehicle", "DOJ Notice - %d", plain<DOJNotice>},
        {"Ad Request", "Newspaper Ad - %d", plain<AdRequest>},
        {"Application for Registration", "App for Registration - %d", plain<AppForRegistration>},
        {"Statement of Facts (New 2 Page)", "Statement of Facts - %d", plain<StatementOfFacts>},
        {"Statement of Facts (Old Half Sheet)", "Old Short SOF: - %d", plain<OldStatementOfFacts>},
        {"Trouble Ticket", "Trouble Ticket - %d", plain<TroubleTicket>},
        {"Notice of Stored Vehicle", "Storage Notice - %d", storageNotice},
        {"Application to Continue Lien Sale", "Long Boat App - %d", plain<PrintAppToConintue>},
        {"Credit Protection Agreement", "CPA %d", plain<PrintCPA>},
        {"Solidors and Sailors Letter", "Solider and Sailors Letter - %d",
         plain<PrintSoliderLetter>},
        {"Release of Liability (Reg 138)", "Notice of Transfer - %d", plain<NoticeOfTransfer>},
        {"Full Packet", "Customer Packet - %s - %d",
         [](DocumentContext& c, const FormTarget& t) { classPacket(c, t, false); }},
        {"Mailing Packet", "Mailing Packet - %s - %d",
         [](DocumentContext& c, const FormTarget& t) { classPacket(c, t, true); }},
    };
    return table;
}

std::string formJobTitle(const FormChoice& choice, const TOrder& order) {
    std::string title;
    // Only "%s" and "%d" are replaced, and any other '%' is copied as it is. For example, "Notice
    // %s for - %d" with HOLD "SV" and order 1234 gives "Notice SV for - 1234". HOLD is inserted
    // untrimmed.
    for (const char* p = choice.title; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            title += order.Hold;
            // Step past the conversion letter too, so it is not copied after the substitution.
            ++p;
        } else if (p[0] == '%' && p[1] == 'd') {
            title += std::to_string(order.Order);
            ++p;
        } else {
            title += *p;
        }
    }
    return title;
}

bool printFormChoice(DocumentContext& c, const FormChoice& choice, const FormTarget& target) {
    c.frame.StartPrintJob(formJobTitle(choice, c.order), "Portrait",
                          choice.simplex ? "Simplex" : "Duplex");
    PrintJobScope job(c.frame);
    bool whole = true;
    try {
        choice.print(c, target);
    } catch (const EOrderNotPrintable& e) {
        ui::error(ui::fromAnsi(e.what()));
        whole = false;
    }
    // Reached on the normal path and after a caught EOrderNotPrintable, so the pages printed
    // before the failure stay in the job.
    job.end();
    return whole;
}

int collectOrderParties(DocumentContext& c) {
    const TOrder& o = c.order;
    // Right(o.Hold, 1) passes only the last character of HOLD, e.g. 'B' for "SB".
    const int count = CollectNames(c, o.Order, Right(o.Hold, 1), o.TowType, o.State, o.Letter);
    // Read straight after CollectNames; the user is warned only when the count is positive.
    if (c.state.PartiesLeftOut > 0)
        ui::warning(ui::fromAnsi(partiesLeftOutMessage(o.Order, c.state.PartiesLeftOut)));
    return count;
}

bool PrintSingleForm(DocumentContext& c, int item, const FormTarget& screen,
                     const std::string& certNumber) {
    const FormChoice& choice = listItem(singleForms(), item);
    TOrder& o = c.order;
    TPrintState& s = c.state;
    // Reset so a value left by an earlier run does not carry into this job.
    s.SkipFinalNewPage = false;
    loadOrderCustomer(c);
    // The count goes into both the in-memory RLI and the run's RunPartyCount.
    o.Rli = collectOrderParties(c);
    s.RunPartyCount = o.Rli;
    s.RunMailDate = o.Lien;
    s.BatchCertNumber = certNumber;
    return printFormChoice(c, choice, screen);
}
