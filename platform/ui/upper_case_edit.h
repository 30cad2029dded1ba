#pragma once

class QLineEdit;
class QWidget;

namespace ui {

// A one-line edit, named `name`, that turns what is typed into capitals; `maxLength` 0 keeps
// the platform's limit.
QLineEdit* upperCaseEdit(QWidget* owner, const char* name, int maxLength = 0);

}  // namespace ui
