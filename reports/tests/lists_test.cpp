// The Customer List, the Public Agency List, the DMV List and the Customer Contact List on the
// recording printer over the documents test kit (two customers, three DMV offices).
#include "reports/lists.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "data/data_module.h"
#include "reports/report_job.h"
#include "support/document_kit.h"
#include "support/recorded_pages.h"
#include "support/report_orders.h"
#include "xb_dataset.h"

namespace lists_test {

namespace {

// Pads to three digits, e.g. numbered("K", 7) gives "K007", so generated codes and names sort in
// numeric order.
std::string numbered(const char* prefix, int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%03d", prefix, i);
    return buf;
}

// Customers K001 onward are added after the kit's own two, B1 and C2, which the page counts below
// include.
void addCustomers(DocumentKit& kit, int count) {
    for (int i = 1; i <= count; ++i)
        kit.addRow("tbCustomers", {{"CUSCODE", numbered("K", i)},
                                   {"CNAME", numbered("CUSTOMER ", i)},
                                   {"ADDRESS", numbered("Street ", i)},
                                   {"CITY", "Fresno"},
                                   {"ZIP", "93706"}});
}

void addAgencies(DocumentKit& kit, int count) {
    for (int i = 1; i <= count; ++i)
        kit.addRow("tbAgencies", {{"AGENCY", numbered("PD", i)},
                                  {"PNAME", numbered("POLICE ", i)},
                                  {"PADD", "1 Civic Plaza"},
                                  {"PCITY", "Stockton"},
                                  {"PZIP", "95202"}});
}

// These offices are added to the kit's three DMV offices.
void addDmvOffices(DocumentKit& kit, int count) {
    for (int i = 1; i <= count; ++i)
        kit.addRow("tbDMV", {{"TITLE", numbered("OFFICE ", i)},
                             {"ADDRESS1", "PO Box 1"},
                             {"CITY", "Boise"},
                             {"STATE", "ID"},
                             {"ZIP", "83701"}});
}

// Rows marked deleted stay visible on these datasets: the table is emptied for good.
void emptyTable(TXbDataSet& ds) {
    // The index tag is kept here so it can be set again once the table is reopened shared.
    const std::string tag = ds.IndexName();
    ds.Close();
    // Zap runs on an exclusive open; the table is reopened shared afterwards, as the reports use
    // it.
    ds.SetExclusive(true);
    ds.Open();
    ds.Zap();
    ds.Close();
    ds.SetExclusive(false);
    ds.Open();
    ds.SetIndexName(tag);
}

using Print = std::function<void(DocumentContext&, ReportProgress&)>;

// Each list is wrapped to one signature so the cases can share a loop. Only the contact list uses
// the progress, and the customer list is fixed to CusCode order.
const Print customerList = [](DocumentContext& c, ReportProgress&) {
    PrintCustomerList(c, CustomerSort::CusCode);
};
const Print agencyList = [](DocumentContext& c, ReportProgress&) { PrintAgencyList(c); };
const Print dmvList = [](DocumentContext& c, ReportProgress&) { PrintDmvList(c); };
const Print contactList = [](DocumentContext& c, ReportProgress& p) { PrintContactList(c, p); };

TEST(Lists, PagesFillAndBreakAsEachListCounts) {
    struct Case {
        const char* name;
        std::function<void(DocumentKit&)> fill;
        Print print;
        // The footer text is left out when counting rows, because in both lists that have one the
        // footer shares this column.
        double firstColumn;  // x of each row's first text
        std::vector<int> rowsPerPage;
        // A footerX of 0 skips the footer check, and footerOnPage is then left empty.
        double footerX, footerY;         // 0: the list has no footer
        std::vector<bool> footerOnPage;  // where it has one
    };
    const auto blankNames = [](DocumentKit& kit) {
        // These three rows carry only a code, with no name.
        for (int i = 0; i < 3; ++i) kit.addRow("tbCustomers", {{"CUSCODE", numbered("BL", i)}});
    };
    // Customer counts include the kit's two, so 43 + 2 = 45 gives 20, 20, 5 and 38 + 2 = 40 gives
    // exactly two pages with no empty third. DMV counts include the kit's three: 57 + 3 = 60 fills
    // one page with its footer, and 118 + 3 = 121 gives 60, 60, 1 with a footer on each.
    const std::vector<Case> cases = {
        {"Customer List, 45 customers",
         [](DocumentKit& k) { addCustomers(k, 43); },
         customerList,
         0.25,
         {20, 20, 5},
         0,
         0,
         {}},
        {"Customer List, 40 customers",
         [](DocumentKit& k) { addCustomers(k, 38); },
         customerList,
         0.25,
         {20, 20},
         0,
         0,
         {}},
        {"Public Agency List, exactly 60",
         [](DocumentKit& k) { addAgencies(k, 60); },
         agencyList,
         0.25,
         {60},
         0,
         0,
         {}},
        {"Public Agency List, 61",
         [](DocumentKit& k) { addAgencies(k, 61); },
         agencyList,
         0.25,
         {60, 1},
         0,
         0,
         {}},
        {"DMV List, exactly 60",
         [](DocumentKit& k) { addDmvOffices(k, 57); },
         dmvList,
         0.25,
         {60},
         0.25,
         8.2,
         {true}},
        {"DMV List, 121",
         [](DocumentKit& k) { addDmvOffices(k, 118); },
         dmvList,
         0.25,
         {60, 60, 1},
         0.25,
         8.2,
         {true, true, true}},
        {"Contact List, 36 names and 3 blank",
         [&](DocumentKit& k) {
             // 34 + 2 = 36 named customers give 17, 17, 2 on three pages; the three blank names
             // are not listed. The footer is expected on the full pages and not on the last.
             addCustomers(k, 34);
             blankNames(k);
         },
         contactList,
         0.5,
         {17, 17, 2},
         0.5,
         8.15,
         {true, true, false}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        DocumentKit kit;
        t.fill(kit);
        DocumentContext c = kit.context();
        CountingProgress progress;
        t.print(c, progress);

        const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
        ASSERT_EQ(pages.size(), t.rowsPerPage.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            int rows = 0;
            // Counts every first-column text except the footer.
            for (const std::string& text : plainTextsAt(pages[p], t.firstColumn))
                if (text != kListFooterText) ++rows;
            EXPECT_EQ(rows, t.rowsPerPage[p]);
            bool pageLabelled = false;
            // The "Page n" label may be anywhere on the page.
            for (const RecordedText& text : pages[p])
                pageLabelled = pageLabelled || text.text == "Page " + std::to_string(p + 1);
            EXPECT_TRUE(pageLabelled);
            if (t.footerX > 0) {
                EXPECT_EQ(hasTextAt(pages[p], kListFooterText, t.footerX, t.footerY),
                          t.footerOnPage[p]);
            }
        }
        // Each list ends its job exactly once, however many pages it printed.
        EXPECT_EQ(recordedOps(kit.recorder(), PrintOp::Kind::End).size(), 1u);
    }
}

TEST(Lists, CustomerListEndsWithItsCountOnTheLastPage) {
    DocumentKit kit;
    addCustomers(kit, 43);
    DocumentContext c = kit.context();
    PrintCustomerList(c, CustomerSort::CusCode);
    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    // 45 customers leave 5 on the last page. At 0.36 a customer from y 1.0 plus a 0.24 gap, the
    // count line is at 3.04.
    ASSERT_EQ(pages.size(), 3u);
    // Five customers of two lines each from y 1.0, then one line's gap.
    EXPECT_TRUE(hasTextAt(pages[2], "45 Total Customers", 0.25, 1.0 + 5 * 0.36 + 0.24));
}

// A7 and D4 join the kit's B1 and C2. By name the order is ANCHOR YARD, BAY TOW, COAST MARINA
// STORAGE, ZENITH TOWING.
TEST(Lists, CustomerListSortsAndTitlesByTheChoiceAndPutsTheTagBack) {
    DocumentKit kit;
    kit.addRow("tbCustomers", {{"CUSCODE", "A7"},
                               {"CNAME", "ZENITH TOWING"},
                               {"PHONE1", "(209) 555-0101"},
                               {"PHONE2", "(209) 555-0199"}});
    kit.addRow("tbCustomers", {{"CUSCODE", "D4"},
                               {"CNAME", "ANCHOR YARD"},
                               {"ADDRESS", " 5 Keel Way "},
                               {"CITY", "Davis"},
                               {"ZIP", "95616"},
                               {"ADDRESS2", "PO Box 9"},
                               {"MCITY", "Woodland"},
                               {"MZIP", "95695"},
                               {"PHONE1", "(916) 555-0102"}});
    struct Case {
        CustomerSort sort;
        const char* title;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {CustomerSort::CusCode, "Customer List - CusCode Order", {"A7", "B1", "C2", "D4"}},
        {CustomerSort::Name, "Customer List - Name Order", {"D4", "B1", "C2", "A7"}},
        {CustomerSort::Phone, "Customer List - Phone Order", {"B1", "C2", "A7", "D4"}},
    };
    TXbDataSet& customers = kit.data->tbCustomers;
    // A tag other than the one each choice sorts by, so each run has to put CNAME back.
    customers.SetIndexName("CNAME");
    for (const Case& t : cases) {
        SCOPED_TRACE(t.title);
        // Cleared so each run's pages are its own.
        kit.recorder().clear();
        DocumentContext c = kit.context();
        PrintCustomerList(c, t.sort);
        const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(plainTextsAt(pages[0], 0.25), t.codes);
        bool titled = false;
        for (const RecordedText& text : pages[0])
            titled = titled || (text.text == t.title && text.y == 0.25 && text.font.size == 10);
        EXPECT_TRUE(titled);
        EXPECT_EQ(customers.IndexName(), "CNAME");
    }
    // The last run, by phone: D4's two lines, the address parts trimmed.
    const RecordedPage page = recordedPages(kit.recorder())[0];
    const double y = 1.0 + 3 * 0.36;
    EXPECT_TRUE(hasTextAt(page, "ANCHOR YARD", 1.25, y));
    // " 5 Keel Way " is trimmed at both ends and joined to city and zip with single spaces.
    EXPECT_TRUE(hasTextAt(page, "5 Keel Way Davis 95616", 4.25, y));
    EXPECT_TRUE(hasTextAt(page, "(916) 555-0102", 8.25, y));
    EXPECT_TRUE(hasTextAt(page, "PO Box 9 Woodland 95695", 4.25, y + 0.12));
    // A7 is third by phone, at y 1.72; its second phone goes in the x 9.75 column.
    EXPECT_TRUE(hasTextAt(page, "(209) 555-0199", 9.75, 1.0 + 2 * 0.36));
}

// The trailing blank on PADD and the leading blank on PCITY both go, giving "201 W Mission St San
// Jose 95110".
TEST(Lists, AgencyAndDmvLinesJoinTheirAddressParts) {
    DocumentKit kit;
    kit.addRow("tbAgencies", {{"AGENCY", "SJPD"},
                              {"PNAME", "SAN JOSE POLICE"},
                              {"PADD", "201 W Mission St "},
                              {"PCITY", " San Jose"},
                              {"PZIP", "95110"},
                              {"PPHONE", "(408) 555-0000"},
                              {"PFAX", "(408) 555-0001"}});
    DocumentContext c = kit.context();
    PrintAgencyList(c);
    RecordedPage page = recordedPages(kit.recorder()).at(0);
    for (const auto& [text, x] :
         std::vector<std::pair<std::string, double>>{{"SJPD", 0.25},
                                                     {"SAN JOSE POLICE", 1.25},
                                                     {"201 W Mission St San Jose 95110", 3.75},
                                                     {"(408) 555-0000", 7.75},
                                                     {"(408) 555-0001", 8.75}})
        EXPECT_TRUE(hasTextAt(page, text, x, 1.0)) << text;

    kit.recorder().clear();
    PrintDmvList(c);
    page = recordedPages(kit.recorder()).at(0);
    // Tag DMV orders by state: AZ, NV, OR; an empty second address line keeps its blank.
    EXPECT_EQ(plainTextsAt(page, 0.25),
              (std::vector<std::string>{"Arizona MVD", "Nevada DMV Records", "Oregon DMV",
                                        kListFooterText}));
    // Each DMV office takes one line, 0.12 apart: Phoenix on the first line at 1.0, Carson City on
    // the second at 1.12.
    EXPECT_TRUE(
        hasTextAt(page, "Title and Registration P.O. Box 2100 Phoenix AZ 85001", 2.75, 1.0));
    // The double space is the blank of the empty second address line.
    EXPECT_TRUE(hasTextAt(page, "555 Wright Way  Carson City NV 89711-0250", 2.75, 1.12));
    EXPECT_TRUE(hasTextAt(page, "NV", 10.25, 1.12));
}

// The printer is set portrait, duplex, 2 copies. Every list comes out landscape; duplex is kept
// for the customer and agency lists and dropped for DMV and contact; the contact list alone prints
// one copy.
TEST(Lists, EachListOpensItsOwnLandscapeJob) {
    struct Case {
        const char* name;
        Print print;
        const char* begin;
        TOrientation saved;
    };
    const Case cases[] = {
        {"Customer List", customerList, "begin \"Customer List\" landscape duplex copies 2",
         TOrientation::Portrait},
        {"Public Agency List", agencyList, "begin \"Public Agency List\" landscape duplex copies 2",
         TOrientation::Landscape},
        {"DMV List", dmvList, "begin \"DMV List\" landscape simplex copies 2",
         TOrientation::Portrait},
        {"Contact List", contactList, "begin \"Customer Contact List\" landscape simplex copies 1",
         TOrientation::Portrait},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        DocumentKit kit;
        addAgencies(kit, 1);
        kit.printer->SetOrientation(TOrientation::Portrait);
        kit.printer->SetDuplex(true);
        kit.printer->SetCopies(2);
        // The opposite of what the job stores.
        kit.state.SavedOrientation =
            t.saved == TOrientation::Landscape ? TOrientation::Portrait : TOrientation::Landscape;
        // SavedOrientation starts out opposite to the expected value, so the check after the run
        // cannot pass on what was left there.
        DocumentContext c = kit.context();
        CountingProgress progress;
        t.print(c, progress);
        EXPECT_EQ(recordedOps(kit.recorder(), PrintOp::Kind::Begin),
                  std::vector<std::string>{t.begin});
        EXPECT_EQ(kit.state.SavedOrientation, t.saved);
        // The printer is left landscape, with its job finished.
        EXPECT_EQ(kit.printer->Orientation(), TOrientation::Landscape);
        EXPECT_FALSE(kit.printer->Printing());
    }
}

TEST(Lists, AnEmptyTablePrintsNothingAndSaysSo) {
    struct Case {
        const char* name;
        std::function<void(DocumentKit&)> empty;
        Print print;
    };
    // The contact list is tried both on a zapped table and on one whose names are all blank. Names
    // of only spaces count as no records.
    const auto noCustomers = [](DocumentKit& k) { emptyTable(k.data->tbCustomers); };
    const Case cases[] = {
        {"Customer List", noCustomers, customerList},
        {"Public Agency List", [](DocumentKit&) {}, agencyList},
        {"DMV List", [](DocumentKit& k) { emptyTable(k.data->tbDMV); }, dmvList},
        {"Contact List", noCustomers, contactList},
        {"Contact List of blank names",
         [](DocumentKit& k) {
             TXbDataSet& customers = k.data->tbCustomers;
             for (customers.First(); !customers.Eof(); customers.Next()) {
                 customers.Edit();
                 // Two spaces, which the contact list treats as blank.
                 customers.FieldByName("CNAME").SetAsString("  ");
                 customers.Post();
             }
         },
         contactList},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        DocumentKit kit;
        t.empty(kit);
        // The tag has to be the same after each run, even though nothing was printed.
        kit.data->tbCustomers.SetIndexName("CUSCODE");
        kit.dialogs.expectMessage(ui::MessageKind::Information, kNoRecordsToPrint);
        DocumentContext c = kit.context();
        CountingProgress progress;
        t.print(c, progress);
        EXPECT_TRUE(kit.recorder().ops().empty());
        EXPECT_EQ(kit.data->tbCustomers.IndexName(), "CUSCODE");
        // Nothing pending means the expected message was shown.
        EXPECT_EQ(kit.dialogs.pending(), 0);
    }
}

TEST(Lists, AnEngineErrorMidListEndsTheJobAndPutsTheTagBack) {
    DocumentKit kit;
    addCustomers(kit, 30);
    TXbDataSet& customers = kit.data->tbCustomers;
    // CUSTOMER 020 is the 22nd by name, after the kit's two: its page is the second.
    customers.Locate("CUSCODE", Variant("K020"), 0);
    const int damaged = customers.RecNo();
    customers.Close();
    damageColumn(kit.ws.dataFolder() + "CUSTOMER.DBF", damaged, "NEWSNO", "#%!x?@");
    customers.Open();
    customers.SetIndexName("CUSCODE");

    DocumentContext c = kit.context();
    CountingProgress progress;
    // The contact list lists by name. BAY TOW and COAST MARINA STORAGE sort before the generated
    // names, and at 17 a page the 22nd row falls on page two.
    EXPECT_ANY_THROW(PrintContactList(c, progress));
    EXPECT_EQ(customers.IndexName(), "CUSCODE");
    EXPECT_GE(progress.ends, 1);
    EXPECT_FALSE(kit.printer->Printing());
    const std::vector<std::string> ends = recordedOps(kit.recorder(), PrintOp::Kind::End);
    EXPECT_EQ(ends.size(), 1u);
    // The End is the last op recorded: nothing is drawn after the job ends.
    EXPECT_EQ(kit.recorder().ops().back().kind, PrintOp::Kind::End);
    // The customers before the damaged one were listed.
    EXPECT_EQ(recordedPages(kit.recorder()).size(), 2u);
}

}  // namespace

}  // namespace lists_test
