#include "reports/print_number.h"

#include "documents/print_frame.h"

namespace {

constexpr double kCellOffsets[kNumberCells] = {0.00, 0.03, 0.09, 0.15, 0.18, 0.24, 0.37, 0.43,
                                               0.49, 0.51, 0.57, 0.63, 0.69, 0.71, 0.77};

double sizeShift(double points) {
    if (points >= 5 && points <= 7) return -0.01;
    if (points >= 10 && points <= 11) return 0.01;
    if (points >= 12 && points <= 14) return 0.02;
    return 0;
}

}  // namespace

void PrintNumber(TPrintFrame& frame, const std::string& text, const PrintFont& font, double x,
                 double y) {
    std::string cells = text.substr(0, kNumberCells);
    cells.insert(0, kNumberCells - cells.size(), ' ');
    const double shift = sizeShift(font.size);
    for (int i = 0; i < kNumberCells; ++i)
        frame.PrintTextAt(0, std::string(1, cells[i]), x + kCellOffsets[i] + shift, y, font);
}
