/*
 * Keeps the program's name in one static and appends it, after an em dash, to titles when it is
 * not empty.
 */
#include "platform/ui/program_name.h"

namespace ui {
namespace {
QString& stored() {
    static QString name;
    return name;
}
}  // namespace

void setProgramName(const QString& name) { stored() = name; }

QString programName() { return stored(); }

QString titleWithProgramName(const QString& title) {
    return stored().isEmpty() ? title : title + QStringLiteral(" \u2014 ") + stored();
}

}  // namespace ui
