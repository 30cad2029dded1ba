#pragma once

#include <string>

struct DocumentContext;

// The remaining DMV forms and office sheets of the current order. Each prints on the job its
// caller opened and adds a new page only where it says so.

// One warranty sheet per copy; a blank page between copies. Nothing for a count of 0 or less.
void Warrenty(DocumentContext& c, int count);
// Notice of transfer and release of liability, two pages, no new page at the end.
void NoticeOfTransfer(DocumentContext& c);
// Bill of sale, two copies on one page.
void BillOfSale(DocumentContext& c);
// Statement of facts, two pages.
void StatementOfFacts(DocumentContext& c);
// Application for registration and its follow-up forms (out-of-state or in-state).
void AppForRegistration(DocumentContext& c);
// Application to continue a lien sale on vector form 42; ends with a new page.
void PrintAppToConintue(DocumentContext& c);
// The old half-sheet statement of facts, two copies side by side.
void OldStatementOfFacts(DocumentContext& c);
// Trouble ticket, two copies one above the other.
void TroubleTicket(DocumentContext& c);

// The notice-and-billing sheet for party `party` of PartyLines, in its two layouts.
void BillingInvoice(DocumentContext& c, int party, int unused = 0);
void PrintNBI(DocumentContext& c, int party, int rotation);
// The printed reason of a tow-type code; empty for a code outside A to J.
std::string towReason(const std::string& towType);
