/*
 * Rebuilds where each recorded text puts its ink and reports texts that fall off the sheet or
 * crowd each other; it also fills dataset rows with their widest values so documents can be tried
 * at their limits. placementFaults walks the recorder's operations page by page. Begin and NewPage
 * check the page just finished and start a new one, Turn only changes the sheet size, and each
 * non-blank text becomes an Ink box through inkOf. widen and widenAmounts edit the current row in
 * place and post it.
 */
#include "support/placed_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/table_dictionary.h"
#include "platform/core/date_format.h"
#include "platform/print/print_font.h"
#include "xb_dataset.h"

namespace {

constexpr double kCapHeight = 0.7;    // of the font's size, the body of a capital
constexpr double kTolerance = 0.005;  // inches: rounding of the places the documents give

// The box a text's visible characters cover on one page, together with its font's blank width,
// which sets the smallest gap allowed beside it.
struct Ink {
    double left, top, right, bottom;  // inches
    double blank;                     // a blank's width in the text's font
    int rotation;
    std::string text;
    int page;
};

Ink inkOf(const PrintOp& op, int page) {
    const QString all = QString::fromStdString(op.text);
    const QString shown = all.trimmed();
    // Finds where the first shown character stands in the full text, so leading blanks shift the
    // ink: "  AB" starts two blanks' width to the right of x1.
    const qsizetype leading = all.indexOf(shown.isEmpty() ? QString(" ") : shown.left(1));
    const double before = leading > 0 ? textWidthInches(op.font, all.left(leading)) : 0;
    const double width = textWidthInches(op.font, shown);
    // Cap height in inches: a 10-point font gives 0.7 × 10 / 72 ≈ 0.097 in.
    const double cap = kCapHeight * op.font.size / 72;
    Ink ink{0, 0, 0, 0, textWidthInches(op.font, " "), op.rotation, op.text, page};
    // x1, y1 is the start of the baseline. The text runs towards smaller y, so the ink spans y
    // from y1 - before - width to y1 - before, and one cap height left of x1.
    if (op.rotation == 90) {  // runs up the page, its top towards smaller x
        ink = {op.x1 - cap, op.y1 - before - width,
               op.x1,       op.y1 - before,
               ink.blank,   op.rotation,
               op.text,     page};
    } else if (op.rotation == 0) {
        // Upright text: the ink lies from the baseline y1 up one cap height, starting after any
        // leading blanks.
        ink = {op.x1 + before, op.y1 - cap, op.x1 + before + width, op.y1, ink.blank, op.rotation,
               op.text,        page};
    } else {  // a slant: the box around the turned line
        // Y grows down the page, hence the negative sine. The box spans the baseline's two ends,
        // plus one cap height above the higher end.
        const double a = op.rotation * M_PI / 180, dx = std::cos(a), dy = -std::sin(a);
        const double x2 = op.x1 + dx * (before + width), y2 = op.y1 + dy * (before + width);
        ink = {std::min(op.x1, x2),
               std::min(op.y1, y2) - cap,
               std::max(op.x1, x2),
               std::max(op.y1, y2),
               ink.blank,
               op.rotation,
               op.text,
               page};
    }
    return ink;
}

// The text in quotes, with its page and box to two decimals, for a fault message.
std::string named(const Ink& i) {
    char place[64];
    std::snprintf(place, sizeof place, " (page %d, %.2f,%.2f-%.2f,%.2f)", i.page, i.left, i.top,
                  i.right, i.bottom);
    return "\"" + i.text + "\"" + place;
}

}  // namespace

