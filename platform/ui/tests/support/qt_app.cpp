/*
 * Gives tests here the program's single test QApplication.
 */
#include "support/qt_app.h"

#include "platform/ui/scripted/test_application.h"

QApplication& qtApp() { return ui::testApplication(); }
