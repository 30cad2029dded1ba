#pragma once

class QString;

// How far a text reads as an amount.
enum class AmountReading {
    Amount,    // a whole amount
    Partial,   // the start of one ("-", ".", "$", "(5"): typing may go on, leaving refuses it
    NoAmount,  // neither
};

// An amount as typed or shown: blanks only around it; "$" before the digits; one "-" before or
// just after the "$", or parentheses around it all, for a negative amount; digits, grouped by
// "," in threes or not at all, with at most one point and at most `places` digits after it;
// empty for 0; below 10,000,000,000,000 in size. Anything else ("12-34", "12,34", "1 2 3", "5-",
// "1e9") is no amount.
AmountReading readAmountText(const QString& text, double& amount, int places = 2);

// Whether the text is a whole amount; `amount` is set only when it is.
bool readAmount(const QString& text, double& amount, int places = 2);
