/*
 * Moves an order between the Orders tab's boxes and a TOrder through tables of member-pointer
 * pairs, so showing (orderFormOf) and saving (takeOrderForm) walk the same pairs in opposite
 * directions. The box tables (orderTextBoxes and the others) give each box's name and behaviour,
 * and the lookups by name or member search them linearly. takeOrderForm works on a copy: it checks
 * every date, number and the customer code before it copies texts, money and flags, and it assigns
 * the caller's order only at the end. orderFormProblemText turns a returned problem into its
 * message.
 */
#include "app/orders/order_form.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "data/order.h"
#include "data/text_helpers.h"
#include "platform/core/exception.h"
#include "platform/core/number_format.h"
#include "platform/core/typed_date.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

namespace {

// Empty when a customer code can go into a filter later; else the literal's refusal.
std::string codeRefusal(const std::string& code) {
    // The built literal is thrown away; only whether xbTextLiteral throws matters, and the message
    // of any std::exception becomes the refusal.
    try {
        (void)xbTextLiteral(code);
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

using F = OrderForm;

// The vehicle's, the mailing's and the party count's boxes get their limits from the screen.
constexpr int kVinLength = 17;
constexpr int kEngineLength = 30;
constexpr int kCertLength = 22;

}  // namespace

// orderFormProblemText inserts the box caption before the first period, so each message must keep
// a period ending its first sentence.
const char* const kDateProblem = "There is a Date Problem.\r\nPlease Review the Date Fields.";
const char* const kNumberProblem = "There is a Number Problem.\r\nPlease Review the Number Fields.";

// Built once, on first call, as a function-local static. edNotes has no entry here, so boxName and
// orderBoxColumn never find it. Only edReqTime, edVessel and edControlNo keep lower case, and only
// the customer copy is untracked.
const std::vector<OrderTextBox>& orderTextBoxes() {
    //  name, member, max length, upper case, tracked, read-only
    static const std::vector<OrderTextBox> boxes = {
        {"edOrderNo", &F::edOrderNo, 0, true, true, true},
        {"edOrdDate", &F::edOrdDate, 0, true, true, false},
        {"edRefer", &F::edRefer, 0, true, true, false},
        {"edCustomer", &F::edCustomer, 0, true, true, false},
        // The order's copy of its customer is shown only.
        {"edCName", &F::edCName, 0, true, false, true},
        {"edAddress", &F::edAddress, 0, true, false, true},
        {"edCity", &F::edCity, 0, true, false, true},
        {"edZip", &F::edZip, 0, true, false, true},
        {"edPhone", &F::edPhone, 0, true, false, true},
        {"edBar", &F::edBar, 0, true, false, true},
        {"edPossDate", &F::edPossDate, 0, true, true, false},
        {"edStored", &F::edStored, 0, true, true, false},
        {"edRequest", &F::edRequest, 0, true, true, false},
        {"edReqTime", &F::edReqTime, 0, false, true, false},
        {"edPublic", &F::edPublic, 0, true, true, false},
        {"edLienType", &F::edLienType, 0, true, true, false},
        {"edYear", &F::edYear, 0, true, true, false},
        {"edMake", &F::edMake, 0, true, true, false},
        {"edModel", &F::edModel, 0, true, true, false},
        {"edLIC", &F::edLIC, 0, true, true, false},
        {"edState", &F::edState, 0, true, true, false},
        {"edBody", &F::edBody, 0, true, true, false},
        {"edVIN", &F::edVIN, kVinLength, true, true, false},
        {"edEngNo", &F::edEngNo, kEngineLength, true, true, false},
        {"edOdometer", &F::edOdometer, 0, true, true, false},
        {"edExpires", &F::edExpires, 0, true, true, false},
        {"edVessel", &F::edVessel, 0, false, true, false},
        {"edKSRinDate", &F::edKSRinDate, 0, true, true, false},
        {"edNoKSRs", &F::edNoKSRs, 0, true, true, false},
        {"edControlNo", &F::edControlNo, 0, false, true, false},
        {"edNoRLIs", &F::edNoRLIs, 0, true, true, false},
        {"edReDo", &F::edReDo, 0, true, true, false},
        {"edLastError", &F::edLastError, 0, true, true, false},
        {"edDMVVIN", &F::edDMVVIN, kCertLength, true, true, false},
        {"edDMVYear", &F::edDMVYear, 0, true, true, false},
        {"edDateMailed", &F::edDateMailed, 0, true, true, false},
        {"edSaleDate", &F::edSaleDate, 0, true, true, false},
        {"edBilled", &F::edBilled, 0, true, true, false},
        {"edTowedFrom1", &F::edTowedFrom1, 0, true, true, false},
        {"edTowedFrom2", &F::edTowedFrom2, 0, true, true, false},
        {"edTowedFrom3", &F::edTowedFrom3, 0, true, true, false},
        {"edFacts", &F::edFacts, 0, true, true, false},
        {"edComments", &F::edComments, 0, true, true, false},
        {"edTowType", &F::edTowType, 0, true, true, false},
        {"edLastEditedBy", &F::edLastEditedBy, 0, true, true, false},
        {"edDateLastEdited", &F::edDateLastEdited, 0, true, true, false},
        {"edEnteredBy", &F::edEnteredBy, 0, true, true, false},
    };
    return boxes;
}

// edOrdFee is the only read-only money box: orderFormOf fills it from LienFee, and it has no pair
// in kMoney, so a save never writes it.
const std::vector<OrderMoneyBox>& orderMoneyBoxes() {
    static const std::vector<OrderMoneyBox> boxes = {
        {"edOrdAmtPaid", &F::edOrdAmtPaid, false},
        {"dbTowing", &F::dbTowing, false},
        {"dbRate", &F::dbRate, false},
        {"dbLabor", &F::dbLabor, false},
        {"dbOther3", &F::dbOther3, false},
        {"dbOther1", &F::dbOther1, false},
        {"dbOther2", &F::dbOther2, false},
        {"edOrdFee", &F::edOrdFee, true},
    };
    return boxes;
}

// cbNoEng has no pair in kFlags; it is shown from and saved to TYPE as "Y"/"N" by hand.
const std::vector<OrderCheckBox>& orderCheckBoxes() {
    static const std::vector<OrderCheckBox> boxes = {
        {"cbNoEng", &F::cbNoEng},
        {"cbSSF", &F::cbSSF},
        {"cbPrinted", &F::cbPrinted},
        {"ckNoDMV", &F::ckNoDMV},
    };
    return boxes;
}

namespace {

// Which box shows which member of the order; saving reads them back the same way.
template <class Box, class Member>
using Pair = std::pair<Box OrderForm::*, Member TOrder::*>;

// Pairs go by table entry, not by name: edRefer holds Color, edFacts holds Instr and edNotes holds
// Facts. orderBoxColumn searches only this table, so only these boxes report a column.
const Pair<std::string, std::string> kTexts[] = {
    {&F::edRefer, &TOrder::Color},       {&F::edCustomer, &TOrder::Customer},
    {&F::edReqTime, &TOrder::ReqTime},   {&F::edPublic, &TOrder::Agency},
    {&F::edLienType, &TOrder::Hold},     {&F::edMake, &TOrder::Make},
    {&F::edModel, &TOrder::Model},       {&F::edLIC, &TOrder::Lic},
    {&F::edState, &TOrder::State},       {&F::edBody, &TOrder::Body},
    {&F::edVIN, &TOrder::Vin},           {&F::edEngNo, &TOrder::Engno},
    {&F::edVessel, &TOrder::TStatus},    {&F::edControlNo, &TOrder::ReqNo},
    {&F::edDMVVIN, &TOrder::DMV2},       {&F::edDMVYear, &TOrder::DMV3},
    {&F::edTowedFrom1, &TOrder::Instr1}, {&F::edTowedFrom2, &TOrder::Instr2},
    {&F::edTowedFrom3, &TOrder::Instr3}, {&F::edFacts, &TOrder::Instr},
    {&F::edComments, &TOrder::Comments}, {&F::edTowType, &TOrder::TowType},
    {&F::edEnteredBy, &TOrder::Acct},    {&F::edNotes, &TOrder::Facts},
};
// The order's copy of its customer is shown, never saved.
const Pair<std::string, std::string> kCustomerBlock[] = {
    {&F::edCName, &TOrder::CustName},   {&F::edAddress, &TOrder::CustAddress},
    {&F::edCity, &TOrder::CustCity},    {&F::edZip, &TOrder::CustZip},
    {&F::edPhone, &TOrder::CustPhone1}, {&F::edBar, &TOrder::CustBar},
};
// Shown through InVal and read back through dateOf. takeOrderForm special-cases the order date
// (blank is today) and the stored date (blank takes the possession box).
const Pair<std::string, TDateTime> kDates[] = {
    {&F::edOrdDate, &TOrder::Date},    {&F::edStored, &TOrder::FDT},
    {&F::edPossDate, &TOrder::DateIn}, {&F::edRequest, &TOrder::Request},
    {&F::edExpires, &TOrder::Exp},     {&F::edKSRinDate, &TOrder::ExpDate},
    {&F::edDateMailed, &TOrder::Lien}, {&F::edDateLastEdited, &TOrder::AppDate},
    {&F::edSaleDate, &TOrder::Sale},   {&F::edBilled, &TOrder::Billed},
};
// Shown with std::to_string and read back through wholeOf, so a shown "0" saves as 0; orderFormOf
// blanks edOrderNo when Order is 0.
const Pair<std::string, int> kNumbers[] = {
    {&F::edOrderNo, &TOrder::Order},
    {&F::edYear, &TOrder::Year},
    {&F::edOdometer, &TOrder::Mile},
    {&F::edNoKSRs, &TOrder::ReRun},
    // The stored count of parties: a save without typing here keeps it.
    {&F::edNoRLIs, &TOrder::Rli},
    {&F::edReDo, &TOrder::Days},
    {&F::edLastError, &TOrder::KsrOffSet},
};
// edOrdFee is left out on purpose of reading back: it is computed, not stored.
const Pair<Currency, Currency> kMoney[] = {
    {&F::edOrdAmtPaid, &TOrder::ReCon}, {&F::dbTowing, &TOrder::Towing},
    {&F::dbRate, &TOrder::Rate},        {&F::dbLabor, &TOrder::Labor},
    {&F::dbOther3, &TOrder::Other3},    {&F::dbOther1, &TOrder::Other1},
    {&F::dbOther2, &TOrder::Other2},
};
// Read back as plain copies; cbNoEng goes through TYPE instead.
const Pair<bool, bool> kFlags[] = {
    {&F::cbSSF, &TOrder::Lttr}, {&F::cbPrinted, &TOrder::Form1}, {&F::ckNoDMV, &TOrder::Letter}};

// A date box: empty is day 0 (the program's unset date); false for a text that is no date.
bool dateOf(const std::string& text, TDateTime& value) {
    if (IsBlank(text)) {
        value = 0;
        return true;
    }
    return dates::TryTypedDate(text, value);
}

// A number box: the whole part of its number, empty is 0; false for a text that holds none.
bool wholeOf(const std::string& text, int& value) {
    if (IsBlank(text)) {
        value = 0;
        return true;
    }
    // The number is truncated toward zero: "12.9" gives 12 and "-3.7" gives -3. The range test is
    // written negated so that a NaN, which fails both comparisons, is refused as well as "3e10",
    // which is above the int maximum.
    double number = 0;
    if (!numbers::TryStrToFloat(text, number)) return false;
    const double whole = std::trunc(number);
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        return false;
    value = static_cast<int>(whole);
    return true;
}

}  // namespace

// Two steps: the box's member is found by name, then the kTexts pair with that member. Date,
// number and customer-copy boxes have no kTexts pair and give nullptr.
const char* orderBoxColumn(const std::string& boxName) {
    for (const OrderTextBox& b : orderTextBoxes()) {
        if (boxName != b.name) continue;
        for (const auto& [box, member] : kTexts)
            if (box == b.member) return TOrder::ColumnOf(member);
    }
    return nullptr;
}

// The pair tables run first; the lines after them override or add what the tables cannot express.
// For example, Order 0 gives "0" from to_string, and that is then cleared to an empty box.
OrderForm orderFormOf(const TOrder& o) {
    OrderForm f;
    for (const auto& [box, member] : kTexts) f.*box = o.*member;
    for (const auto& [box, member] : kCustomerBlock) f.*box = o.*member;
    for (const auto& [box, member] : kDates) f.*box = InVal(o.*member);
    for (const auto& [box, member] : kNumbers) f.*box = std::to_string(o.*member);
    for (const auto& [box, member] : kMoney) f.*box = o.*member;
    for (const auto& [box, member] : kFlags) f.*box = o.*member;
    // No order (an empty table) shows an empty number box.
    if (!o.Order) f.edOrderNo.clear();
    f.cbNoEng = o.Type == "Y";
    f.edLastEditedBy = o.CaseNo;
    f.edOrdFee = o.LienFee();
    return f;
}

std::string orderNotFoundText(int orderNo) {
    return "Order " + std::to_string(orderNo) + " was not found. The changes were not saved.";
}

std::string orderFormProblemText(OrderFormProblem problem, const OrderForm& form,
                                 const std::string& caption) {
    // "There is a Date Problem in box "P.Dt".\r\n..."
    const auto named = [&caption](std::string text) {
        // An empty caption leaves the message unchanged; with one, the quoted caption goes just
        // before the first period.
        if (!caption.empty()) text.insert(text.find('.'), " in box \"" + caption + "\"");
        return text;
    };
    switch (problem) {
        case OrderFormProblem::Date:
            return named(kDateProblem);
        case OrderFormProblem::Number:
            return named(kNumberProblem);
        case OrderFormProblem::Code:
            // The customer code is checked again here, so a code that has become acceptable gives
            // an empty text.
            return codeRefusal(form.edCustomer);
        case OrderFormProblem::None:
            break;
    }
    return "";
}

namespace {
// Reverse lookup from member to box name; a member absent from orderTextBoxes gives "".
std::string boxName(std::string OrderForm::*member) {
    for (const OrderTextBox& b : orderTextBoxes())
        if (b.member == member) return b.name;
    return "";
}
}  // namespace

// The stored-date box counts as a date box even though a blank one reads the possession box on
// save.
bool isOrderDateBox(const OrderTextBox& box) {
    for (const auto& date : kDates)
        if (date.first == box.member) return true;
    return false;
}

bool isOrderNumberBox(const OrderTextBox& box) {
    for (const auto& number : kNumbers)
        if (number.first == box.member) return true;
    return false;
}

// `o` is a working copy: every early return leaves `order` untouched, and only the final
// assignment publishes the change.
OrderFormProblem takeOrderForm(const OrderForm& f, TOrder& order, bool adding,
                               const std::string& userName, TDateTime today,
                               std::string* faultBox) {
    // Records the box name when asked and passes the problem through, so each failure is a single
    // return.
    const auto fault = [faultBox](std::string OrderForm::*box, OrderFormProblem problem) {
        if (faultBox) *faultBox = boxName(box);
        return problem;
    };
    TOrder o = order;
    // Members no table writes stay as Clear leaves them for a new order, and keep their stored
    // values for an edit.
    if (adding) o.Clear();
    // Every date and number is read before anything is taken.
    for (const auto& [box, member] : kDates) {
        // An empty stored date is the possession date.
        std::string OrderForm::*shown = box;
        // When the stored box is blank, the possession box is read in its place, so FDT gets the
        // same day as DateIn, and a bad possession date is reported against edPossDate.
        if (member == &TOrder::FDT && IsBlank(f.edStored)) shown = &OrderForm::edPossDate;
        const std::string* text = &(f.*shown);
        // A blank order date never becomes day 0; it takes `today`.
        if (member == &TOrder::Date && IsBlank(*text))
            o.Date = today;
        else if (!dateOf(*text, o.*member))
            return fault(shown, OrderFormProblem::Date);
    }
    // Numbers are checked after all dates, so a bad date is reported before a bad number, and
    // within each table the first bad box wins.
    for (const auto& [box, member] : kNumbers)
        if (!wholeOf(f.*box, o.*member)) return fault(box, OrderFormProblem::Number);
    // The last check before anything is copied: a rejected code leaves even the text boxes
    // unsaved.
    if (!codeRefusal(f.edCustomer).empty())
        return fault(&OrderForm::edCustomer, OrderFormProblem::Code);
    for (const auto& [box, member] : kTexts) o.*member = f.*box;
    for (const auto& [box, member] : kMoney) o.*member = f.*box;
    for (const auto& [box, member] : kFlags) o.*member = f.*box;
    o.Type.assign(1, f.cbNoEng ? 'Y' : 'N');
    // CASENO is always the saving user; the edLastEditedBy box is shown from CaseNo but never read
    // back.
    o.CaseNo = userName;
    order = o;
    return OrderFormProblem::None;
}

// Trims the text and skips one leading '+', which std::from_chars does not accept; a '-' it parses
// itself. " +12 " gives 12. "12a" (trailing text), "+" (nothing left to parse) and any value
// outside int all throw.
int orderNumberOf(const std::string& text) {
    const std::string trimmed = xbTrimBoth(text);
    int value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const char* start = trimmed.data() + (!trimmed.empty() && trimmed[0] == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(start, end, value);
    if (trimmed.empty() || ec != std::errc() || ptr != end)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}
