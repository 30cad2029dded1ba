#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/print/recording_backend.h"

class TXbDataSet;

// The texts a recorder kept, measured in their fonts, checked against each other and the
// sheet: the faults of every page, each naming the texts, empty when there are none.
//  - a text's ink (baseline up to the capital height) outside the sheet of its page;
//  - two texts whose ink meets, or that stand on one line with less than the width of a blank
//    (in the smaller of their fonts) between them.
// Texts at a slant are checked against the sheet only.
std::vector<std::string> placementFaults(const RecordingBackend& recorder);

// `width` of the widest letters (W, M).
std::string widest(size_t width);

// Every text column of the dataset's current row filled to its width with the widest letters,
// but the columns in `keep` (those that choose what a document prints, and the keys).
void widen(TXbDataSet& ds, const std::set<std::string>& keep);

// Every money column of the dataset's current row (its table in the data dictionary) at the
// widest value the column holds, all nines, and every empty date column set (a date prints
// nothing while unset), but the columns in `keep`.
void widenAmounts(TXbDataSet& ds, const std::set<std::string>& keep = {});
