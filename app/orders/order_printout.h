#pragma once

#include <string>

#include "platform/core/date_format.h"

class TDataSet;
class TPrintFrame;
struct OrderForm;

// The title of the order print-out, also the print job's title.
extern const char* const kOrderPrintoutTitle;

// Prints the one-page working sheet of an order as the Orders tab shows it: every box in two
// columns, the check boxes as Y or N, the parties of `parties` (nullptr: none) and the notes,
// dated `today`, as one portrait job of the print frame. A long party list or memo runs off the
// page.
void printOrderSheet(TPrintFrame& frame, const OrderForm& form, TDataSet* parties, TDateTime today);

// A party line of the sheet: TYPE - NAME, NAME2, ADDRESS, CITY, STATE ZIP, each trimmed.
std::string orderSheetPartyLine(TDataSet* parties);
