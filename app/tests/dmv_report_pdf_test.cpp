// A vehicle report and a request log printed to PDF and read back with pdftotext: each text
// stands where the layout puts it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <cmath>

#include "app/dmv/request_log.h"
#include "app/dmv/review_print.h"
#include "dmv/request_run.h"
#include "platform/print/pdf_backend.h"
#include "platform/tests/support/scratch_dir.h"
#include "support/document_kit.h"

namespace dmv_report_pdf_test {

namespace {

struct Word {
    std::string text;
    double x, yBottom;  // inches
};

// Runs pdftotext on the first page only, writing its bounding-box HTML to standard output, and
// collects each word's text, left edge and bottom edge. It converts points to inches by dividing
// by 72, so xMin="36" becomes 0.5. If the tool does not finish within 60 seconds, that is recorded
// as a test failure, and whatever output it produced is still parsed.
std::vector<Word> wordsOf(const std::string& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Static, so it is compiled once. yMin and xMax are matched but not captured: only the left
    // edge and the bottom are kept.
    static const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(3).toStdString(), m.captured(1).toDouble() / 72,
                         m.captured(2).toDouble() / 72});
    }
    return words;
}

// x and y are in inches, the same units Word uses.
struct Anchor {
    const char* word;
    double x, y;  // the left end of the baseline
};

// Every anchor's word within 0.03 in of its place; a word's box ends just below its baseline.
void expectPlaced(const std::string& pdf, const std::vector<Anchor>& anchors) {
    const std::vector<Word> words = wordsOf(pdf);
    for (const Anchor& a : anchors) {
        // A word counts only if its text is exactly equal and both coordinates are within 0.03 in.
        // The bottom of its box is compared with the expected baseline.
        const bool found = std::any_of(words.begin(), words.end(), [&](const Word& w) {
            return w.text == a.word && std::abs(w.x - a.x) <= 0.03 &&
                   std::abs(w.yBottom - a.y) <= 0.03;
        });
        EXPECT_TRUE(found) << a.word << " at " << a.x << ", " << a.y;
    }
}

// printTo must run before anything is printed, since it swaps the kit's printer backend for a PDF
// file in the scratch folder.
class DmvReportPdf : public ::testing::Test {
  protected:
    std::string printTo(const char* name) {
        const std::string pdf = dir.file(name);
        kit.printer->SetBackend(std::make_unique<PdfBackend>(pdf));
        return pdf;
    }
    DocumentKit kit;
    ScratchDir dir;
};

TEST_F(DmvReportPdf, TheVehicleReportsTextsStandWhereTheLayoutPutsThem) {
    const std::string pdf = printTo("vehicle.pdf");
    kit.loadOrder(DocumentKit::kShortBoat);
    kit.ksr.LoadByRecNo(2);  // its record in the KSR report layout
    DocumentContext c = kit.context();
    // With isTower false, the header carries both the Requestor and the Customer blocks checked
    // below.
    c.isTower = false;
    // The given lines print from y 1.5 in steps of 0.1 in, so CTRL: stands at 1.5 and RO: at 1.6.
    PrintReviewRecord(c, {"CTRL: C1003 ASOF: 03/14/26", "RO: JANE DOE"});
    // pdftotext splits text at spaces, so each anchor names a single word, such as "Report" of the
    // heading at 5.5, 0.5.
    expectPlaced(pdf, {{"Report", 5.5, 0.5},
                       {"1003", 6.25, 0.5},
                       {"Page:", 7.5, 0.5},
                       {"Control", 5.5, 0.62},
                       {"C1003", 6.25, 0.62},
                       {"Requestor:", 0.5, 0.86},
                       {"Harbor", 1.5, 0.86},
                       {"Customer:", 3.75, 0.86},
                       {"COAST", 4.75, 0.86},
                       {"CTRL:", 0.5, 1.5},
                       {"RO:", 0.5, 1.6}});
}

TEST_F(DmvReportPdf, TheRequestLogsTextsStandWhereTheLayoutPutsThem) {
    // The one order requested on the log's date. The rows are added before printTo and before the
    // log is run.
    kit.addRow("tbOrders", {{"ORDER", "2001"},
                            {"HOLD", "SV"},
                            {"CUSTOMER", "B1"},
                            {"LIC", "7P2001"},
                            {"REQUEST", "03/14/2026"}});
    const std::string pdf = printTo("log.pdf");
    DocumentContext c = kit.context();
    RunDisplay display;
    RequestLog(c, {false, "03/14/2026"}, display);
    // The order's row at y 1.2 stands below the column heads at 0.96, and its licence is at 1.0
    // beside the order number at 0.5.
    expectPlaced(pdf, {{"Harbor", 0.5, 0.36},
                       {"Vehicle", 3.5, 0.36},
                       {"Page", 7.5, 0.36},
                       {"Ord#", 0.5, 0.96},
                       {"Referance", 7.5, 0.96},
                       {"2001", 0.5, 1.2},
                       {"7P2001", 1.0, 1.2},
                       {"Lien", 3.5, 1.2},
                       {"Total", 0.5, 1.56},
                       {"Telvora", 0.5, 10.75}});
}

}  // namespace

}  // namespace dmv_report_pdf_test
