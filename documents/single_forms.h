#pragma once

#include <string>
#include <vector>

struct DocumentContext;
class TOrder;

// The choices of the single-form dialog and of the customer reprints: one document or one packet
// of the current order (c.order), printed as a job of its own.

// What decides the documents of a choice: the lien class (HOLD) and tow type that the Orders tab
// shows for the order.
struct FormTarget {
    std::string hold;
    std::string towType;

    // The first letter of the lien class (blank when there is none).
    char lienClass() const;
    // A boat: "B" as the class's second letter.
    bool boat() const;
    // Tow type "E", an abandoned vehicle.
    bool abandoned() const;
};

struct FormChoice {
    const char* caption;
    // The job's title: "%s" stands for the order's HOLD, "%d" for its number.
    const char* title;
    void (*print)(DocumentContext& c, const FormTarget& target);
    bool simplex = false;
};

// The single-form dialog's choices, in the order of its list.
const std::vector<FormChoice>& singleForms();

// The title of a choice's job for `order`.
std::string formJobTitle(const FormChoice& choice, const TOrder& order);

// Prints `choice` for the current order as one portrait job (two-sided unless the choice says
// otherwise). An order that cannot be printed shows "Error with Order#: %s." and its job ends
// with what was printed before; other failures end the job and go up. A choice that does not
// apply to the order's class opens and ends an empty job. True when the choice printed whole.
bool printFormChoice(DocumentContext& c, const FormChoice& choice, const FormTarget& target);

// The parties of the current order collected (CollectNames with the order's own values); when
// some had to be left out, the user is told. Returns their number.
int collectOrderParties(DocumentContext& c);

// Single Form Reprint of the order on screen, loaded in c.order with its customer in
// c.customer: the parties collected afresh (their count also into the order's RLI in memory, and
// RunPartyCount), the run's mail date from the order's date mailed, the batch number from the
// order's "Cert:" text, then choice `item` of singleForms(). Nothing is written to a table.
// True when the choice printed whole.
bool PrintSingleForm(DocumentContext& c, int item, const FormTarget& screen,
                     const std::string& certNumber);
