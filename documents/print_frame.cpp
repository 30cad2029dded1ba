/*
 * Implements the shared print frame: job start and end on the report printer, full-page form
 * images found by number and optionally turned, and vector forms drawn from the Forms and fdata
 * tables. DrawForm resets the font, finds the form row, filters the element table to that id and
 * hands each row to drawElement. drawElement maps the stored coordinates onto the page, turned or
 * not, and calls the frame's wrappers, which pass each call to the free drawing functions over the
 * same printer. DrawBox also reads SavedOrientation, set by StartPrintJob, and the tbDMVForms row.
 */
#include "documents/print_frame.h"

#include <QTransform>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>

#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/print_helpers.h"
#include "documents/print_state.h"
#include "platform/print/report_printer.h"

namespace {

// Letter size in inches; turned element positions are mirrored against these, the long side on one
// axis and the short side on the other.
constexpr double kPageShort = 8.5;  // inches
constexpr double kPageLong = 11.0;
constexpr double kFormFontSize = 7;

// Accepts 1 to 9 ASCII digits only: "42" passes, while "", "4 2", "-4" and a ten-digit id fail.
bool isWholeNumber(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value a "D" element prints: the column of the page's record of that table; empty for a
// table the layouts do not name.
std::string elementValue(const PageRecords& page, const std::string& table,
                         const std::string& column) {
    if (table == "Orders") return page.order.ColumnText(column);
    if (table == "Customer") return page.customer.ColumnText(column);
    if (table == "Company") return page.company.ColumnText(column);
    return {};
}

}  // namespace

QImage turnedForm(const QImage& image) {
    // Qt turns clockwise for positive angles (y grows downwards).
    QImage turned = image.transformed(QTransform().rotate(-90));
    // A one-bit form stays one bit: the file keeps it small and exact.
    if (image.depth() == 1 && turned.depth() != 1)
        turned = turned.convertToFormat(image.format(), image.colorTable(), Qt::ThresholdDither);
    return turned;
}

namespace {

// The turned copies of the form images drawn last: a batch turns each form once, and a PDF
// stores a form drawn again as the one image it already holds.
const QImage& turnedFormImage(const QImage& image) {
    // Holds up to four pairs of original and turned image, newest first, matched by cacheKey. A
    // hit is not moved forward, so the fifth new image evicts the one turned earliest even if it
    // was just reused. A returned reference stays valid until its pair is evicted.
    constexpr size_t kKept = 4;
    static std::deque<std::pair<QImage, QImage>> kept;
    for (const auto& entry : kept)
        if (entry.first.cacheKey() == image.cacheKey()) return entry.second;
    kept.emplace_front(image, turnedForm(image));
    if (kept.size() > kKept) kept.pop_back();
    return kept.front().second;
}

}  // namespace

// Only tempPath is copied; the printer, state, data module and both vectors are held by reference
// and must outlive the frame.
TPrintFrame::TPrintFrame(TReportPrinter& printer, TPrintState& state, TMyDataModule& data,
                         const std::vector<QImage>& formImages,
                         const std::vector<std::string>& formNumbers, std::string tempPath)
    : printer_(printer),
      state_(state),
      data_(data),
      formImages_(formImages),
      formNumbers_(formNumbers),
      tempPath_(std::move(tempPath)) {}

void TPrintFrame::StartPrintJob(const std::string& title, const std::string& orientation,
                                const std::string& duplex, int copies) {
    try {
        if (printer_.SupportsDuplex()) printer_.SetDuplex(duplex == "Duplex");
        // Captured before this job's orientation replaces it, so DrawBox later sees the
        // orientation that was in force before the job.
        state_.SavedOrientation = printer_.Orientation();
        printer_.SetOrientation(orientation == "Portrait" ? TOrientation::Portrait
                                                          : TOrientation::Landscape);
        printer_.SetTitle(title);
        printer_.SetCopies(copies);
        printer_.BeginDoc();
    } catch (const std::exception&) {
        // The caller's drawing then goes to no document.
        printer_.EndDoc();
    }
}

void TPrintFrame::EndPrintJob() { printer_.EndDoc(); }

void TPrintFrame::SetupPrinter1Click() {
    printer_.SetupDialog();
    // Runs after the dialog, so a duplex-capable printer ends with two-sided printing on whatever
    // was chosen there.
    if (printer_.SupportsDuplex()) printer_.SetDuplex(true);
}

void TPrintFrame::NewDrawForm(const std::string& number) {
    // Only indices present in both vectors count; images or numbers past the shorter vector are
    // never matched.
    const size_t count = std::min(formNumbers_.size(), formImages_.size());
    std::optional<size_t> found;
    for (size_t i = 0; i < count; ++i)
        if (formNumbers_[i] == number) found = i;
    if (!found) {
        state_.MissingForms.insert(number);
        return;
    }
    // The image is turned in memory; a scratch file of an older run is not left behind.
    std::remove((tempPath_ + "form.bmp").c_str());
    const QImage& image = formImages_[*found];
    printer_.PrintBitmap300(0, 0, state_.FormContrast ? turnedFormImage(image) : image);
}

bool TPrintFrame::formRowLandscape() const {
    TXbDataSet& forms = data_.tbDMVForms;
    // A closed or empty table reads as not landscape; otherwise this is the LANDSCAPE flag of the
    // row the cursor rests on.
    if (!forms.Active() || forms.IsEmpty()) return false;
    return forms.FieldByName("LANDSCAPE").AsBoolean();
}

void TPrintFrame::DrawForm(const std::string& id, const PageRecords& page) {
    // The reset happens before the id is checked, so even a refused id leaves PrintFont at 7 pt
    // plain; the face is left unchanged.
    state_.PrintFont.size = kFormFontSize;
    state_.PrintFont.bold = state_.PrintFont.italic = state_.PrintFont.underline = false;
    // The id goes into a filter expression: only a whole number may.
    if (!isWholeNumber(id)) return;
    TXbDataSet& forms = data_.tbForms;
    // Locate moves tbForms' cursor to the form row, which the PAGE read below depends on; an
    // inactive table counts as a missing layout.
    if (!forms.Active() || !forms.Locate("FORMID", Variant(id), 0)) {
        state_.MissingForms.insert("layout " + id);
        return;
    }
    const bool portraitForm = forms.FieldByName("PAGE").AsString() == "P";

    TXbDataSet& elements = data_.tbFData;
    // The filter is changed while the set is closed and then the set is reopened, so the loop
    // below walks only this form's elements, starting from the first.
    elements.Close();
    elements.SetFilter("FORMID = " + id);
    elements.SetFiltered(true);
    elements.Open();
    for (elements.First(); !elements.Eof(); elements.Next()) {
        // The filter already chose the rows; the id is matched once more by value.
        if (std::to_string(elements.FieldByName("FORMID").AsInteger()) != id) continue;
        // Elements turn only for a portrait form on a landscape job; a landscape form, or a
        // portrait job, draws them as stored.
        const bool turned = portraitForm && printer_.Orientation() == TOrientation::Landscape;
        drawElement(turned, page);
    }
}

void TPrintFrame::drawElement(bool turned, const PageRecords& page) {
    TXbDataSet& e = data_.tbFData;
    const std::string type = e.FieldByName("TYPE").AsString();
    const double x1 = e.FieldByName("X1").AsFloat(), y1 = e.FieldByName("Y1").AsFloat();
    const double x2 = e.FieldByName("X2").AsFloat(), y2 = e.FieldByName("Y2").AsFloat();
    const int size = e.FieldByName("SIZE").AsInteger();
    // Only text and data elements set the font; lines and boxes keep whatever PrintFont holds.
    auto setFont = [&] {
        state_.PrintFont.name = e.FieldByName("THIN").AsBoolean() ? "Arial Narrow" : "Arial";
        state_.PrintFont.bold = e.FieldByName("BOLD").AsBoolean();
        state_.PrintFont.italic = state_.PrintFont.underline = false;
        state_.PrintFont.size = e.FieldByName("FONT").AsInteger();
    };
    // Unturned, a stored X is the distance down and Y the distance across, so every type swaps
    // them: X1 1, Y1 2 draws at page (2, 1).
    if (type == "L") {
        if (turned)
            DrawLine(size, x1, y1, x2, y2);
        else
            DrawLine(size, y1, x1, y2, x2);
    }
    if (type == "B") {
        // Turned boxes mirror both points against the page: X1 1, Y1 2 becomes (10, 6.5).
        if (turned)
            DrawBox(size, kPageLong - x1, kPageShort - y1, kPageLong - x2, kPageShort - y2);
        else
            DrawBox(size, y1, x1, y2, x2);
    }
    if (type == "T") {
        setFont();
        const std::string text = e.FieldByName("TEXT").AsString();
        if (turned)
            PrintTextAt(90, text, x1, kPageShort - y1, state_.PrintFont);
        else
            PrintTextAt(0, text, y1, x1, state_.PrintFont);
    }
    if (type == "D") {
        setFont();
        const std::string value = elementValue(page, e.FieldByName("DATABASE").AsString(),
                                               e.FieldByName("FIELD").AsString());
        if (turned)
            PrintTextAt(0, value, kPageShort - x1, kPageLong - y1, state_.PrintFont);
        else
            PrintTextAt(0, value, y1, x1, state_.PrintFont);
    }
}

bool TPrintFrame::PrintTextAt(int rotation, const std::string& text, double x, double y,
                              const PrintFont& font) {
    ::PrintTextAt(printer_, rotation, text, x, y, font);
    return true;
}

bool TPrintFrame::PrintTextCenteredAt(int rotation, const std::string& text, double x, double y,
                                      double centre, const PrintFont& font) {
    ::PrintTextCenteredAt(printer_, rotation, text, x, y, centre, font);
    return true;
}

void TPrintFrame::PrintTextCentered(const std::string& text, const PrintFont& font, double centre) {
    ::PrintTextCentered(printer_, text, font, centre);
}

bool TPrintFrame::DrawLine(int penWidth, double x1, double y1, double x2, double y2) {
    ::DrawLine(printer_, penWidth, x1, y1, x2, y2);
    return true;
}

bool TPrintFrame::DrawBox(int penWidth, double x1, double y1, double x2, double y2) {
    ::DrawBox(printer_, penWidth, x1, y1, x2, y2,
              BoxesTurnToLandscape(state_.SavedOrientation, formRowLandscape()));
    return true;
}
