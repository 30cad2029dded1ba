#pragma once

#include <string>

#include "platform/core/date_format.h"

struct DocumentContext;

// The documents of a disposal lien for the current order (c.order), printed on the job the
// caller opened; PartyLines must hold the order's parties. Each leaves its page open but
// SofFU300, which ends it unless SkipFinalNewPage is set.

// The mailing date the notices print: the order's LIEN, else the batch's day (mailedDay).
std::string noticeMailDate(const DocumentContext& c);
// "Bundled with Cert# " and the number the order's papers go under (mailedCertNumber).
std::string bundledCertLine(const DocumentContext& c);

// The notice of pending lien sale for disposal over "684a" (turned); the same for every party,
// so both arguments go unused. NotU300e is the tow-type "E" notice over "684b".
void NotU300(DocumentContext& c, int party, const std::string& date);
void NotU300e(DocumentContext& c, int party, const std::string& date);

// The statement of facts over "686a" and, for tow type "E", over vector form 49.
void SofFU500(DocumentContext& c);
void SofFU500e(DocumentContext& c);
// The older statements over vector forms 18 and 32 (tow type "E").
void SofFU300(DocumentContext& c);
void SofFU300e(DocumentContext& c);
// The declaration over vector form 23 (tow type "E").
void DofOppe(DocumentContext& c);

// Whether an order mailed on `lienDate` takes the older statements: mailed on or before
// 4/6/2005, or not mailed.
bool OldDisposalStatement(TDateTime lienDate);
