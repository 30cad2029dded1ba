#pragma once

#include <string>

#include "platform/core/date_format.h"

struct DocumentContext;

// The DMV application for a lien sale of the current order (c.order), printed over its form
// image on the job the caller opened; PartyLines must hold the order's parties. `date` is the
// mailing date printed on the form.

// The one-page vehicle form "656" on a landscape page. In lien-satisfied mode (print state) it
// carries the "Lien Satisfied" stamp; otherwise it ends its page and leaves the back blank
// (party 0) or prints the billing notice of party `party` when the company sends them. A last
// new page follows unless SkipFinalNewPage is set.
void LongVApp(DocumentContext& c, int party, const std::string& date);

// The two-page vehicle form "656-1" / "656-2": the first B, R and L parties in their slots,
// every other named party listed on page 2, which is left open.
void LongVAppNew(DocumentContext& c, int party, const std::string& date);

// The vessel form "152", every text turned a quarter; its page is left open.
void LongBApp(DocumentContext& c, int party, const std::string& date);

// Whether an order mailed on `lienDate` takes the one-page vehicle form: mailed on or before
// 12/31/2010, or not mailed.
bool OnePageVehicleApp(TDateTime lienDate);
