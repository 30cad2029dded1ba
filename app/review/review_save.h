#pragma once

#include <string>

class TOrder;
namespace rec {
class LoadedRow;
}

// The order boxes of the Review tab as typed.
struct ReviewValues {
    std::string cusCode, lic, year, make, model, lienType, vin, controlNo, engNo, auth, comments,
        body, state, expDate;
};

// "Save Record": every box is checked first (the year a whole number, the expiry empty or a
// date) and a bad one raises the platform's conversion error before anything is copied or
// written. Then the boxes are copied over the order and it is saved against `shown`, the row as
// the tab showed it (columns the tab did not change keep what the file holds), and loaded
// again; `shown` becomes the row as written. False when no row has the number. A row held by
// another workstation raises the engine's error with nothing written.
bool SaveReview(TOrder& order, rec::LoadedRow& shown, int orderNo, const ReviewValues& v);
