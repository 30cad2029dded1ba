#pragma once

class QLineEdit;

// A box for a certified or batch number: it takes the longest number typed in groups and shows
// all of it.
void makeCertBox(QLineEdit* box);
