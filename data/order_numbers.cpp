/*
 * Hands out numbers from a counter column of the control table's first row while that row is under
 * its record lock. EditCounter takes the lock, retrying while another user holds it. DrawCounter
 * reads the counter, lets a callback choose the number, writes it back and posts, cancelling the
 * edit on any failure. DrawNext's callback steps past numbers that OrderExists finds, and
 * OrderExists searches with the filter lifted.
 */
#include "data/order_numbers.h"

#include <chrono>
#include <string>
#include <thread>

#include "data/record_fields.h"
#include "xb_dataset.h"

namespace ordernumbers {

namespace {

// A lock conflict is recognised only by this exact message; any other error is rethrown on the
// first try.
constexpr const char* kLocked = "Record is locked by another user";
// 100 tries 20 ms apart, about two seconds of waiting before the lock error goes on.
constexpr int kLockTries = 100;
constexpr auto kLockPause = std::chrono::milliseconds(20);

}  // namespace

void EditCounter(TXbDataSet& control) {
    if (!control.Active()) control.Open();
    control.First();
    for (int attempt = 1;; ++attempt) {
        try {
            control.Edit();  // takes the lock, then reads the row from the file
            return;
        } catch (const std::exception& e) {
            if (attempt >= kLockTries || std::string(e.what()) != kLocked) throw;
        }
        std::this_thread::sleep_for(kLockPause);
        // The cursor is put back on the counter row before each new try.
        control.First();
    }
}

bool OrderExists(TXbDataSet& orders, int orderNo) {
    const bool filtered = orders.Filtered();
    // The filter is lifted so that rows it hides still count as taken; it is set again on both the
    // normal and the throwing path.
    if (filtered) orders.SetFiltered(false);
    bool found = false;
    try {
        found = orders.Locate("ORDER", Variant(orderNo), 0);
    } catch (...) {
        if (filtered) orders.SetFiltered(true);
        throw;
    }
    if (filtered) orders.SetFiltered(true);
    return found;
}

int DrawCounter(TXbDataSet& control, const char* column, const std::function<int(int)>& next) {
    EditCounter(control);
    try {
        const int n = next(rec::integer(control, column));
        rec::putInteger(control, column, n);
        control.Post();
        return n;
    } catch (...) {
        // A failed Post can leave the row in edit; cancelling it leaves the counter as it was in
        // the file.
        if (control.State() == dsEdit) control.Cancel();
        throw;
    }
}

int DrawNext(TXbDataSet& control, TXbDataSet& orders) {
    return DrawCounter(control, "ORDER", [&](int last) {
        int n = last + 1;
        while (OrderExists(orders, n)) ++n;
        return n;
    });
}

}  // namespace ordernumbers
