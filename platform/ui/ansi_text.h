#pragma once

#include <QString>
#include <string>
#include <string_view>

// The widgets' side of the text edge: table text (Windows-1252 bytes) to QString and back.
namespace ui {

QString fromAnsi(std::string_view ansi);
// Characters the code page lacks become '?'.
std::string toAnsi(const QString& text);

}  // namespace ui
