#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <string>

// A font as the program's printers set it: face, size in points, style, colour.
struct PrintFont {
    std::string name = "Arial";
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint32_t color = 0;  // 0xRRGGBB

    bool operator==(const PrintFont&) const = default;
};

// The installed face that draws a face the program asks for: faces with "Script" in their
// name (the signatures) are drawn with Dancing Script, faces with "Narrow" with Liberation Sans
// Narrow, every other face with Liberation Sans (both have the metrics of the faces the printed
// layouts were made with).
QString printFace(const std::string& face);

// The Qt font that draws `font` (face mapped, no hinting, so that widths do not depend on the
// device's resolution).
QFont toQFont(const PrintFont& font);

// The width of `text` in inches when printed in `font`.
double textWidthInches(const PrintFont& font, const QString& text);
