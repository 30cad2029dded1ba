#pragma once

class QString;

// An amount as typed or shown: digits with at most one point, "$", "," and blanks ignored, one
// "-" or surrounding parentheses for a negative amount, empty for 0; false for any other text
// ("1e9", "12abc").
bool readAmount(const QString& text, double& amount);
