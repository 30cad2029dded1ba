/*
 * Turns the new-order dialog's lien type, search type and authority choices into the order's lien
 * class, fee, authority code and self-storage flag.
 */
#include "app/orders/new_order_codes.h"

namespace neworder {

namespace {

struct LienRow {
    char letter;
    int64_t feeCents;
};
constexpr LienRow kLienTypes[] = {{'S', 7000}, {'L', 5000}, {'V', 7000}, {'T', 0}, {'N', 0}};
constexpr char kSearchLetters[] = {'L', 'V', 'B'};
constexpr int64_t kBoatFeeCents = 10000;

template <class T, size_t N>
const T& pick(const T (&rows)[N], int index) {
    // An index outside the table picks row 0; e.g. lien type -1 reads as 'S'.
    return rows[index >= 0 && static_cast<size_t>(index) < N ? index : 0];
}

}  // namespace

Codes codesOf(const Choice& choice) {
    Codes codes;
    const LienRow& lien = pick(kLienTypes, choice.lienType);
    codes.lienClass = std::string{lien.letter, pick(kSearchLetters, choice.searchType)};
    const bool boat = choice.searchType == kBoat;
    // A boat search costs 10000 whatever the lien type. Otherwise the lien row's fee applies (Long
    // gives 5000). Either value is scaled by 100 into units.
    codes.fee = Currency::fromUnits((boat ? kBoatFeeCents : lien.feeCents) * 100);

    // A Long lien with a picked agency takes that agency's code, even an empty one, and skips the
    // authority choice.
    if (choice.lienType == kLong && choice.agency) {
        codes.authority = *choice.agency;
        return codes;
    }
    switch (choice.authority) {
        case kPrivatePartyImpound:
            codes.authority = "PPI";
            break;
        case kRepairLien:
            codes.authority = "MCH";
            break;
        case kSelfStorage:
            codes.authority = "PPI";
            codes.selfStorage = true;
            break;
        default:
            // Public Agency Tow, like any unlisted value, gives "NA" on a Long lien and "PD"
            // otherwise.
            codes.authority = choice.lienType == kLong ? "NA" : "PD";
            break;
    }
    return codes;
}

}  // namespace neworder
