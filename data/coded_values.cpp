/*
 * Reads the parts of coded hold values and supplies the fixed texts, block strings and date
 * filters for coded columns.
 */
#include "data/coded_values.h"

namespace datadict {

char lienClassOf(const std::string& hold) { return hold.empty() ? ' ' : hold[0]; }

// The second character of the hold, or a blank when there is none: "AB" gives 'B' and "A" gives '
// '.
char searchKindOf(const std::string& hold) { return hold.size() < 2 ? ' ' : hold[1]; }

const std::vector<TowTypeText>& towTypeTexts() {
    static const std::vector<TowTypeText> texts = {
        {'A', "Illegally Parked"},  {'B', "Customer Parking"}, {'C', "Fire Hazard"},
        {'D', "Wrong Stall"},       {'E', "Abandoned"},        {'F', "Obstruction"},
        {'G', "Fire Lane"},         {'H', "Hanicapped"},       {'I', "Driver/Owner Authorized"},
        {'J', "Public Authorized"},
    };
    return texts;
}

const std::vector<std::string>& billingTermsTexts() {
    static const std::vector<std::string> texts = {"Bill Monthly", "Bill Weekly", "CC Daily",
                                                   "CC Weekly", "CC Monthly"};
    return texts;
}

std::string blockStrOf(int termsDigit) {
    // One digit then nine zeros: terms 2 gives "2000000000"; only 0 to 9 yield a single digit.
    return std::string(1, static_cast<char>('0' + termsDigit)) + "000000000";
}

std::string unsetDateFilter(const std::string& column) {
    // Matches a blank date and any date whose year is 1899.
    return "(EMPTY(" + column + ") OR LEFT(DTOS(" + column + "),4) = '1899')";
}

}  // namespace datadict
