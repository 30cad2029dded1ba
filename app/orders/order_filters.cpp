#include "app/orders/order_filters.h"

#include "xb_dataset.h"

// A date the program never set is stored as 30 December 1899, so the filters that look for an
// unset date take that year as well as an empty column (which sorts before every date).
#define UNSET(date) date " < CTOD('19000101')"

const std::vector<OrderFilter>& orderFilters() {
    static const std::vector<OrderFilter> filters = {
        {"All Orders", ""},
        {"Need DMV Prinout",
         "(" UNSET("REQUEST") ") AND (EMPTY(REQNO)) AND (NOT FORM1) AND (LEFT(HOLD,1) <> \"C\")"},
        {"Ready to Print", "(" UNSET("LIEN") ") AND (NOT EMPTY(REQNO)) AND (NOT FORM1)"},
        {"Printed", "FORM1"},
        {"Long Lien Apps", "Left(HOLD,1) = \"L\""},
        {"Canceled Liens", "Left(HOLD,1) = \"C\""},
        {"Holds", "Left(HOLD,1) = \"H\""},
        {"Short Liens", "(HOLD = \"SV\") OR (HOLD = \"SL\")"},
        {"Disposal Liens", "Left(HOLD,1) = \"V\""},
        {"Boat Liens", "(HOLD = \"SB\") OR (HOLD = \"RB\")"},
        {"Final Long Liens", "(HOLD = \"RL\") OR (HOLD = \"RV\")"},
    };
    return filters;
}

#undef UNSET

bool applyOrderFilter(TXbDataSet& orders, int index) {
    const OrderFilter& choice = orderFilters().at(static_cast<size_t>(index));
    if (!*choice.filter) {
        orders.SetFiltered(false);
        orders.First();
        return true;
    }
    orders.SetFilter(choice.filter);
    orders.SetFiltered(true);
    orders.First();
    return !(orders.Bof() && orders.Eof());
}

void clearOrderFilter(TXbDataSet& orders) {
    orders.SetFilter("");
    orders.SetFiltered(false);
    orders.First();
}
