#pragma once

class QLineEdit;
class QWidget;

// A box for a whole number takes digits and a leading minus only; with `thousands` also the
// commas that group them.
void takeWholeNumbers(QLineEdit* box, bool thousands = false);

// Checks the shown number boxes of a window; on one without a whole number it says so with the
// platform's message, puts the focus into it and returns false.
bool checkWholeNumbers(QWidget* window);

// The whole number a box holds, read as wholeNumber reads it. A box that holds none gets the
// focus, so the user mends it there, and EConvertError is raised with the platform's message.
int wholeNumberIn(QLineEdit* box, bool thousands = false);
