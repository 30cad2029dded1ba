#pragma once

class QApplication;

// The test program's QApplication; the same as ui::testApplication() (cd_ui_scripted), which
// tests outside this folder should use.
QApplication& qtApp();
