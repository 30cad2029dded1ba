/*
 * Writes and reads form images that name themselves, so a recorded packet can be checked as a list
 * of forms. markedForm paints a red pixel at the top-left corner and then one grey pixel per label
 * character. readFormMarker finds that red pixel at whichever corner the drawing turned it to, and
 * walks the label from there. formSequence turns a recorder's operations into a line of these
 * labels, with "np" for new pages and "v<id>" for vector forms. Reading depends on the rest of the
 * image staying white, because white ends a label.
 */
#include "support/form_markers.h"

#include <QColor>
#include <regex>

namespace {

// A loose test, so a pixel that is not exactly pure red still counts as the marker.
bool isMarker(QRgb p) { return qRed(p) > 200 && qGreen(p) < 50 && qBlue(p) < 50; }

// Reads label characters from (x, y) on, a step of (dx, dy) at a time, up to a white pixel or
// the edge.
std::string readFrom(const QImage& image, int x, int y, int dx, int dy) {
    std::string label;
    for (; image.valid(x, y); x += dx, y += dy) {
        const int grey = qGray(image.pixel(x, y));
        // White (255) ends the label, and so does any grey below 32. A space (32) is still read as
        // a character.
        if (grey >= 255 || grey < 32) break;
        label += static_cast<char>(grey);
    }
    return label;
}

}  // namespace

QImage markedForm(const std::string& label, QSize size) {
    // One pixel for the marker, one per character and at least one white pixel after them, so
    // reading stops on white: "668" gives a width of 5.
    const int width = std::max(size.width(), static_cast<int>(label.size()) + 2);
    // Two rows keep the top corners apart from the bottom ones, so once the image is turned its
    // marker sits at one corner only.
    const int height = std::max(size.height(), 2);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    for (size_t i = 0; i < label.size(); ++i) {
        // Going through unsigned char keeps characters above 127 as grey levels in 0..255 instead
        // of negative values.
        const int c = static_cast<unsigned char>(label[i]);
        image.setPixel(static_cast<int>(i) + 1, 0, qRgb(c, c, c));
    }
    return image;
}

std::string readFormMarker(const QImage& image) {
    if (image.isNull()) return "?";
    const int w = image.width(), h = image.height();
    // Corners are tried in this order: upright, turned anticlockwise (marker bottom-left, label
    // running up), clockwise (marker top-right, label running down), upside down (marker
    // bottom-right, label running left); each read starts one pixel past the marker.
    if (isMarker(image.pixel(0, 0))) return readFrom(image, 1, 0, 1, 0);
    if (isMarker(image.pixel(0, h - 1))) return readFrom(image, 0, h - 2, 0, -1) + ":ccw";
    if (isMarker(image.pixel(w - 1, 0))) return readFrom(image, w - 1, 1, 0, 1) + ":cw";
    if (isMarker(image.pixel(w - 1, h - 1))) return readFrom(image, w - 2, h - 1, -1, 0) + ":180";
    return "?";
}

std::string vectorFormMarker(int id) { return "[v" + std::to_string(id) + "]"; }

std::string formSequence(const std::vector<PrintOp>& ops) {
    // Only a text that is exactly "[v<digits>]" counts, and the token drops the brackets: "[v18]"
    // gives "v18".
    static const std::regex vector(R"(\[(v\d+)\])");
    std::string sequence;
    auto add = [&](const std::string& token) {
        if (!sequence.empty()) sequence += ' ';
        sequence += token;
    };
    // An image without a marker still adds "?"; other kinds of operation add nothing.
    for (const PrintOp& op : ops) {
        std::smatch m;
        if (op.kind == PrintOp::Kind::Image)
            add(readFormMarker(op.image));
        else if (op.kind == PrintOp::Kind::NewPage)
            add("np");
        else if (op.kind == PrintOp::Kind::Text && std::regex_match(op.text, m, vector))
            add(m[1]);
    }
    return sequence;
}
