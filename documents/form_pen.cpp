#include "documents/form_pen.h"

#include "documents/print_state.h"
#include "platform/print/print_font.h"
#include "platform/ui/ansi_text.h"

double FormPen::width(const std::string& s) const {
    return textWidthInches(c_.state.PrintFont, ui::fromAnsi(s));
}

double windowTextWidth(const std::string& s) {
    // The main window's font: the default face at 8 pt.
    return textWidthInches(::PrintFont{kDefaultPrintFace, 8}, ui::fromAnsi(s));
}
