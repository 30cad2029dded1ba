/*
 * Prices a Batch Liens detail line. CountParties tallies the party list of the print state, and
 * LetterCount turns those tallies and the company options into a letter count. PriceLine then sets
 * the code and fee columns, adding per-letter, per-receipt and extra-DMV charges from the run's
 * rates only for variable-billing customers. ClassLienFee picks a class's fee from the customer's
 * schedule.
 */
#include "billing/line_pricing.h"

#include "billing/run_prices.h"
#include "data/customer.h"
#include "documents/print_state.h"

PartyCounts CountParties(const TPrintState& state) {
    PartyCounts n;
    // Party slots are read from 1 to kMaxParties inclusive; slot 0 is never read.
    for (int i = 1; i <= kMaxParties; ++i) {
        const Lines& p = state.PartyLines[i];
        if (p.PartyType.find_first_not_of(' ') == std::string::npos) continue;
        if (p.PartyType == "R" || p.PartyType == "I") ++n.registeredOrInterested;
        if (p.PartyType == "L") {
            ++n.legal;
            // A legal owner counts as a receipt only when its certified-mail number has a
            // non-space character.
            if (p.CertNo.find_first_not_of(' ') != std::string::npos) ++n.receipts;
        }
    }
    return n;
}

bool VariableBilling(Currency customerOther) { return customerOther == Currency::fromInt(1); }

int LetterCount(const LineTerms& t) {
    int letters = t.parties.registeredOrInterested;
    // For example, 2 registered or interested parties, 1 legal owner without receipts, First IP
    // Free and Bill DMV on class S give 2 + 1 - 1 + 1 = 3 letters.
    if (t.parties.receipts == 0) letters += t.parties.legal;
    if (t.firstIPFree && letters > 0) --letters;
    if (t.billDMV && t.hold.substr(0, 1) != "V") ++letters;
    return letters;
}

void PriceLine(const LineTerms& t, const RunPrices& prices, TDetailLine& line) {
    const char kind = t.hold.empty() ? ' ' : t.hold[0];
    line.Lien_Fee = t.lienFee;
    line.Cancel = Currency();
    switch (kind) {
        case 'S':
            line.Code = "1";
            break;
        case 'L':
            line.Code = "3";
            break;
        case 'V':
            line.Code = "2";
            break;
        default:
            // Any other hold, including C holds other than "CB", gets an empty code and keeps its
            // lien fee.
            if (t.hold == "CB") {
                line.Code = "9";
                line.Lien_Fee = Currency();
                // LineCharge prefers CANCEL when it is not 0, so a cancelled order bills the
                // cancel rate instead of a lien fee.
                line.Cancel = prices.rates.Cancel;
            } else {
                line.Code = "";
            }
    }
    line.Postage = line.Cert_Fee = line.Add_Ksr = Currency();
    // The fees are cleared first, so a line priced again loses its old charges; without variable
    // billing they stay 0.
    if (!t.variableBilling) return;
    line.Postage = prices.rates.Postage * LetterCount(t);
    line.Cert_Fee = prices.rates.Cert_Fee * t.parties.receipts;
    // The first DMV record is included in the fee, so 3 records bill 2 × ADD_KSR.
    if (t.dmvRecords > 1) line.Add_Ksr = prices.rates.Add_Ksr * (t.dmvRecords - 1);
}

Currency ClassLienFee(const std::string& hold, const TCustomer& customer) {
    switch (hold.empty() ? ' ' : hold[0]) {
        case 'S':
        case 'N':
            return customer.Short;
        case 'V':
            return customer.Disposal;
        case 'L':
        case 'R':
            return LongAppPhase(customer.Long);
        default:
            return Currency();
    }
}
