#pragma once

class QLineEdit;

namespace ui {

// Typed text in `edit` turns into upper case as it is typed; the caret stays where it was.
void makeUpperCase(QLineEdit* edit);

}  // namespace ui
