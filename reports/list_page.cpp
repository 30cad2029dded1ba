/*
 * Drawing helpers for the list reports. ReportPen prints at page positions in its own font, and
 * the page top, footer and joined-column text build on it. The pen's methods use whatever style
 * was last set on pen.font, so callers set the style first.
 */
#include "reports/list_page.h"

#include "documents/document_context.h"
#include "documents/document_text.h"
#include "reports/lists.h"
#include "reports/report_job.h"
#include "xb_dataset.h"

namespace {

constexpr double kTopY = 0.25;
constexpr double kLandscapeCentre = 5.5;

}  // namespace

void ReportPen::text(double x, double y, const std::string& s) {
    c_.frame.PrintTextAt(0, s, x, y, font);
}

void ReportPen::captions(const std::vector<Caption>& list, double y) {
    for (const Caption& caption : list) text(caption.x, y, caption.text);
}

void ReportPen::centred(double centre, const std::string& s) {
    c_.frame.PrintTextCentered(s, font, centre);
}

void listPageTop(ReportPen& pen, int page, const std::string& title) {
    setStyle(pen.font, 9, true);
    pen.text(0.25, kTopY, "Date: " + todayText());
    pen.text(10.25, kTopY, "Page " + std::to_string(page));
    setStyle(pen.font, 10, true);
    // This leaves the pen at 10 pt bold, so callers reset the style before their captions.
    pen.centred(kLandscapeCentre, title);
}

void listFooter(ReportPen& pen, double x, double y) {
    setStyle(pen.font, 8, false);
    pen.text(x, y, kListFooterText);
}

std::string joinedColumns(TXbDataSet& ds, std::initializer_list<const char*> names) {
    std::string text;
    for (const char* name : names) {
        // Every name after the first gets one space before it, so a blank column leaves two
        // spaces: "12 Main", "" and "99999" give "12 Main  99999".
        if (name != *names.begin()) text += ' ';
        text += trimmedText(ds.FieldByName(name).AsString());
    }
    return text;
}
