#pragma once

#include <string>
#include <vector>

#include "platform/core/currency.h"
#include "platform/core/date_format.h"

class TOrder;

// What the Orders tab's boxes hold, by box name: texts as shown (table text), money as amounts,
// check boxes as flags. The tab fills it from its controls and shows it back; showing an order,
// saving it and printing it work on this alone, so they run without a window.
struct OrderForm {
    std::string edOrderNo, edOrdDate, edRefer, edCustomer, edCName, edAddress, edCity, edZip,
        edPhone, edBar;
    std::string edPossDate, edStored, edRequest, edReqTime, edPublic, edLienType;
    std::string edYear, edMake, edModel, edLIC, edState, edBody, edVIN, edEngNo, edOdometer,
        edExpires, edVessel;
    std::string edKSRinDate, edNoKSRs, edControlNo, edNoRLIs, edReDo, edLastError, edDMVVIN,
        edDMVYear, edDateMailed, edSaleDate, edBilled;
    std::string edTowedFrom1, edTowedFrom2, edTowedFrom3, edFacts, edComments, edTowType,
        edLastEditedBy, edDateLastEdited, edEnteredBy, edNotes;
    Currency edOrdAmtPaid, dbTowing, dbRate, dbLabor, dbOther3, dbOther1, dbOther2, edOrdFee;
    bool cbNoEng = false, cbSSF = false, cbPrinted = false, ckNoDMV = false;
};

// How a text box of the tab behaves.
struct OrderTextBox {
    const char* name;
    std::string OrderForm::*member;
    int maxLength;  // 0: no limit
    bool upperCase;
    bool tracked;  // a change marks the order edited
    bool readOnly;
};
struct OrderMoneyBox {
    const char* name;
    Currency OrderForm::*member;
    bool readOnly;
};
struct OrderCheckBox {
    const char* name;
    bool OrderForm::*member;
};

const std::vector<OrderTextBox>& orderTextBoxes();
const std::vector<OrderMoneyBox>& orderMoneyBoxes();
const std::vector<OrderCheckBox>& orderCheckBoxes();

// The JOB.DBF column that the text box of that name is saved in; nullptr for a box saved in
// none (or not as text).
const char* orderBoxColumn(const std::string& boxName);

// The boxes as they show `order`: dates as "mm/dd/yyyy" (empty below day 1), numbers as
// decimal text, the lien fee of the order's customer and class.
OrderForm orderFormOf(const TOrder& order);

// Code: a customer code that no filter literal can hold.
enum class OrderFormProblem { None, Date, Number, Code };

// The messages of the two problems.
extern const char* const kDateProblem;
extern const char* const kNumberProblem;
// The message of a problem of the form: one of the two above, naming the box by `caption` when
// one is given, or for a customer code the literal's own refusal.
std::string orderFormProblemText(OrderFormProblem problem, const OrderForm& form,
                                 const std::string& caption = "");

// The refusal of a save whose order number no row holds any more.
std::string orderNotFoundText(int orderNo);

// Writes the boxes into `order` as a save does: a new order (`adding`) starts cleared; an empty
// date box is day 0, an empty order date today; an empty stored date takes the possession date;
// numbers take their whole part; CASENO becomes `userName`. A box that holds no date or no
// number leaves `order` exactly as it was and names the problem.
// `faultBox`, when given, receives the name of the box at fault.
OrderFormProblem takeOrderForm(const OrderForm& form, TOrder& order, bool adding,
                               const std::string& userName, TDateTime today,
                               std::string* faultBox = nullptr);

// A box that holds a whole number: it takes digits and a leading minus only.
bool isOrderNumberBox(const OrderTextBox& box);
// A box that holds a day: the program's typed date box.
bool isOrderDateBox(const OrderTextBox& box);

// An order number typed in a box, as the platform converts it: EConvertError for a text that is
// no whole number.
int orderNumberOf(const std::string& text);
