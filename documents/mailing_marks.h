#pragma once

#include <string>

#include "platform/core/date_format.h"

struct DocumentContext;

// The certified-mail number and the mailing day that an order's papers print. A batch run
// prints its own number and day on the orders it mails; every other print (single forms,
// reprints) shows what the order was really mailed under, never a number or day that a screen
// or an earlier run left behind.

// The batch's number in a batch run, else the order's DMV2.
std::string mailedCertNumber(const DocumentContext& c);
// The batch's day in a batch run, else the order's date mailed (LIEN; none when not mailed).
TDateTime mailedDay(const DocumentContext& c);
// The day that picks a form's edition, ends the storage of an order not yet mailed and dates
// a letter that goes with the mailing: mailedDay, or the day of printing when there is none.
TDateTime paperDay(const DocumentContext& c);
