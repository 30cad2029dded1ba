// The order print-out: on the recording printer, every anchor, money picture, flag, party line
// and note line where the layout puts it; once as a PDF, read back with pdftotext.
#include "app/orders/order_printout.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

#include "app/ms_currency_edit.h"
#include "app/orders/order_form.h"
#include "app/orders/orders_tab.h"
#include "platform/print/pdf_backend.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/tests/support/scratch_dir.h"
#include "support/orders_desk.h"

namespace order_printout_test {

namespace {

// Builds the exact line the recording printer logs for a 9-point Arial text at (x, y) in inches.
// For example, text(1.5, 0.75, false, "1001") gives: text 1.500 0.750 r0 "Arial" 9 "1001". The
// 64-byte buffer holds only the fixed prefix, and the value is appended as a std::string, so its
// length is not limited.
std::string text(double x, double y, bool bold, const std::string& value) {
    char place[64];
    std::snprintf(place, sizeof place, "text %.3f %.3f r0 \"Arial\" 9%s \"", x, y,
                  bold ? " bold" : "");
    return place + value + "\"";
}

// Whole-line equality, so any change in spacing, precision, font or quoting in the logged line
// makes the check fail.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(OrderPrintout, PrintsTheBoxesAsShownWithPartiesAndNotes) {
    OrdersDesk d;
    // Edits not yet saved are printed.
    d.type("edModel", "corolla");
    d.tab.moneyBox("dbOther1")->setValue(1234.5);
    d.tab.checkBox("cbSSF")->setChecked(true);
    d.tab.edNotes->setPlainText("Keys in office\nLeft rear damage");
    // The saved state and the printer both start in landscape, yet the begin line below expects
    // portrait: the report is drawn portrait while the saved orientation is left as it was.
    d.w.PrintState.SavedOrientation = TOrientation::Landscape;
    d.printer->SetOrientation(TOrientation::Landscape);
    d.click("btnOrdPrint");

    const auto lines = d.recorder->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "begin \"Telvora Order Debug Report\" portrait simplex copies 1");
    EXPECT_EQ(lines.back(), "end");
    // The orientation found at the start is kept for the box drawing.
    EXPECT_EQ(d.w.PrintState.SavedOrientation, TOrientation::Landscape);
    // Party lines step 0.12 in (6.75, 6.87, 6.99), and Notes sits 0.24 below the last one (6.99 +
    // 0.24 = 7.23). Typed "corolla" prints as COROLLA, and money prints with no thousands
    // separator.
    const std::string expected[] = {
        text(3.5, 0.25, true, "Telvora Order Debug Report"),
        text(4.0, 0.37, true, InVal(dates::Today())),
        text(0.25, 0.75, true, "Order No:"),
        text(1.5, 0.75, false, "1001"),
        text(4.25, 0.75, true, "Customer:"),
        text(5.0, 0.75, false, "BAYTOW- Bay Area Towing"),
        text(5.0, 0.99, false, "Oakland 94607"),
        text(6.25, 1.11, true, "Fax:"),
        text(4.25, 1.74, true, "Model:"),
        text(5.5, 1.74, false, "COROLLA"),
        text(0.25, 2.50, true, "# of KSR: "),
        text(1.5, 2.74, false, "3"),
        text(1.5, 3.62, false, "$125.50"),
        text(5.5, 3.50, false, "$0.00"),
        text(5.5, 3.62, false, "$1234.50"),
        text(1.25, 4.25, false, "N"),
        text(4.25, 4.25, false, "Y"),
        text(7.25, 4.25, false, "N"),
        text(1.1, 5.0, false, "400 MARKET ST"),
        text(0.25, 6.5, true, "Interested Parties:"),
        text(0.25, 6.75, false, "R - MARIA GONZALEZ, , 48 ELM ST, SAN LEANDRO, CA 94577"),
        text(0.25, 6.87, false,
             "L - GOLDEN STATE CREDIT UNION, LOAN DEPT, PO BOX 7700, SACRAMENTO, CA 95827"),
        text(0.25, 6.99, false, "O - JO LEE, , , ,  "),
        text(0.25, 7.23, true, "Notes:"),
        text(0.25, 7.47, false, "Keys in office"),
        text(0.25, 7.59, false, "Left rear damage"),
    };
    for (const std::string& line : expected) EXPECT_TRUE(contains(lines, line)) << line;
    // Nothing is drawn below the last note line.
    for (const std::string& line : d.printed())
        EXPECT_LE(std::stod(line.substr(line.find(' ', 5) + 1)), 7.591) << line;
}

