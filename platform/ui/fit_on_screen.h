#pragma once

class QWidget;

namespace ui {

// Sizes a window before it is shown: wide enough for its whole title beside the title bar's
// icon and buttons, and no larger than its screen's free room less the window manager's frame.
void fitOnScreen(QWidget& window);

}  // namespace ui
