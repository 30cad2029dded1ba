#pragma once

#include "platform/core/date_format.h"

class FormPen;
struct DocumentContext;

// The certifications, bills of sale and credit protection form a customer gets after the
// mailing, each for the current order (c.order) on the caller's job, from the page under way. The
// caller has collected the order's parties (PartyCount) and loaded its customer into c.customer.

// The certifications of lien: short and long, for a vehicle over "168a" and "168", for a vessel
// over "177" and "178". They clear FormContrast. The vessel ones then start a new page and add
// the DMV reports of the vessel (under "Use KSR:") and of its trailer, and leave the KSR tag on
// "Order". Each returns true.
bool CertVShort(DocumentContext& c);
bool CertBShort(DocumentContext& c);
bool CertVLong(DocumentContext& c);
bool CertBLong(DocumentContext& c);

// What every certification starts with: FormContrast cleared (the images are drawn as stored),
// PrintFont in the default face at `size` points bold, then the form image.
void drawCertificationForm(DocumentContext& c, const char* form, double size);
// A date's two-digit month, day and year at x[0..2] on the line y; nothing when it is not set.
void printTwoDigitDate(FormPen& pen, TDateTime date, const double (&x)[3], double y);

// The new bill of sale, printed without a form onto the bill-of-sale stock in the printer.
// Loads the order's customer into c.customer; false, with nothing printed, when that customer
// does not use the new bill of sale.
bool NewBS(DocumentContext& c);

// The credit protection agreement over vector form 38, in portrait; SavedOrientation keeps the
// orientation that was in force. Returns true.
bool PrintCPA(DocumentContext& c);
