/*
 * Makes the test program's one QApplication on first use, from static arguments that outlive it.
 */
#include "platform/ui/scripted/test_application.h"

#include <QApplication>
#include <cstdlib>

namespace ui {

QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "claimdesk-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace ui
