#pragma once

class QApplication;

namespace ui {

// The one QApplication of a test program, made on first use, on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
QApplication& testApplication();

}  // namespace ui
