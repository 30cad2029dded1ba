#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// What a program with windows says, on one line, when it cannot open a display.
std::string noDisplayMessage(const std::string& program);

// What such a program says, on one line, when the Qt platform named has no plugin here;
// `known` lists the platforms there are (Qt's own list), or is empty.
std::string unknownPlatformMessage(const std::string& program, const std::string& platform,
                                   const std::string& known);

// The Qt platform that -platform or QT_QPA_PLATFORM names (without its options); empty for
// Qt's default.
std::string platformNamed(const std::vector<std::string>& args);

// False when the arguments or the environment name a window system that cannot be there: the
// X server (Qt's default, or -platform / QT_QPA_PLATFORM "xcb") without DISPLAY, Wayland
// without WAYLAND_DISPLAY. Platforms that need no display (offscreen, minimal, ...) are usable.
bool displayNamed(const std::vector<std::string>& args);

// The application object of a program with windows; nullptr when no display can be opened, after
// noDisplayMessage on standard error instead of the window system's own abort. Qt's notice that
// XDG_RUNTIME_DIR is not set is left out: the program keeps its files elsewhere
// (paths::tempFolder).
std::unique_ptr<QApplication> startApplication(int& argc, char** argv, const std::string& program);

}  // namespace ui
