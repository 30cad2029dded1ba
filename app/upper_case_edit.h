#pragma once

class QLineEdit;
class QWidget;

// A text box that turns what is typed into capitals at once (ui::makeUpperCase); `maxLength`
// (when not 0) is the width of the column behind it, so nothing typed is cut on the way in.
QLineEdit* upperCaseEdit(QWidget* owner, const char* name, int maxLength = 0);
