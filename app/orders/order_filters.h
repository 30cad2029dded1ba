#pragma once

#include <string>
#include <vector>

class TXbDataSet;

// One choice of the Orders tab's "Order Filter" list: its caption and the xBase filter it puts
// on the order browse dataset (empty: no filter).
struct OrderFilter {
    const char* caption;
    const char* filter;
};

// The eleven choices in list order; index 0 shows all orders.
const std::vector<OrderFilter>& orderFilters();

// Puts choice `index` on `orders` and moves to its first row; false when the filter leaves no
// row (the filter is still on then).
bool applyOrderFilter(TXbDataSet& orders, int index);

// All orders again: no filter text, filter off, first row.
void clearOrderFilter(TXbDataSet& orders);
