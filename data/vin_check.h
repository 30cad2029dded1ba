#pragma once

#include <string>

// The check digit test of a 17-character vehicle identification number (ISO 3779 with the
// North American check digit in position 9). Texts of any other length pass: older VINs and
// hull numbers have no check digit. A character that no VIN may hold (I, O, Q, punctuation)
// fails the test. Letters count in either case.
bool CheckVin(const std::string& vin);
