#pragma once

#include <string>

class TOrder;

// The order boxes of the Review tab as typed.
struct ReviewValues {
    std::string cusCode, lic, year, make, model, lienType, vin, controlNo, engNo, auth, comments,
        body, state, expDate;
};

// "Save Record": every box is checked first (the year a whole number, the expiry empty or a
// date) and a bad one raises the platform's conversion error before anything is copied or
// written. Then order `orderNo` is loaded afresh, the boxes copied into it, the order saved and
// loaded again. False when no row has the number. A row held by another workstation raises the
// engine's error with nothing written.
bool SaveReview(TOrder& order, int orderNo, const ReviewValues& v);
