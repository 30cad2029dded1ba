#pragma once

#include <functional>
#include <string>

class TXbDataSet;

// Order numbers come from the first row of CONTROL.DBF (column ORDER, the last number issued).
namespace ordernumbers {

// Draws the next order number: takes the record lock of the counter row (retried for a short
// while, then the engine's lock error), reads the counter from the file, skips every number a
// row of `orders` already holds, writes the number back and releases the lock. The number is
// used up even when no order is ever saved under it. `orders` is searched whatever its filter.
int DrawNext(TXbDataSet& control, TXbDataSet& orders);

// Draws a number from counter `column` of the first row of `control` under its record lock (as
// DrawNext): `first` turns the counter into the first candidate, `taken` skips numbers in use;
// the number is written back before the lock is released.
int DrawCounter(TXbDataSet& control, const std::string& column,
                const std::function<int(int counter)>& first,
                const std::function<bool(int number)>& taken);

// Puts the counter row of `control` in edit under its record lock, retried as DrawNext does.
void EditCounter(TXbDataSet& control);

// Whether a row of `orders` has ORDER = `orderNo`, whatever the dataset's filter.
bool OrderExists(TXbDataSet& orders, int orderNo);

}  // namespace ordernumbers
