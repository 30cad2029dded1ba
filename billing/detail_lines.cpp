/*
 * Finds and appends the invoice lines of detail.DBF for billing. Every search goes through
 * anyLiveLine, which turns off any filter, switches to an index tag, locates the first line with
 * the key and walks forward while the key still matches, skipping lines marked deleted. It then
 * puts the caller's tag and filter back, also when the engine throws. Order lines are matched by
 * order number and mailing day, control lines by the key ControlKey builds from the mailing date
 * and order number. AppendFeeLine adds a new line through rec::appendNumbered.
 */
#include "billing/detail_lines.h"

#include <cmath>
#include <functional>

#include "data/data_module.h"
#include "data/order.h"
#include "data/record_fields.h"
#include "xb_text.h"

namespace {

// Walks the lines from the first that `fields` find under `tag` for as long as `sameKey`
// holds; true at the first one not marked deleted. The dataset's tag and filter are put back.
// `counts` picks among the lines of the key (every one when empty).
bool anyLiveLine(TXbDataSet& detail, const char* tag, const std::string& fields,
                 const std::vector<Variant>& values, const std::function<bool()>& sameKey,
                 const std::function<bool()>& counts = {}) {
    // The caller's tag and filter are saved so that a search leaves the dataset as it found it.
    const std::string previousTag = detail.IndexName();
    const bool filtered = detail.Filtered();
    bool found = false;
    try {
        // Unfiltered, so a filter set by an invoice load cannot hide a matching line.
        detail.SetFiltered(false);
        detail.SetIndexName(tag);
        if (detail.Locate(fields, values, 0)) {
            // The index keeps one key's lines together, so the walk can stop as soon as sameKey
            // fails. It also stops at end of file or at the first live line that counts.
            while (!found && !detail.Eof() && sameKey()) {
                found = !detail.IsRecordDeleted() && (!counts || counts());
                detail.Next();
            }
        }
    } catch (...) {
        // Restored before rethrowing, so an engine error does not leave the tag switched or the
        // filter off.
        detail.SetIndexName(previousTag);
        detail.SetFiltered(filtered);
        throw;
    }
    detail.SetIndexName(previousTag);
    detail.SetFiltered(filtered);
    return found;
}

// Whole days only: floor drops the time part.
int dayOf(TDateTime value) { return static_cast<int>(std::floor(value)); }

}  // namespace

std::string ControlKey(TDateTime mailed, int orderNo) {
    // The key is the eight date digits followed directly by the order number, with no separator;
    // order 1234 gets its eight digits and then "1234".
    return dates::FormatDateTime("yyyymmdd", mailed) + std::to_string(orderNo);
}

std::string GetControl(TMyDataModule& dm, int orderNo) {
    TXbDataSet& orders = dm.tbOrders;
    // An empty key tells callers there is nothing to bill for the order.
    if (!orders.Locate("ORDER", Variant(orderNo), 0)) return "";
    return ControlKey(rec::date(orders, "LIEN"), orderNo);
}

bool HasOrderLine(TMyDataModule& dm, int orderNo, TDateTime mailed) {
    TXbDataSet& detail = dm.tbDetail;
    // The locate uses the floored date, and the walk compares whole days, so a MAILED value that
    // carries a time part still matches.
    return anyLiveLine(detail, "LIENNOMAIL", "LIEN_NO;MAILED",
                       {Variant(orderNo), Variant::fromDateTime(std::floor(mailed))}, [&] {
                           return rec::integer(detail, "LIEN_NO") == orderNo &&
                                  dayOf(rec::date(detail, "MAILED")) == dayOf(mailed);
                       });
}

namespace {

bool anyControlLine(TXbDataSet& detail, const std::string& controlKey,
                    const std::function<bool()>& counts) {
    return anyLiveLine(
        detail, "CONTROL", "CONTROL", {Variant(controlKey)},
        [&] { return xbTrimBoth(rec::text(detail, "CONTROL")) == controlKey; }, counts);
}

}  // namespace

bool HasControlLine(TMyDataModule& dm, const std::string& controlKey) {
    return anyControlLine(dm.tbDetail, controlKey, {});
}

bool HasCancellationLine(TMyDataModule& dm, const std::string& controlKey) {
    TXbDataSet& detail = dm.tbDetail;
    return anyControlLine(detail, controlKey, [&] {
        // A line counts as a cancellation when its CANCEL amount is not zero, or when its CODE is
        // "9", the code the fee commands write.
        return rec::money(detail, "CANCEL") != Currency() || rec::text(detail, "CODE") == "9";
    });
}

void AppendFeeLine(TMyDataModule& dm, const TOrder& order, TDateTime today,
                   const std::string& controlKey, const FeeLine& fee) {
    TXbDataSet& detail = dm.tbDetail;
    detail.Last();
    rec::appendNumbered(detail, [&] {
        rec::putInteger(detail, "LIEN_NO", order.Order);
        // DATE holds the day only; the time of `today` is dropped.
        rec::putDate(detail, "DATE", std::floor(today));
        rec::putText(detail, "CUSCODE", order.Customer);
        rec::putDate(detail, "MAILED", order.Lien);
        rec::putMoney(detail, "PAYMENT", order.ReCon);
        rec::putInteger(detail, "REP", order.Rep);
        rec::putMoney(detail, "LIEN_FEE", fee.lienFee);
        rec::putMoney(detail, "CANCEL", fee.cancel);
        rec::putText(detail, "CONTROL", controlKey);
        rec::putText(detail, "CODE", fee.code);
    });
}
