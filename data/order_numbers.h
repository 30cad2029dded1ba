#pragma once

#include <functional>

class TXbDataSet;

// Order numbers come from the first row of CONTROL.DBF (column ORDER, the last number issued).
namespace ordernumbers {

// Draws the next order number: takes the record lock of the counter row (retried for a short
// while, then the engine's lock error), reads the counter from the file, skips every number a
// row of `orders` already holds, writes the number back and releases the lock. The number is
// used up even when no order is ever saved under it. `orders` is searched whatever its filter.
int DrawNext(TXbDataSet& control, TXbDataSet& orders);

// Puts the counter row of `control` in edit under its record lock, retried as DrawNext does.
void EditCounter(TXbDataSet& control);

// Draws a number from the counter `column` of CONTROL.DBF's row under its record lock: `next`
// gets the counter as read from the file and gives the number, which is written back before
// the lock is released. A failure leaves the counter as it was.
int DrawCounter(TXbDataSet& control, const char* column, const std::function<int(int)>& next);

// Whether a row of `orders` has ORDER = `orderNo`, whatever the dataset's filter.
bool OrderExists(TXbDataSet& orders, int orderNo);

}  // namespace ordernumbers
