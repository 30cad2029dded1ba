#include "data/row_counts.h"

#include "data/record_fields.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace {

// Counts the rows from the first whose `column` equals `value` on as long as it does, through
// `tag`, leaving out rows marked deleted; the dataset's filter is off and its tag back afterwards,
// also on an error.
int countRun(TXbDataSet& ds, const char* tag, const char* column, const Variant& value,
             const std::string& key) {
    const std::string previous = ds.IndexName();
    int count = 0;
    try {
        ds.SetFiltered(false);
        ds.SetIndexName(tag);
        if (ds.Locate(column, value, 0)) {
            while (!ds.Eof() && xbTrimBoth(ds.FieldByName(column).AsString()) == key) {
                // Datasets that show deleted rows (the billing tables do) still never count them.
                if (!ds.IsRecordDeleted()) ++count;
                ds.Next();
            }
        }
    } catch (...) {
        ds.SetIndexName(previous);
        throw;
    }
    ds.SetIndexName(previous);
    return count;
}

}  // namespace

int CountKSRS(TXbDataSet& ksrs, int orderNo) {
    return countRun(ksrs, "ORDER", "ORDER", Variant(orderNo), std::to_string(orderNo));
}

int CountInvoices(TXbDataSet& detail, int orderNo) {
    return countRun(detail, "LIENNO", "LIEN_NO", Variant(orderNo), std::to_string(orderNo));
}

int CountCustomerOrders(TXbDataSet& orders, const std::string& customerCode) {
    const std::string code = xbTrimBoth(customerCode);
    if (code.empty()) return 0;
    // The browse keeps its filter and its row: the filter list on screen still names it.
    const bool filtered = orders.Filtered();
    const TBookmark here = orders.Bookmark();
    int count = 0;
    try {
        count = countRun(orders, "CUSTJB", "CUSTOMER", Variant(code), code);
    } catch (...) {
        orders.SetFiltered(filtered);
        throw;
    }
    orders.SetFiltered(filtered);
    if (orders.BookmarkValid(here)) orders.GotoBookmark(here);
    return count;
}
