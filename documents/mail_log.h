#pragma once

#include <string>

#include "platform/core/date_format.h"

struct DocumentContext;

// The mail log of a print batch: a landscape certificate of mailing with one line per piece
// of every order mailed on `mailDate` under `batchNumber` (its DMV2). Certified pieces get
// numbers that follow the batch number; each party row keeps the number it ends with in
// CERTNO, and each order with parties stores its piece count in RLI and its legal-owner count
// in MILEAGE. The caller checks the number (AcceptCertNumber) first.
void StartMailLog(DocumentContext& c, const std::string& batchNumber, bool legalCertified,
                  bool renumber, TDateTime mailDate);

// The pieces of one page: a page holds rows 0 to kMailLogLastRow.
inline constexpr int kMailLogLastRow = 44;

// Page heading and footer, and the lines of the current order (c.order) from row `row` of the
// page; returns the row after them.
void mHeading(DocumentContext& c);
void mEnding(DocumentContext& c, int count, const std::string& dateText);
int mDetail(DocumentContext& c, int row, const std::string& dateText, bool renumber);
