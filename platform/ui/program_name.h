#pragma once

#include <QString>

namespace ui {

// The program's name, for the titles of message boxes and of the main window only: dialogs keep
// their own short titles whole. Empty until the program sets it (tests leave it so).
void setProgramName(const QString& name);
QString programName();

// A main window's title followed by the program's name, when one is set.
QString titleWithProgramName(const QString& title);

}  // namespace ui
