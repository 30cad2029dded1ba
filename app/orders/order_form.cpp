#include "app/orders/order_form.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "data/order.h"
#include "data/text_helpers.h"
#include "platform/core/exception.h"
#include "platform/core/number_format.h"
#include "xb_text.h"

namespace {

using F = OrderForm;

// The vehicle's, the mailing's and the party count's boxes get their limits from the screen.
constexpr int kVinLength = 17;
constexpr int kEngineLength = 30;
constexpr int kCertLength = 22;

}  // namespace

const char* const kDateProblem = "There is a Date Problem.\r\nPlease Review the Date Fields.";
const char* const kNumberProblem = "There is a Number Problem.\r\nPlease Review the Number Fields.";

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

const std::vector<OrderCheckBox>& orderCheckBoxes() {
    static const std::vector<OrderCheckBox> boxes = {
        {"cbNoEng", &F::cbNoEng, true},
        {"cbSSF", &F::cbSSF, true},
        {"cbPrinted", &F::cbPrinted, true},
        {"ckNoDMV", &F::ckNoDMV, false},
    };
    return boxes;
}

OrderForm orderFormOf(const TOrder& o) {
    const auto number = [](int n) { return std::to_string(n); };
    OrderForm f;
    // No order (an empty table) shows an empty number box.
    f.edOrderNo = o.Order ? number(o.Order) : std::string();
    f.edOrdDate = InVal(o.Date);
    f.edRefer = o.Color;
    f.edCustomer = o.Customer;
    f.edCName = o.CustName;
    f.edAddress = o.CustAddress;
    f.edCity = o.CustCity;
    f.edZip = o.CustZip;
    f.edPhone = o.CustPhone1;
    f.edBar = o.CustBar;
    f.edOrdAmtPaid = o.ReCon;

    f.edPossDate = InVal(o.DateIn);
    f.edStored = InVal(o.FDT);
    f.edRequest = InVal(o.Request);
    f.edReqTime = o.ReqTime;
    f.edPublic = o.Agency;
    f.edLienType = o.Hold;
    f.cbNoEng = o.Type == "Y";
    f.cbSSF = o.Lttr;
    f.dbTowing = o.Towing;
    f.dbRate = o.Rate;
    f.dbLabor = o.Labor;
    f.dbOther3 = o.Other3;
    f.dbOther1 = o.Other1;
    f.dbOther2 = o.Other2;

    f.edYear = number(o.Year);
    f.edMake = o.Make;
    f.edModel = o.Model;
    f.edLIC = o.Lic;
    f.edState = o.State;
    f.edBody = o.Body;
    f.edVIN = o.Vin;
    f.edEngNo = o.Engno;
    f.edOdometer = number(o.Mile);
    f.edExpires = InVal(o.Exp);
    f.edVessel = o.TStatus;
    f.edOrdFee = o.LienFee();

    f.edKSRinDate = InVal(o.ExpDate);
    f.edNoKSRs = number(o.ReRun);
    f.edControlNo = o.ReqNo;
    // The stored count: a save without typing here keeps it.
    f.edNoRLIs = number(o.Rli);
    f.edReDo = number(o.Days);
    f.edLastError = number(o.KsrOffSet);
    f.cbPrinted = o.Form1;
    f.edDMVVIN = o.DMV2;
    f.edDMVYear = o.DMV3;
    f.edDateMailed = InVal(o.Lien);
    f.edSaleDate = InVal(o.Sale);
    f.edBilled = InVal(o.Billed);

    f.edTowedFrom1 = o.Instr1;
    f.edTowedFrom2 = o.Instr2;
    f.edTowedFrom3 = o.Instr3;
    f.edFacts = o.Instr;
    f.edComments = o.Comments;
    f.edTowType = o.TowType;
    f.edLastEditedBy = o.CaseNo;
    f.edDateLastEdited = InVal(o.AppDate);
    f.edEnteredBy = o.Acct;
    f.edNotes = o.Facts;
    f.ckNoDMV = o.Letter;
    return f;
}