std::vector<std::string> placementFaults(const RecordingBackend& recorder) {
    std::vector<std::string> faults;
    std::vector<Ink> page;
    int number = 0;
    // Letter portrait until an operation gives the job's orientation.
    double width = 8.5, height = 11;
    // Checks the inks gathered for the current page, then empties the list for the next page.
    const auto check = [&] {
        for (size_t i = 0; i < page.size(); ++i) {
            const Ink& a = page[i];
            if (a.left < -kTolerance || a.top < -kTolerance || a.right > width + kTolerance ||
                a.bottom > height + kTolerance)
                faults.push_back(named(a) + " off the sheet");
            // Slanted texts are checked against the sheet only.
            if (a.rotation != 0 && a.rotation != 90) continue;
            for (size_t j = i + 1; j < page.size(); ++j) {
                const Ink& b = page[j];
                // Only texts turned the same way are compared, and boxes with no width are left
                // out.
                if (b.rotation != a.rotation || a.right <= a.left || b.right <= b.left) continue;
                // Along the line and across it, as the texts run.
                const bool up = a.rotation == 90;
                // The overlap of the two boxes across the direction the text runs (vertical for
                // upright text, horizontal for text at 90°); no overlap means different lines.
                const double across = std::min(up ? a.right : a.bottom, up ? b.right : b.bottom) -
                                      std::max(up ? a.left : a.top, up ? b.left : b.top);
                if (across <= kTolerance) continue;
                // The larger of the two signed distances is the space between the boxes whichever
                // comes first, and it is negative when they overlap. With a smaller blank of 0.04
                // in, a gap of 0.03 reports "flush with" and -0.1 reports "over".
                const double gap = std::max(up ? b.top - a.bottom : b.left - a.right,
                                            up ? a.top - b.bottom : a.left - b.right);
                if (gap < std::min(a.blank, b.blank) - kTolerance)
                    faults.push_back(named(a) + (gap < 0 ? " over " : " flush with ") + named(b));
            }
        }
        page.clear();
    };
    for (const PrintOp& op : recorder.ops()) {
        switch (op.kind) {
            case PrintOp::Kind::Begin:
            case PrintOp::Kind::NewPage:
                // The finished page is checked before the count moves on; the first Begin makes
                // the page number 1. It falls through so a new page also takes its sheet size.
                check();
                ++number;
                [[fallthrough]];
            case PrintOp::Kind::Turn: {
                const bool wide = op.job.orientation == TOrientation::Landscape;
                width = wide ? 11 : 8.5;
                height = wide ? 8.5 : 11;
                break;
            }
            case PrintOp::Kind::Text:
                // Blank texts leave no ink and are not recorded.
                if (!QString::fromStdString(op.text).trimmed().isEmpty())
                    page.push_back(inkOf(op, number));
                break;
            default:
                break;
        }
    }
    // The last page has no later NewPage to close it.
    check();
    return faults;
}

std::string widest(size_t width) {
    std::string s;
    // Every fourth letter is an M: widest(6) gives "WWWMWW".
    for (size_t i = 0; i < width; ++i) s += i % 4 == 3 ? 'M' : 'W';
    return s;
}

void widen(TXbDataSet& ds, const std::set<std::string>& keep) {
    ds.Edit();
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TField& f = ds.Fields(i);
        // Only string fields that are not in `keep` are filled, each to its declared size.
        if (f.DataType() == ftString && !keep.count(f.FieldName()))
            f.SetAsString(widest(static_cast<size_t>(f.Size())));
    }
    ds.Post();
}

void widenAmounts(TXbDataSet& ds, const std::set<std::string>& keep) {
    const datadict::TableDef* table = datadict::findTable(ds.TableName());
    // A table missing from the dictionary leaves the row untouched, not even opened for editing.
    if (!table) return;
    ds.Edit();
    for (const datadict::ColumnDef& column : table->columns) {
        if (keep.count(column.name)) continue;
        TField& f = ds.FieldByName(column.name);
        // All digits before the point fill the width less the decimals and the point: width 10
        // with 2 decimals gives "9999999.99".
        if (column.kind == datadict::ColumnKind::Money)
            f.SetAsString(std::string(column.width - column.decimals - 1, '9') + "." +
                          std::string(column.decimals, '9'));
        else if (column.kind == datadict::ColumnKind::Date && f.AsDateTime() < 1)
            f.SetAsDateTime(dates::EncodeDate(2024, 12, 28));
    }
    ds.Post();
}
