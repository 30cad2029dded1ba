#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The OK and Cancel buttons of a dialog, right-aligned in a row of their own: OK is the default
// button and accepts the dialog, Cancel rejects it.
QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);
