#pragma once

#include <string>

#include "platform/core/currency.h"

class TOrder;

// Texts that several documents print the same way.

// The order number, the separator and the customer's own reference (COLOR).
std::string orderReference(const TOrder& order, const std::string& separator = " - ");
// An amount with two decimals, right-aligned in ten characters, then trimmed.
std::string moneyTrimmed(const Currency& amount);
// The customer's CITY column holds "city, ST": the text before the first comma (empty without
// one) and the last two characters of the trimmed text.
std::string cityOfCityState(const std::string& cityState);
std::string stateOfCityState(const std::string& cityState);
// Characters first..last (from 1) of a text, short or empty where the text is.
std::string characters(const std::string& text, int first, int last);

class TPrintFrame;
struct PrintFont;
// A boxed field: characters 1..boxes of `text`, one a box from x0 in steps of `step`; a box
// beyond the text prints an empty string.
void printBoxes(TPrintFrame& frame, const std::string& text, int boxes, double x0, double step,
                double y, const PrintFont& font);

class TCompany;
// The small footer line of the office sheets: who prepared them.
std::string preparedBy(const TCompany& company);