TEST(OrderPrintout, WithoutPartiesPrintsOneLineOfSeparators) {
    // Attached to an order without parties and detached alike.
    OrdersDesk d;
    d.tab.showParties(nullptr);
    d.tab.edNotes->clear();
    d.click("btnOrdPrint");
    // With a single separator line, Notes moves up to 6.75 + 0.24 = 6.99, and no second party line
    // at 6.87 appears.
    EXPECT_TRUE(contains(d.recorder->lines(), text(0.25, 6.75, false, " - , , , ,  ")));
    EXPECT_TRUE(contains(d.recorder->lines(), text(0.25, 6.99, true, "Notes:")));
    EXPECT_FALSE(contains(d.recorder->lines(), text(0.25, 6.87, false, " - , , , ,  ")));
}

// Every word of the first page with the left end of its box and its baseline, in inches.
struct Word {
    QString text;
    // x is the word box's xMin and yBottom its yMax, both converted to inches.
    double x, yBottom;
};

std::vector<Word> wordsOf(const std::string& pdf) {
    QProcess p;
    // -bbox writes an HTML page with one word element per word and its box in points. -f 1 -l 1
    // keeps page one only, and "-" sends the page to standard output.
    p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", QString::fromStdString(pdf), "-"});
    // On timeout the failure is recorded, but whatever output exists is still parsed.
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures xMin, yMax and the word. The attributes must appear in exactly this order, or no
    // word matches.
    QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        // 72 points make an inch.
        words.push_back(
            {m.captured(3), m.captured(1).toDouble() / 72, m.captured(2).toDouble() / 72});
    }
    return words;
}

TEST(OrderPrintout, ThePdfHoldsTheTextsWhereTheLayoutPutsThem) {
    OrdersDesk d;
    ScratchDir dir;
    const std::string pdf = dir.file("order.pdf");
    // With the PDF backend in place, the output goes to the file rather than the recorder.
    d.printer->SetBackend(std::make_unique<PdfBackend>(pdf));
    d.tab.edNotes->setPlainText("Called owner");
    d.click("btnOrdPrint");

    const std::vector<Word> words = wordsOf(pdf);
    // A word's box reaches a little below its baseline.
    const struct {
        const char* word;
        double x, y;
    } anchors[] = {
        {"Telvora", 3.5, 0.25},    {"Order", 0.25, 0.75},  {"1001", 1.5, 0.75},
        {"BAYTOW-", 5.0, 0.75},    {"$125.50", 1.5, 3.62}, {"TOYOTA", 5.5, 1.62},
        {"Interested", 0.25, 6.5}, {"MARIA", 0.85, 6.75},  {"Notes:", 0.25, 7.23},
        {"Called", 0.25, 7.47},
    };
    for (const auto& a : anchors) {
        auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) {
            // The baseline window picks the right copy of a repeated word: "Order" in the title at
            // 0.25 is passed over for "Order No:" at 0.75.
            return w.text == a.word && std::abs(w.yBottom - a.y) < 0.06;
        });
        ASSERT_NE(it, words.end()) << a.word;
        // MARIA follows "R - " on a line starting at 0.25, so its left edge depends on glyph
        // widths and only its baseline is checked.
        if (std::string(a.word) != "MARIA") {
            EXPECT_NEAR(it->x, a.x, 0.02) << a.word;
        }
        // Only a lower bound is checked here; the 0.06 window of the match already caps how far
        // below the baseline the box may reach.
        EXPECT_GT(it->yBottom, a.y - 0.005) << a.word;
    }
}

}  // namespace

}  // namespace order_printout_test
