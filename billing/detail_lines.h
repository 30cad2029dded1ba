#pragma once

#include <string>

#include "platform/core/currency.h"
#include "platform/core/date_format.h"

class TMyDataModule;
class TOrder;

// The invoice lines of detail.DBF as billing finds and adds them. Searches see every line of
// the table whatever filter an invoice load left on it, and never a line marked deleted.

// The invoice control key of one mailing of one order: the mailing date as "yyyymmdd" and the
// order number.
std::string ControlKey(TDateTime mailed, int orderNo);

// The control key of order `orderNo` from its LIEN in the order browse dataset (the caller has
// set it to every order); empty when the browse does not hold the order, so that no line ever
// takes another order's mailing date.
std::string GetControl(TMyDataModule& dm, int orderNo);

// Whether a line of the order for that mailing date exists.
bool HasOrderLine(TMyDataModule& dm, int orderNo, TDateTime mailed);
// Whether a line with that control key exists.
bool HasControlLine(TMyDataModule& dm, const std::string& controlKey);
// Whether a cancellation line (a CANCEL amount, or fee code "9") with that control key exists.
bool HasCancellationLine(TMyDataModule& dm, const std::string& controlKey);

// The fee line of a cancellation or an acquisition, appended for `order`: RECNO its record
// number, LIEN_NO, DATE `today`, CUSCODE, MAILED the order's LIEN, PAYMENT its RECON, REP,
// CONTROL, and the fee columns given; every other column stays empty (the invoice run numbers
// it later).
struct FeeLine {
    Currency lienFee, cancel;
    std::string code;
};
void AppendFeeLine(TMyDataModule& dm, const TOrder& order, TDateTime today,
                   const std::string& controlKey, const FeeLine& fee);
