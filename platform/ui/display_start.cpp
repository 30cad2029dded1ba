#include "platform/ui/display_start.h"

#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

std::string startingProgram;
bool starting = false;
QtMessageHandler qtHandler = nullptr;
QList<std::pair<QtMsgType, QString>> heldBack;

// Qt falls back to a folder of its own; the program does not use it.
bool isRuntimeDirNotice(const QString& message) {
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

bool nonEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

void pass(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (qtHandler)
        qtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

std::string startingPlatform;

void printNoDisplay() { std::fprintf(stderr, "%s\n", noDisplayMessage(startingProgram).c_str()); }

// Qt's word for a platform it has no plugin for, among the messages before its fatal one.
bool platformUnknown() {
    for (const auto& held : heldBack)
        if (held.second.contains(QLatin1String("Could not find the Qt platform plugin")))
            return true;
    return false;
}

// The platforms Qt names in its fatal message ("Available platform plugins are: a, b.").
std::string platformsIn(const QString& fatal) {
    static const QLatin1String lead("Available platform plugins are: ");
    const qsizetype at = fatal.indexOf(lead);
    if (at < 0) return "";
    QString list = fatal.mid(at + lead.size()).trimmed();
    if (list.endsWith('.')) list.chop(1);
    return list.toStdString();
}

// While the application object is made, a fatal message is the window system failing to start:
// the messages before it are its own detail, replaced by one line.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isRuntimeDirNotice(message)) return;
    if (starting) {
        if (type == QtFatalMsg) {
            if (platformUnknown()) {
                const std::string known = platformsIn(message);
                std::fprintf(
                    stderr, "%s\n",
                    unknownPlatformMessage(startingProgram, startingPlatform, known).c_str());
            } else {
                printNoDisplay();
            }
            std::_Exit(1);
        }
        heldBack.append({type, message});
        return;
    }
    pass(type, context, message);
}

}  // namespace

std::string noDisplayMessage(const std::string& program) {
    return program +
           ": cannot open a display; set DISPLAY to a running X server, or QT_QPA_PLATFORM to "
           "another Qt platform (for example offscreen)";
}

std::string unknownPlatformMessage(const std::string& program, const std::string& platform,
                                   const std::string& known) {
    return program + ": the Qt platform \"" + platform +
           "\" is unknown (QT_QPA_PLATFORM or -platform)" +
           (known.empty() ? std::string() : "; this system has: " + known);
}

std::string platformNamed(const std::vector<std::string>& args) {
    std::string platform;
    if (const char* env = std::getenv("QT_QPA_PLATFORM")) platform = env;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "-platform" || args[i] == "--platform") platform = args[i + 1];
    return platform.substr(0, platform.find(':'));
}

bool displayNamed(const std::vector<std::string>& args) {
    const std::string name = platformNamed(args);
    if (name.empty()) return nonEmpty("DISPLAY") || nonEmpty("WAYLAND_DISPLAY");
    if (name == "xcb") return nonEmpty("DISPLAY");
    if (name.rfind("wayland", 0) == 0) return nonEmpty("WAYLAND_DISPLAY");
    return true;
}

std::unique_ptr<QApplication> startApplication(int& argc, char** argv, const std::string& program) {
    startingProgram = program;
    startingPlatform = platformNamed({argv + 1, argv + argc});
    if (!displayNamed({argv + 1, argv + argc})) {
        printNoDisplay();
        return nullptr;
    }
    qtHandler = qInstallMessageHandler(filterMessages);
    starting = true;
    auto app = std::make_unique<QApplication>(argc, argv);
    starting = false;
    for (const auto& [type, message] : heldBack) pass(type, QMessageLogContext(), message);
    heldBack.clear();
    return app;
}

}  // namespace ui
