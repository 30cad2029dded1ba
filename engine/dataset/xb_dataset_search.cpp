/*
 * Sets a key range on the handler's active tag. Both bounds are cut to 255 characters, translated
 * in place and passed to SetRange. The public entry points first check for an open dataset in
 * browse mode, then move to the first record in range.
 */
#include "xb_dataset.h"
#include "xb_dbfobject.h"

void TXbDataSet::ApplyKeyRange(const std::string& low, const std::string& high) {
    CheckActive();
    CheckBrowseMode();
    // First is called only when setKeyRange reports success; the variant with options always calls
    // it.
    if (setKeyRange(low, high, true, true, false)) First();
}

void TXbDataSet::ApplyKeyRangeWithOptions(const std::string& low, const std::string& high,
                                          bool lowInclusive, bool highCheck, bool highPartial) {
    CheckActive();
    CheckBrowseMode();
    setKeyRange(low, high, lowInclusive, highCheck, highPartial);
    First();
}

// Keys are stored in the file's character set, so the bounds are turned into it first.
bool TXbDataSet::setKeyRange(const std::string& low, const std::string& high, bool lowInclusive,
                             bool highCheck, bool highPartial) {
    // Bounds longer than 255 characters keep only their first 255; a 300-character bound loses its
    // last 45.
    std::string lo = low.substr(0, 255);
    std::string hi = high.substr(0, 255);
    Translate(lo.c_str(), lo.data(), true);
    Translate(hi.c_str(), hi.data(), true);
    return handler_->SetRange(lo, hi, lowInclusive, highCheck, highPartial);
}
