#pragma once

class QLineEdit;
class QWidget;

namespace ui {

// Typed text in `edit` turns into upper case as it is typed; the caret stays where it was.
void makeUpperCase(QLineEdit* edit);

// A one-line edit, named `name`, that turns what is typed into capitals; `maxLength` 0 keeps
// the platform's limit.
QLineEdit* upperCaseEdit(QWidget* owner, const char* name, int maxLength = 0);

}  // namespace ui
