#include "app/review/review_save.h"

#include <climits>

#include "data/order.h"
#include "data/text_helpers.h"
#include "platform/core/exception.h"
#include "platform/core/typed_date.h"
#include "platform/dataset/db_error.h"
#include "platform/dataset/variant.h"

bool SaveReview(TOrder& order, rec::LoadedRow& shown, int orderNo, const ReviewValues& v) {
    const int64_t year = Variant(v.year).AsInteger();
    if (year < INT_MIN || year > INT_MAX)
        throw EConvertError(dbFormat(dbmsg::InvalidInteger, {v.year}));
    // An empty box is the zero date, as the program stores unset dates.
    const TDateTime expiry = IsBlank(v.expDate) ? 0 : dates::TypedDate(v.expDate);

    // The boxes go over the order as shown, whatever another run left in the object.
    if (order.Order != orderNo) order.LoadByOrderNo(orderNo);
    rec::LoadedRow base = shown;
    order.Customer = v.cusCode;
    order.Lic = v.lic;
    order.Year = static_cast<int>(year);
    order.Make = v.make;
    order.Model = v.model;
    order.Hold = v.lienType;
    order.Vin = v.vin;
    order.ReqNo = v.controlNo;
    order.Engno = v.engNo;
    order.Agency = v.auth;
    order.Comments = v.comments;
    order.Body = v.body;
    order.State = v.state;
    order.Exp = expiry;
    const bool saved = order.Save(orderNo, base);
    order.LoadByOrderNo(orderNo);
    // The boxes show what was written: that is the baseline of the next save.
    if (saved) shown = base;
    return saved;
}
