#pragma once

class QMessageBox;
class QWidget;

namespace ui {

// Sizes a window before it is shown: wide enough for its whole title beside the title bar's
// icon and buttons, and no larger than its screen's free room less the window manager's frame.
void fitOnScreen(QWidget& window);

// The width a window needs for its whole title beside the title bar's icon and buttons.
int wholeTitleWidth(const QWidget& window);
// A message box at least as wide as its whole title needs. A message box sets its own size when
// it is shown, so the width goes into its layout.
void fitTitle(QMessageBox& box);

}  // namespace ui