namespace {

// A date box: empty is day 0 (the program's unset date); false for a text that is no date.
bool dateOf(const std::string& text, TDateTime& value) {
    if (IsBlank(text)) {
        value = 0;
        return true;
    }
    return dates::TryStrToDate(text, value);
}

// A number box: the whole part of its number; false for a text that holds none.
bool wholeOf(const std::string& text, int& value) {
    double number = 0;
    if (!numbers::TryStrToFloat(text, number)) return false;
    const double whole = std::trunc(number);
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        return false;
    value = static_cast<int>(whole);
    return true;
}

}  // namespace

OrderFormProblem takeOrderForm(const OrderForm& f, TOrder& order, bool adding,
                               const std::string& userName, TDateTime today) {
    TOrder o = order;
    if (adding) o.Clear();

    if (IsBlank(f.edOrdDate))
        o.Date = today;
    else if (!dates::TryStrToDate(f.edOrdDate, o.Date))
        return OrderFormProblem::Date;
    const std::string& stored =
        IsBlank(f.edStored) && !IsBlank(f.edPossDate) ? f.edPossDate : f.edStored;
    const std::pair<const std::string*, TDateTime*> dates[] = {
        {&stored, &o.FDT},
        {&f.edPossDate, &o.DateIn},
        {&f.edRequest, &o.Request},
        {&f.edExpires, &o.Exp},
        {&f.edKSRinDate, &o.ExpDate},
        {&f.edDateMailed, &o.Lien},
        {&f.edDateLastEdited, &o.AppDate},
        {&f.edSaleDate, &o.Sale},
        {&f.edBilled, &o.Billed},
    };
    for (const auto& [text, value] : dates)
        if (!dateOf(*text, *value)) return OrderFormProblem::Date;

    const std::pair<const std::string*, int*> numbers[] = {
        {&f.edOrderNo, &o.Order},       {&f.edYear, &o.Year},  {&f.edOdometer, &o.Mile},
        {&f.edNoKSRs, &o.ReRun},        {&f.edNoRLIs, &o.Rli}, {&f.edReDo, &o.Days},
        {&f.edLastError, &o.KsrOffSet},
    };
    for (const auto& [text, value] : numbers)
        if (!wholeOf(*text, *value)) return OrderFormProblem::Number;

    const std::pair<const std::string*, std::string*> texts[] = {
        {&f.edCustomer, &o.Customer}, {&f.edRefer, &o.Color},       {&f.edPublic, &o.Agency},
        {&f.edLienType, &o.Hold},     {&f.edMake, &o.Make},         {&f.edModel, &o.Model},
        {&f.edState, &o.State},       {&f.edLIC, &o.Lic},           {&f.edVIN, &o.Vin},
        {&f.edEngNo, &o.Engno},       {&f.edBody, &o.Body},         {&f.edControlNo, &o.ReqNo},
        {&f.edDMVYear, &o.DMV3},      {&f.edDMVVIN, &o.DMV2},       {&f.edVessel, &o.TStatus},
        {&f.edTowType, &o.TowType},   {&f.edTowedFrom1, &o.Instr1}, {&f.edTowedFrom2, &o.Instr2},
        {&f.edTowedFrom3, &o.Instr3}, {&f.edFacts, &o.Instr},       {&f.edComments, &o.Comments},
        {&f.edEnteredBy, &o.Acct},    {&f.edNotes, &o.Facts},       {&f.edReqTime, &o.ReqTime},
    };
    for (const auto& [text, value] : texts) *value = *text;
    o.CaseNo = userName;

    o.Other1 = f.dbOther1;
    o.Other2 = f.dbOther2;
    o.Other3 = f.dbOther3;
    o.Towing = f.dbTowing;
    o.Rate = f.dbRate;
    o.Labor = f.dbLabor;
    o.ReCon = f.edOrdAmtPaid;
    o.Type.assign(1, f.cbNoEng ? 'Y' : 'N');
    o.Lttr = f.cbSSF;
    o.Form1 = f.cbPrinted;
    o.Letter = f.ckNoDMV;

    order = o;
    return OrderFormProblem::None;
}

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
