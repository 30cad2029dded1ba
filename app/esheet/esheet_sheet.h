#pragma once

#include <string>

class TMyDataModule;
class TXbDataSet;

// The quick-entry sheet (esheets.DBF in the private temporary folder): fifteen rows of
// vehicles of one customer, posted as new orders in one go.
namespace esheet {

constexpr int kRows = 15;

// What a post did: the rows posted (their orders written) and whether it stopped early; a
// stop has shown its message and shows no count.
struct PostOutcome {
    int posted = 0;
    bool stopped = false;
};

// Posts every row with a VIN or a plate as a new order of `customerCode`, numbered from the
// order counter under its lock, and blanks the row but its possession date, charges, expiry
// and customer code. A row whose order number another order already holds is left as it was
// and not counted. A row is marked with its number before its order is written, so a row left
// by a post that died after the insert is blanked, not posted again. A conversion (YEAR, EXP), a
// counter or an insert failure stops the post at that row with its message; a failure blanking a
// posted row says "Unable to Save Order" and goes on. Shows "%d Records Posted" when a complete
// post wrote any order.
PostOutcome PostSheet(TMyDataModule& data, const std::string& customerCode);

// The lien fee of a row's lien class: 70.00 for SV and VV, else 100.00.
bool IsShortFeeType(const std::string& type);

// The expiry date of EXP: no date when blank; two digits yy give 1 January of 20yy below 90,
// of 19yy from 90. Anything else is a conversion error.
double ExpiryOf(const std::string& exp);

// Whether a PDAGENCY text reads as true ("T", "t", "Y" or "y" first).
bool ReadsTrue(const std::string& text);

// Empties the sheet and gives it fifteen rows numbered 1 to 15. The sheet dataset is reopened
// for exclusive use. When another program has the sheet open, nothing changes: that is said
// and the sheet is opened shared again. A later failure makes the table anew (empty) and says
// so. Every failure is shown here; nothing is thrown.
void NewPage(TMyDataModule& data);

// Makes esheets.DBF anew (without rows) and opens it.
void RebuildTable(TMyDataModule& data);

}  // namespace esheet
