#pragma once

#include <string>

struct DocumentContext;

// The pending-sale notices, plus the stored-vehicle notice and the report of a stored vehicle,
// for the current order (c.order), drawn into the caller's job from the page under way. PartyLines
// must hold the order's parties and c.customer its customer. `party` is 0 for the file copy, else
// the PartyLines entry the copy is addressed to; `date` is the mailing date text printed on the
// notice.

// Short liens over "668" (vehicles) and "156b" (vessels), every text turned a quarter; the
// page is the same whatever the party. The vehicle notice clears FormContrast at its end.
void NotVShort(DocumentContext& c, int party, const std::string& date);
void NotBShort(DocumentContext& c, int party, const std::string& date);

// Final long liens over "280" (vehicles) and "166" (vessels); FormCount := PartyCount. For a
// party above 0 a page addressed to that party follows (empty for the DMV office on the
// vehicle notice).
void NotVLong(DocumentContext& c, int party, const std::string& date);
void NotBLong(DocumentContext& c, int party, const std::string& date);

// The report of stored vehicle over vector form 31.
void DOJNotice(DocumentContext& c);

// The notice of stored vehicle over "tnsv", addressed to `party` when it is above 0.
void PrintStoredNotice(DocumentContext& c, int party, const std::string& date);
