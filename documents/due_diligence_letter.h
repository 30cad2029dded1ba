#pragma once

#include <string>

#include "platform/core/date_format.h"

struct DocumentContext;

// The due-diligence letter: to the order's customer, naming the order's vehicle (or vessel) and
// the document the office still needs from the customer before the lien sale can go on.

inline constexpr const char* kNoMissingDocument =
    "Choose the missing document the letter asks for.";

// The letter for c.order, dated `date`, on the job its caller opened; one page.
void DueDiligenceLetter(DocumentContext& c, const std::string& missingDocument, TDateTime date);

// The letter for order `orderNo` (loaded with its customer into c.order and c.customer) as a job
// of its own, "Due Diligence Letter - <order>"; nothing is written to a table. What stops it (no
// document named, the order gone) comes back as the text to tell, and nothing prints; else "".
std::string PrintDueDiligenceLetter(DocumentContext& c, int orderNo,
                                    const std::string& missingDocument, TDateTime date);
