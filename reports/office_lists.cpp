/*
 * Prints the Public Agency List and the DMV List through one loop, printOfficeList. Each list is
 * given as an OfficeList holding its table, title, captions, a row printer and whether a footer
 * line appears. Rows go in the table's current order from First, one every 0.12 in from y 1.0. A
 * page ends when y passes 8.15 and rows remain. An empty table shows the no-records message and
 * opens no job.
 */
#include <functional>
#include <vector>

#include "data/data_module.h"
#include "documents/document_context.h"
#include "platform/print/report_printer.h"
#include "reports/list_page.h"
#include "reports/lists.h"
#include "reports/report_job.h"

namespace {

constexpr double kLineStep = 0.12;

// What tells the Public Agency List and the DMV List apart.
struct OfficeList {
    TXbDataSet& table;
    const char* title;
    std::vector<Caption> captions;
    // Prints one row at y; printOfficeList has already set the font to 8 pt regular.
    std::function<void(ReportPen&, TXbDataSet&, double y)> line;
    bool footer;
};

// The footer line sits at y 8.2, just below the last line bound.
void footerLine(ReportPen& pen) { listFooter(pen, 0.25, 8.2); }

// The job is a named object of the caller: g++ 12 took a job built inside the braces of the
// list for one that may be used uninitialized.
void printOfficeList(DocumentContext& c, const ReportJob& job, const OfficeList& list) {
    TXbDataSet& rows = list.table;
    rows.First();
    // The empty check comes before the job opens.
    if (rows.Eof()) return showNoRecordsToPrint();
    ReportPen pen(c, PrintFont{"Arial", 9});
    int page = 1;
    double y = kListFirstLineY;
    // Reprints the page top and the captions in 9 pt bold underlined, then resets y to the first
    // line.
    const auto header = [&] {
        listPageTop(pen, page, list.title);
        setStyle(pen.font, 9, true, true);
        pen.captions(list.captions, 0.75);
        y = kListFirstLineY;
    };
    printingReport(c, [&] {
        beginReportJob(c, job);
        header();
        while (!rows.Eof()) {
            // The style is set again for every row because header leaves the font bold and
            // underlined.
            setStyle(pen.font, 8, false);
            list.line(pen, rows, y);
            y += kLineStep;
            rows.Next();
            // Testing Eof after Next keeps a full last page from being followed by an empty one.
            // From y 1.0, 59 rows reach 8.08 and 60 rows reach 8.2 > 8.15, so 60 rows go to a
            // page.
            if (y > kListLastLineY && !rows.Eof()) {
                if (list.footer) footerLine(pen);
                c.frame.Printer().NewPage();
                ++page;
                header();
            }
        }
        // The last page gets its footer here; earlier pages get theirs before NewPage.
        if (list.footer) footerLine(pen);
        c.frame.EndPrintJob();
    });
}

}  // namespace

void PrintAgencyList(DocumentContext& c) {
    // AsSet leaves the printer's duplex setting alone; saveOrientationInForce false makes
    // SavedOrientation landscape.
    const ReportJob job{"Public Agency List", TOrientation::Landscape, ReportJob::Sides::AsSet,
                        false, false};
    printOfficeList(
        c, job,
        {c.data.tbAgencies,
         "Public Agency List",
         {{"Agency", 0.25}, {"Name", 1.25}, {"Address", 3.75}, {"Phone", 7.75}, {"Fax", 8.75}},
         [](ReportPen& pen, TXbDataSet& ds, double y) {
             pen.text(0.25, y, ds.FieldByName("AGENCY").AsString());
             pen.text(1.25, y, ds.FieldByName("PNAME").AsString());
             pen.text(3.75, y, joinedColumns(ds, {"PADD", "PCITY", "PZIP"}));
             pen.text(7.75, y, ds.FieldByName("PPHONE").AsString());
             pen.text(8.75, y, ds.FieldByName("PFAX").AsString());
         },
         false});
}

void PrintDmvList(DocumentContext& c) {
    // One-sided, saving the orientation in force.
    const ReportJob job{"DMV List", TOrientation::Landscape, ReportJob::Sides::OneSided, true,
                        false};
    printOfficeList(
        c, job,
        {c.data.tbDMV,
         "State DMV Listing",
         {{"Title", 0.25}, {"Address", 2.75}, {"State", 10.25}},
         [](ReportPen& pen, TXbDataSet& ds, double y) {
             pen.text(0.25, y, ds.FieldByName("TITLE").AsString());
             // STATE appears both in the joined address and in its own column at 10.25.
             pen.text(2.75, y, joinedColumns(ds, {"ADDRESS1", "ADDRESS2", "CITY", "STATE", "ZIP"}));
             pen.text(10.25, y, ds.FieldByName("STATE").AsString());
         },
         true});
}
