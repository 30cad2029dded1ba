#pragma once

#include <functional>
#include <string>
#include <vector>

#include "documents/single_forms.h"

// Reprint Customer Liens: the chosen document again for each of a customer's orders mailed
// between two dates, one job per order.

// The lien-type groups of the reprint dialog, in its order: the caption and the HOLD codes that
// pass (none: every order passes).
struct LienGroup {
    const char* caption;
    std::vector<std::string> holds;
    bool passes(const std::string& hold) const;
};
const std::vector<LienGroup>& lienGroups();

// The reprint dialog's choices: most as in the single-form table, and packets of its own.
const std::vector<FormChoice>& reprintForms();
// The reprint packets, by the target's class and kind (vehicle or boat).
void reprintCustomerPacket(DocumentContext& c, const FormTarget& target);
void reprintMailingPacket(DocumentContext& c, const FormTarget& target);

struct ReprintRequest {
    std::string customerCode;
    // The dates as typed, "mm/dd/yyyy".
    std::string startDate, endDate;
    int lienGroup = 0;  // index into lienGroups()
    int form = 0;       // index into reprintForms()
};

// The filter on JOB.DBF: the customer's orders mailed from the start to the end date. A date that
// is no real date fails with "'%s' is not a valid date" (EConvertError), a customer code that
// cannot be written as a literal with the engine's message, before any text is built.
std::string reprintFilter(const ReprintRequest& request);

// The order numbers of the request's customer and range whose HOLD passes the group, in the order
// of tbOrders' active tag; tbOrders is left unfiltered, its filter text empty, on tag "JB".
std::vector<int> reprintOrders(DocumentContext& c, const ReprintRequest& request);

struct ReprintHooks {
    // Shows the loaded order on the Orders tab.
    std::function<void()> showOrder;
    // The run's progress: orders done of the total.
    std::function<void(int total, int done)> progress;
};

// The whole run: a bad date is refused with its message before anything else; then for every
// order of reprintOrders its customer loaded by code, its parties collected (RunPartyCount), the
// run's mail date from its date mailed, the order shown, and the choice printed. An order that
// is gone or cannot be printed shows "Error with Order#: %s." and the run goes on. The company
// settings are read afresh first. Returns the number of orders printed.
int ReprintCustomerLiens(DocumentContext& c, const ReprintRequest& request,
                         const ReprintHooks& hooks = {});

// The run's last word: how many of the orders found were reprinted, or that none was found.
std::string reprintEndWord(const ReprintRequest& request, int found, int printed);
