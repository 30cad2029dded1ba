/*
 * Turns the first letter of a lien class (HOLD) into a list's value word through one lookup table
 * per list, and sums an order's amount due at its sale. Both lookups go through valueWord, which
 * finds the table row for that letter and then takes its boat or its other word.
 */
#include "reports/amount_due.h"

#include "data/order.h"
#include "documents/document_context.h"
#include "documents/document_text.h"

namespace {

// The words of one first letter of HOLD: for a boat and for anything else.
struct ValueWords {
    char klass;
    const char* boat;
    const char* other;
};

constexpr ValueWords kForSale[] = {
    {'S', "<1500", "<4000"},
    {'L', ">1500-App", ">4000-App"},
    {'R', ">1500", ">4000"},
    {'V', "", "<500"},
};

constexpr ValueWords kPosting[] = {
    {'S', "B-Short", "V-Short"}, {'R', "B-Long", "V-Long"}, {'L', "B-App", "V-App"},
    {'V', "", "Disposal"},       {'C', "", "Cancelled"},    {'H', "", "On Hold"},
    {'T', "", "B-Trailer"},      {'N', "", "Notice"},
};

template <std::size_t N>
std::string valueWord(const ValueWords (&table)[N], const std::string& hold) {
    if (hold.empty()) return "";
    // When characters(hold, 2, 2) is "B" the boat word is taken. For class R on the Posting Sheets
    // that gives "B-Long"; otherwise it gives "V-Long".
    const bool boat = characters(hold, 2, 2) == "B";
    for (const ValueWords& w : table)
        if (w.klass == hold.front()) return boat ? w.boat : w.other;
    return "";
}

}  // namespace

Currency amountDueAtSale(const DocumentContext& c) {
    return storageToSale(c) + c.order.Towing + c.order.Labor + c.order.Other3;
}

std::string forSaleValue(const std::string& hold) { return valueWord(kForSale, hold); }

std::string postingValue(const std::string& hold) { return valueWord(kPosting, hold); }
