#include "documents/form_pen.h"

#include "documents/print_state.h"
#include "platform/print/print_font.h"
#include "platform/ui/ansi_text.h"

double FormPen::width(const std::string& s) const {
    return textWidthInches(c_.state.PrintFont, ui::fromAnsi(s));
}

PrintFont mainWindowFont() { return PrintFont{kDefaultPrintFace, 8}; }

double windowTextWidth(const std::string& s) {
    return textWidthInches(mainWindowFont(), ui::fromAnsi(s));
}
