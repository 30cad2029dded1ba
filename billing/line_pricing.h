#pragma once

#include <string>

#include "data/invoices.h"
#include "platform/core/currency.h"

struct RunPrices;
struct TPrintState;

// What a Batch Liens line is priced by, and the pricing itself.

// The parties of the list that a line bills: registered owners and interested parties (the
// other state's DMV office among them), legal owners, and legal owners with a certified-mail
// number (receipts). Entries without a party type are not counted.
struct PartyCounts {
    int registeredOrInterested = 0;
    int legal = 0;
    int receipts = 0;
};
PartyCounts CountParties(const TPrintState& state);

// A customer with OTHER exactly 1.00 is billed its letters, receipts and extra DMV records.
bool VariableBilling(Currency customerOther);

struct LineTerms {
    std::string hold;  // the order's HOLD, e.g. "SL", "CB"
    Currency lienFee;  // the fee of the order's class from its customer's schedule
    bool variableBilling = false;
    bool firstIPFree = false;  // company option "First IP Free"
    bool billDMV = false;      // company option "Bill DMV"
    PartyCounts parties;       // all 0 for a cancelled order
    int dmvRecords = 0;
};

// The letters a line bills: registered owners and interested parties, legal owners too when
// none of them has a receipt; one less with "First IP Free", one more with "Bill DMV" for every
// class but V.
int LetterCount(const LineTerms& terms);

// Fills the priced columns of a line: CODE, LIEN_FEE, CANCEL, POSTAGE, CERT_FEE, ADD_KSR. The
// class must be one that Batch Liens bills (S, L, V or C).
void PriceLine(const LineTerms& terms, const RunPrices& prices, TDetailLine& line);

class TCustomer;
// The lien fee of a class from the customer's schedule: SHORT for S and N, DISPOSAL for V, the
// application phase of LONG for L and R, 0 for any other class.
Currency ClassLienFee(const std::string& hold, const TCustomer& customer);
