/*
 * Records each backend call as a PrintOp and renders each op as one text line, so that printed
 * output can be compared as text. Coordinates are written with three decimals, and fonts as a
 * quoted name, a size and style words. Font colour does not appear in the lines, and drawRect
 * drops its brush colour. The image itself is kept in the op, but its line shows only its size.
 */
#include "platform/print/recording_backend.h"

#include <QImage>
#include <cstdio>

namespace {

std::string inches(double v) {
    char buf[32];
    // %.3f rounds to thousandths of an inch; for example, 1.23456 prints as 1.235.
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

const char* orientationName(TOrientation o) {
    return o == TOrientation::Landscape ? "landscape" : "portrait";
}

std::string fontText(const PrintFont& f) {
    char size[32];
    // %g drops trailing zeros, so size 10 prints as 10 and 10.5 as 10.5.
    std::snprintf(size, sizeof size, "%g", f.size);
    std::string s = "\"" + f.name + "\" " + size;
    if (f.bold) s += " bold";
    if (f.italic) s += " italic";
    if (f.underline) s += " underline";
    return s;
}

}  // namespace

std::string PrintOp::toString() const {
    switch (kind) {
        case Kind::Begin:
            // Example: a job titled Pay, landscape, not duplex, two copies, gives: begin "Pay"
            // landscape simplex copies 2.
            return "begin \"" + text + "\" " + orientationName(job.orientation) +
                   (job.duplex ? " duplex" : " simplex") + " copies " + std::to_string(job.copies);
        case Kind::NewPage:
            return std::string("page ") + orientationName(job.orientation);
        case Kind::Duplex:
            return job.duplex ? "duplex on" : "duplex off";
        case Kind::End:
            return "end";
        case Kind::Text:
            return "text " + inches(x1) + " " + inches(y1) + " r" + std::to_string(rotation) + " " +
                   fontText(font) + " \"" + text + "\"";
        case Kind::Line:
            return "line " + inches(x1) + " " + inches(y1) + " " + inches(x2) + " " + inches(y2) +
                   " pen " + std::to_string(penWidth);
        case Kind::Box:
            return "box " + inches(x1) + " " + inches(y1) + " " + inches(x2) + " " + inches(y2) +
                   " pen " + std::to_string(penWidth) +
                   (brush == BrushStyle::Solid ? " solid" : " clear");
        case Kind::Image:
            return "image " + inches(x1) + " " + inches(y1) + " " + inches(x2) + " " + inches(y2) +
                   " " + std::to_string(imageWidth) + "x" + std::to_string(imageHeight);
    }
    // Reached only for a kind outside the enum.
    return {};
}

std::vector<std::string> RecordingBackend::lines() const {
    std::vector<std::string> out;
    out.reserve(ops_.size());
    for (const PrintOp& op : ops_) out.push_back(op.toString());
    return out;
}

void RecordingBackend::begin(const PrintJob& job) {
    // When failsToStart_ is set, begin throws the same kind of error a printer that cannot start
    // gives, and records nothing.
    if (failsToStart_) throw EPrintError("The printer Recorder cannot start the job");
    PrintOp op(PrintOp::Kind::Begin);
    op.job = job;
    // The title is kept in text so that toString can quote it.
    op.text = job.title.toStdString();
    ops_.push_back(op);
}

void RecordingBackend::newPage(TOrientation orientation) {
    PrintOp op(PrintOp::Kind::NewPage);
    // Only the orientation is set; the other job fields keep their defaults.
    op.job.orientation = orientation;
    ops_.push_back(op);
}

void RecordingBackend::setDuplex(bool on) {
    PrintOp op(PrintOp::Kind::Duplex);
    op.job.duplex = on;
    ops_.push_back(op);
}

void RecordingBackend::end() { ops_.push_back(PrintOp(PrintOp::Kind::End)); }

void RecordingBackend::drawText(double x, double y, int rotation, const PrintFont& font,
                                const QString& text) {
    PrintOp op(PrintOp::Kind::Text);
    op.x1 = x;
    op.y1 = y;
    op.rotation = rotation;
    op.font = font;
    // The text is stored as UTF-8 and quoted unescaped in its line.
    op.text = text.toStdString();
    ops_.push_back(op);
}

void RecordingBackend::drawLine(double x1, double y1, double x2, double y2, int penWidth) {
    PrintOp op(PrintOp::Kind::Line, x1, y1, x2, y2);
    op.penWidth = penWidth;
    ops_.push_back(op);
}

void RecordingBackend::drawRect(double x1, double y1, double x2, double y2, int penWidth,
                                BrushStyle brush, std::uint32_t) {
    PrintOp op(PrintOp::Kind::Box, x1, y1, x2, y2);
    op.penWidth = penWidth;
    op.brush = brush;
    ops_.push_back(op);
}

void RecordingBackend::drawImage(double x1, double y1, double x2, double y2, const QImage& image) {
    PrintOp op(PrintOp::Kind::Image, x1, y1, x2, y2);
    op.imageWidth = image.width();
    op.imageHeight = image.height();
    // The image is kept whole, alongside the width and height that toString prints.
    op.image = image;
    ops_.push_back(op);
}
