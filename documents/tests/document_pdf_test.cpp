// The document families printed to PDF and read back with poppler's tools.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>

#include "data/data_module.h"
#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/disposal_notices.h"
#include "documents/document_text.h"
#include "documents/labels.h"
#include "documents/letters.h"
#include "documents/lien_applications.h"
#include "documents/long_transmittal.h"
#include "documents/mail_log.h"
#include "documents/notices.h"
#include "documents/other_dmv_forms.h"
#include "documents/vehicle_report.h"
#include "platform/print/pdf_backend.h"
#include "support/document_kit.h"
#include "support/pdf_reading.h"
#include "support/placed_texts.h"
#include "xb_dataset.h"

namespace document_pdf_test {

namespace {

class DocumentPdf : public ::testing::Test {
  protected:
    DocumentContext context(TReportPrinter& printer) {
        frame_ = std::make_unique<TPrintFrame>(printer, kit.state, *kit.data, kit.formImages,
                                               kit.loadedFormNumbers, kit.ws.tempFolder());
        return DocumentContext{*frame_,     kit.state,     *kit.data, kit.order,
                               kit.company, kit.customer,  kit.rli,   kit.ksr,
                               kit.mailLog, kit.newspaper, false,     kit.batch};
    }
    DocumentKit kit;
    std::unique_ptr<TPrintFrame> frame_;
};

constexpr double kPt = 72;  // points to the inch

TEST_F(DocumentPdf, ApplicationsPrintTheirFormPageLandscapeAndTheRestPortrait) {
    kit.loadOrder(1004);
    const std::string pdf = kit.ws.tempFolder() + "applications.pdf";
    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    DocumentContext c = context(printer);
    c.frame.StartPrintJob("Application", "Portrait", "Duplex");
    LongVApp(c, 0, "06/10/2010");     // the form, its blank back, an empty page, the next
    LongVAppNew(c, 0, "01/05/2011");  // on that next page and one more
    c.frame.EndPrintJob();

    EXPECT_EQ(pageSizes(pdf), (std::vector<std::string>{"792 x 612", "612 x 792", "612 x 792",
                                                        "612 x 792", "612 x 792"}));
    const std::vector<Word> refs = wordsOf(pdf, "1004-REF1004");
    ASSERT_EQ(refs.size(), 3u);
    // Each reference starts where the form puts it, its baseline just above the box's bottom.
    const struct {
        int page;
        double x, y;
    } expected[] = {{1, 1.75, 0.65}, {4, 0.35, 0.85}, {5, 7.00, 0.85}};
    for (size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(refs[i].page, expected[i].page);
        EXPECT_NEAR(refs[i].xMin, expected[i].x * kPt, 1.0) << i;
        EXPECT_GT(refs[i].yMax, expected[i].y * kPt - 0.5) << i;
        EXPECT_LT(refs[i].yMax, expected[i].y * kPt + 3.0) << i;
    }
}

TEST_F(DocumentPdf, DisposalNoticeRunsUpThePageAndTheStatementAcrossIt) {
    kit.loadOrder(1008);
    kit.batch = BatchMark{"", dates::EncodeDate(2021, 3, 2)};
    const std::string pdf = kit.ws.tempFolder() + "disposal.pdf";
    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    DocumentContext c = context(printer);
    c.frame.StartPrintJob("Disposal", "Portrait", "Duplex");
    NotU300(c, 1, "");
    printer.NewPage();
    SofFU500(c);
    c.frame.EndPrintJob();

    EXPECT_EQ(pageSizes(pdf), (std::vector<std::string>{"612 x 792", "612 x 792"}));
    const std::vector<Word> refs = wordsOf(pdf, "1008-REF1008");
    ASSERT_EQ(refs.size(), 2u);
    // Turned: the text's baseline is the line x 0.35, and it reads upwards from y 9.40.
    EXPECT_EQ(refs[0].page, 1);
    EXPECT_LT(refs[0].xMin, 0.35 * kPt);
    EXPECT_NEAR(refs[0].xMax, 0.35 * kPt, 3.0);
    EXPECT_NEAR(refs[0].yMax, 9.40 * kPt, 1.0);
    EXPECT_GT(refs[0].yMax - refs[0].yMin, refs[0].xMax - refs[0].xMin);
    EXPECT_EQ(refs[1].page, 2);
    EXPECT_NEAR(refs[1].xMin, 1.50 * kPt, 1.0);
    EXPECT_EQ(wordsOf(pdf, "03/02/2021").size(), 2u);  // the batch's day, twice
    // The contact signs in a script face, embedded beside the plain one.
    std::string fonts;
    for (const std::string& font : fontsOf(pdf)) fonts += font + " ";
    EXPECT_NE(fonts.find("DancingScript"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
}

TEST_F(DocumentPdf, NoticesPlaceTheirTextsWithinAThirtiethOfAnInch) {
    kit.loadOrder(1006);
    kit.order.Lic = "5XYZ987";
    kit.state.PartyLines[1] = Lines{"ADDRESSEE ONE", "", "", "", "R", ""};
    kit.state.PartyCount = 1;
    const std::string pdf = kit.ws.tempFolder() + "notices.pdf";
    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    DocumentContext c = context(printer);
    c.frame.StartPrintJob("Notice", "Portrait", "Duplex");
    NotVLong(c, 1, "06/01/2021");  // the form and the addressee's page
    printer.NewPage();
    PrintStoredNotice(c, 1, "06/01/2021");
    c.frame.EndPrintJob();

    constexpr double kTolerance = 0.03 * kPt;
    EXPECT_EQ(pageSizes(pdf), (std::vector<std::string>{"612 x 792", "612 x 792", "612 x 792"}));
    // Turned: the text runs up the page from y along the line x (its baseline; the word's box
    // reaches beyond it only by the descent).
    const std::vector<Word> lic = wordsOf(pdf, "5XYZ987");
    ASSERT_EQ(lic.size(), 2u);
    EXPECT_EQ(lic[0].page, 1);
    EXPECT_NEAR(lic[0].yMax, 10.35 * kPt, kTolerance);
    EXPECT_NEAR(lic[0].xMax, 2.37 * kPt, kTolerance);
    EXPECT_GT(lic[0].yMax - lic[0].yMin, lic[0].xMax - lic[0].xMin);
    // Upright: left end at x, baseline at y.
    EXPECT_EQ(lic[1].page, 3);
    EXPECT_NEAR(lic[1].xMin, 3.10 * kPt, kTolerance);
    EXPECT_NEAR(lic[1].yMax, 4.15 * kPt, kTolerance);
    const std::vector<Word> ref = wordsOf(pdf, "REF1006");
    ASSERT_EQ(ref.size(), 2u);  // the form's reference is one word: "1006-REF1006"
    EXPECT_EQ(ref[0].page, 2);  // the addressee's page: "1006 REF1006" at (1.25, 2.48)
    EXPECT_NEAR(ref[0].yMax, 2.48 * kPt, kTolerance);
    const std::vector<Word> number = wordsOf(pdf, "1006");
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(number[0].page, 2);
    EXPECT_NEAR(number[0].xMin, 1.25 * kPt, kTolerance);
    const std::vector<Word> addressee = wordsOf(pdf, "ONE");
    ASSERT_EQ(addressee.size(), 3u);
    EXPECT_NEAR(addressee[1].yMax, 2.72 * kPt, kTolerance);
    EXPECT_NEAR(addressee[2].yMax, 2.96 * kPt, kTolerance);
}

// Each batch report is a job of its own: the mail log and the transmittal across the page,
// labels down it, every text starting where its layout puts it.
TEST_F(DocumentPdf, BatchReportsPrintWhereTheirLayoutsPutThem) {
    const TDateTime day = dates::EncodeDate(2021, 3, 2);
    for (int n : {1004, 1006}) {
        kit.loadOrder(n);
        kit.order.Lien = day;
        kit.order.DMV2 = "94071118990000000018";
        ASSERT_TRUE(kit.order.Save(n));
    }
    const struct {
        const char* name;
        std::function<void(DocumentContext&)> print;
        const char* size;
        QString word;
        double x, y;
    } reports[] = {
        {"maillog",
         [&](DocumentContext& c) { StartMailLog(c, "94071118990000000018", false, false, day); },
         "792 x 612", "PAGE:", 9.75, 0.85},
        {"transmittal", [&](DocumentContext& c) { PrintLongTransmittal(c, day); }, "792 x 612",
         "R-4471", 8.35, 1.33},
        {"labels",
         [&](DocumentContext& c) {
             PrintInvoiceLabels(c, {"C2", "B1"});
         },
         "612 x 792", "COAST", 0.75, 0.5},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        const std::string pdf = kit.ws.tempFolder() + r.name + ".pdf";
        TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
        DocumentContext c = context(printer);
        r.print(c);
        EXPECT_EQ(pageSizes(pdf), std::vector<std::string>{r.size});
        const std::vector<Word> words = wordsOf(pdf, r.word);
        ASSERT_EQ(words.size(), 1u);
        EXPECT_NEAR(words[0].xMin, r.x * kPt, 1.0);
        EXPECT_GT(words[0].yMax, r.y * kPt - 0.5);
        EXPECT_LT(words[0].yMax, r.y * kPt + 3.0);
    }
}

TEST_F(DocumentPdf, CertificationBillOfSaleAndAgreementPutTheirTextsWhereTheFormsWantThem) {
    kit.loadOrder(1001);
    kit.order.Sale = dates::EncodeDate(2024, 1, 10);
    TXbDataSet& customers = kit.data->tbCustomers;
    ASSERT_TRUE(customers.Locate("CUSCODE", Variant("B1"), 0));
    customers.Edit();
    customers.FieldByName("USENEWBS").SetAsString("T");
    customers.Post();
    const std::string pdf = kit.ws.tempFolder() + "certifications.pdf";
    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    DocumentContext c = context(printer);
    c.frame.StartPrintJob("Certification", "Portrait", "Duplex");
    CertVShort(c);
    printer.NewPage();
    ASSERT_TRUE(NewBS(c));
    printer.NewPage();
    PrintCPA(c);
    c.frame.EndPrintJob();

    EXPECT_EQ(pageSizes(pdf), (std::vector<std::string>(3, "612 x 792")));
    // Each text starts within 0.03 in of its place, its baseline within 0.03 in above the
    // bottom of its box (the font's descent).
    constexpr double kTolerance = 0.03 * kPt;
    const struct {
        const char* text;
        int page;
        double x, y;
    } expected[] = {
        {"1001-REF1001", 1, 6.75, 1.0},       {"1HGCM82633A101001", 1, 5.4, 2.12},
        {"01/10/2024", 1, 1.91, 5.62},        {"01/10/2024", 1, 1.51, 10.45},
        {"1001-REF1001", 2, 7.0, 0.5},        {"1HGCM82633A101001", 2, 0.7, 1.78},
        {"01/10/2024", 2, 6.1, 7.96},         {"REF1001", 3, 3.65, 0.77},
        {"1HGCM82633A101001", 3, 2.55, 2.43}, {"REF1001", 3, 1.55, 9.73},
    };
    std::map<std::string, size_t> seen;
    for (const auto& e : expected) {
        const std::vector<Word> words = wordsOf(pdf, e.text);
        const size_t i = seen[e.text]++;
        ASSERT_LT(i, words.size()) << e.text;
        const Word& w = words[i];
        EXPECT_EQ(w.page, e.page) << e.text;
        EXPECT_NEAR(w.xMin, e.x * kPt, kTolerance) << e.text << " page " << e.page;
        EXPECT_GE(w.yMax, e.y * kPt) << e.text << " page " << e.page;
        EXPECT_LE(w.yMax, e.y * kPt + kTolerance) << e.text << " page " << e.page;
    }
}

}  // namespace

namespace {

// The order with every text column as wide as it holds (its row, its customer's, its agency's,
// its parties' and the company's), and the party list of `partyTypes`.
void fillWithLongValues(DocumentKit& kit, int orderNo, const std::string& partyTypes) {
    TMyDataModule& dm = *kit.data;
    kit.loadOrder(orderNo);
    widen(dm.tbOrders, {"TYPE", "HOLD", "STATE", "CUSTOMER", "DMV1", "DMV2", "DMV3", "TOWTYPE",
                        "AGENCY", "REQTIME"});
    widenAmounts(dm.tbOrders);
    if (dm.tbCustomers.Locate("CUSCODE", Variant(kit.order.Customer), 0)) {
        widen(dm.tbCustomers, {"CUSCODE", "STATE", "REP", "BLOCKSTR"});
        widenAmounts(dm.tbCustomers);
    }
    if (dm.tbAgencies.Locate("AGENCY", Variant(kit.order.Agency), 0))
        widen(dm.tbAgencies, {"AGENCY", "PSTATE", "PCC"});
    TXbDataSet& parties = dm.tbRLI;
    for (parties.First(); !parties.Eof(); parties.Next())
        if (parties.FieldByName("ORDER").AsInteger() == orderNo)
            widen(parties, {"CERTNO", "CONTROL", "TYPE", "STATE"});
    dm.tbCompany.First();
    widen(dm.tbCompany, {"IDBLOCK", "SERIAL", "CST"});
    widenAmounts(dm.tbCompany);
    kit.company.Load();
    kit.loadOrder(orderNo);
    TPrintState& s = kit.state;
    s.PartyLines = {};
    for (size_t i = 1; i <= partyTypes.size(); ++i)
        s.PartyLines[i] = Lines{widest(40),
                                widest(40),
                                widest(40),
                                widest(30) + ", CA 94080-1234",
                                std::string(1, partyTypes[i - 1]),
                                ""};
    s.PartyCount = static_cast<int>(partyTypes.size());
}

// Values as long as the columns hold, with ordinary letters, and the parties of `partyTypes`:
// for the documents whose every text is not yet kept to its room with the widest letters.
void fillWithOrdinaryLongValues(DocumentKit& kit, int orderNo, const std::string& partyTypes) {
    kit.loadOrder(orderNo);
    TOrder& o = kit.order;
    o.CustName = "MOUNTAIN VIEW WAREHOUSE MANAGEMENT GROUP";
    o.CustAddress = "12345 WESTMORELAND BOULEVARD BUILDING 40";
    o.CustCity = "RANCHO SANTA MARGARITA WEST, CA";
    o.CustAddress2 = "98765 NORTHWESTERN MEMORIAL HIGHWAY #100";
    o.CustMCity = "SOUTH SAN FRANCISCO HEIGHTS, CA";
    o.CustZip = o.CustMZip = "94080-1234";
    o.CustPhone1 = "(650) 555-1234 x7890";
    o.CustBar = "ARD00123456789W";
    o.Make = "MERCEDESBZ";
    o.Model = "GRANDWAGON";
    o.Body = "WAGON";
    o.Make2 = "WELLSCARGO";
    o.Lic = o.Lic2 = "8WMW888";
    o.Vin = o.Vin2 = "WDDGF8AB9EA945781234";
    o.Engno = "MW4D20481WX839201MWX";
    o.TStatus = "SALVAGE WRECKED AUTO";
    o.PName = "METROPOLITAN WATERWAYS AUTHORITY POLICE";
    o.PAdd = "4400 WESTMORELAND BOULEVARD SUITE 1200A";
    o.PCity = "RANCHO SANTA MARGARITA WEST";
    o.Instr = "1 " + std::string(78, 'W');
    kit.company.CName = "WESTERN MOUNTAIN TOWING AND RECOVERY INC";
    kit.company.Address = kit.company.Address2 = o.CustAddress;
    kit.company.City = kit.company.MCity = o.CustCity;
    kit.company.Contact = "MAXIMILIAN WORTHINGTON";
    TPrintState& s = kit.state;
    s.PartyLines = {};
    for (size_t i = 1; i <= partyTypes.size(); ++i)
        s.PartyLines[i] = Lines{"WORLDWIDE MOTOR WARRANTY ACCEPTANCE CORP " + std::to_string(i),
                                "ATTN WARRANTY RECOVERY DEPARTMENT",
                                "98765 NORTHWESTERN HWY",
                                "SOUTH SAN FRANCISCO HEIGHTS, CA 94080",
                                std::string(1, partyTypes[i - 1]),
                                ""};
    s.PartyCount = static_cast<int>(partyTypes.size());
}

// A PDF that also counts the characters it is asked to print: pdftotext drops those that fall
// beyond the page, so the two counts differ when a text runs off the sheet.
class CountingPdf final : public PrintBackend {
  public:
    explicit CountingPdf(const std::string& file) : pdf_(file) {}
    int printed = 0;
    RecordingBackend recorder;  // every operation, for measuring the texts in their fonts

    bool supportsDuplex() const override { return pdf_.supportsDuplex(); }
    double resolution() const override { return pdf_.resolution(); }
    void begin(const PrintJob& job) override {
        recorder.begin(job);
        pdf_.begin(job);
    }
    void newPage(TOrientation o) override {
        recorder.newPage(o);
        pdf_.newPage(o);
    }
    void turnPage(TOrientation o) override {
        recorder.turnPage(o);
        pdf_.turnPage(o);
    }
    void setDuplex(bool on) override { pdf_.setDuplex(on); }
    void end() override { pdf_.end(); }
    std::string outputFile() const override { return pdf_.outputFile(); }
    void drawText(double x, double y, int rotation, const PrintFont& font,
                  const QString& text) override {
        for (QChar ch : text) printed += !ch.isSpace();
        recorder.drawText(x, y, rotation, font, text);
        pdf_.drawText(x, y, rotation, font, text);
    }
    void drawLine(double x1, double y1, double x2, double y2, int pen) override {
        pdf_.drawLine(x1, y1, x2, y2, pen);
    }
    void drawRect(double x1, double y1, double x2, double y2, int pen, BrushStyle brush,
                  std::uint32_t color) override {
        pdf_.drawRect(x1, y1, x2, y2, pen, brush, color);
    }
    void drawImage(double x1, double y1, double x2, double y2, const QImage& image) override {
        pdf_.drawImage(x1, y1, x2, y2, image);
    }

  private:
    PdfBackend pdf_;
};

// The characters of a word as printed ("&amp;" is one).
int characters(const Word& w) {
    return QString::fromStdString(w.text)
        .replace("&amp;", "&")
        .replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&apos;", "'")
        .size();
}

bool overlap(const Word& a, const Word& b) {
    // A text's box takes in the font's whole ascent and descent; lines of a form sit closer
    // than that, so only the middle of each box counts.
    auto inner = [](const Word& w) {
        const double h = w.yMax - w.yMin;
        return std::array<double, 4>{w.xMin + 0.5, w.yMin + 0.25 * h, w.xMax - 0.5,
                                     w.yMax - 0.25 * h};
    };
    const auto p = inner(a), q = inner(b);
    return p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3];
}

}  // namespace

namespace {

constexpr const char* kBatch = "94071118990000000018";
const TDateTime kMailDay = dates::EncodeDate(2024, 2, 1);

// The current order mailed in the batch kBatch on kMailDay, with a certified legal owner.
void mailInBatch(DocumentContext& c) {
    c.order.DMV2 = kBatch;
    c.order.Lien = kMailDay;
    ASSERT_TRUE(c.order.Save(c.order.Order));
    TXbDataSet& parties = c.data.tbRLI;
    for (parties.First(); !parties.Eof(); parties.Next())
        if (parties.FieldByName("ORDER").AsInteger() == c.order.Order) {
            parties.Edit();
            parties.FieldByName("CERTNO").SetAsString("70001234567890123456");
            parties.Post();
        }
}

// The current order's customer six times: two rows of labels, every column filled.
std::vector<std::string> sixCustomers(DocumentContext& c) {
    return std::vector<std::string>(6, trimmedText(c.order.Customer));
}

}  // namespace

namespace {

// The values a pass of the long-values test prints with.
enum class Values {
    Ordinary,     // long values of ordinary letters
    Widest,       // every text column filled to its width with the widest letters
    WidestTower,  // the same, printed by a towing company for itself (its own layouts)
};

// Every document printed with long values: no text of a page runs into another or past the
// sheet's edge, and a cut value keeps a blank's width from the next text.
class LongValuesPdf : public DocumentPdf {
  protected:
    void printEach(Values values);
};

void LongValuesPdf::printEach(Values values) {
    using Print = std::function<void(DocumentContext&)>;
    const char* kMany = "BRLIIIIIIIIIIII";
    // The notices place their parties in slots of their own; a few fill them, the most do not.
    const char* kFew = "RLII";
    const char* kFifteen = "RLIIIIIIIIIIIII";
    // The kit's vector forms print texts of their own at fixed places; here they draw nothing,
    // so that only the documents' own texts are measured.
    TXbDataSet& elements = kit.data->tbFData;
    for (elements.First(); !elements.Eof(); elements.Next()) {
        elements.Edit();
        elements.FieldByName("TYPE").SetAsString("-");
        elements.Post();
    }
    // The ad request with the customer's paper: a newspaper whose phone is the customer's and
    // every other column as wide as it holds.
    const Print adRequestWithPaper = [this](DocumentContext& c) {
        kit.addRow("tbNewspapers", {});
        widen(c.data.tbNewspapers, {});
        TXbDataSet& customers = c.data.tbCustomers;
        ASSERT_TRUE(customers.Locate("CUSCODE", Variant(c.order.Customer), 0));
        c.data.tbNewspapers.Edit();
        c.data.tbNewspapers.FieldByName("PHONE").SetAsString(
            customers.FieldByName("NEWSPHONE").AsString());
        c.data.tbNewspapers.Post();
        AdRequest(c);
    };
    const struct {
        const char* name;
        int order;
        const char* parties;  // their types, entry 1 on
        Print print;
        bool ownJob = false;  // the document starts and ends a job of its own
    } documents[] = {
        {"one-page application", 1004, kMany,
         [](DocumentContext& c) { LongVApp(c, 0, "06/10/2010"); }},
        {"two-page application", 1004, "IIIIIIIIIIIIIII",
         [](DocumentContext& c) { LongVAppNew(c, 0, "01/05/2011"); }},
        {"boat application", 1005, "RLIIIIII",
         [](DocumentContext& c) { LongBApp(c, 0, "01/05/2011"); }},
        {"old statement of facts", 1001, kMany, OldStatementOfFacts},
        {"vehicle certification", 1001, kMany, [](DocumentContext& c) { CertVShort(c); }},
        {"boat certification", 1020, kMany, [](DocumentContext& c) { CertBShort(c); }},
        {"long vehicle certification", 1004, kMany, [](DocumentContext& c) { CertVLong(c); }},
        {"long boat certification", 1005, kMany, [](DocumentContext& c) { CertBLong(c); }},
        {"bill of sale (262)", 1001, kMany,
         [](DocumentContext& c) {
             // Printed only for a customer who uses it.
             TXbDataSet& customers = c.data.tbCustomers;
             ASSERT_TRUE(customers.Locate("CUSCODE", Variant(trimmedText(c.order.Customer)), 0));
             customers.Edit();
             customers.FieldByName("USENEWBS").SetAsString("T");
             customers.Post();
             EXPECT_TRUE(NewBS(c));
         }},
        {"credit protection agreement", 1001, kMany, [](DocumentContext& c) { PrintCPA(c); }},
        {"report of stored vehicle", 1001, kMany, DOJNotice},
        {"notice of stored vehicle", 1001, kMany,
         [](DocumentContext& c) { PrintStoredNotice(c, 1, "06/01/2021"); }},
        {"disposal statement of facts", 1008, kMany, SofFU500},
        {"disposal statement, tow type E", 1008, kMany, SofFU500e},
        {"old disposal statement, tow type E", 1008, kMany, SofFU300e},
        {"declaration, tow type E", 1008, kMany, DofOppe},
        {"warranty", 1001, kMany, [](DocumentContext& c) { Warrenty(c, 1); }},
        {"notice of transfer", 1001, kMany, NoticeOfTransfer},
        {"bill of sale (135)", 1001, kMany, BillOfSale},
        {"two-page statement of facts", 1001, kMany, StatementOfFacts},
        {"application for registration", 1001, kMany, AppForRegistration},
        {"application to continue", 1006, kMany, PrintAppToConintue},
        {"trouble ticket", 1001, kMany, TroubleTicket},
        {"billing notice", 1004, kMany, [](DocumentContext& c) { BillingInvoice(c, 1); }},
        {"notice and billing", 1001, kMany, [](DocumentContext& c) { PrintNBI(c, 1, 0); }},
        {"cover sheet", 1004, kMany,
         [](DocumentContext& c) {
             c.order.Lien = kMailDay;  // its caption then has a value beside it
             CoverSheet(c);
         }},
        {"long notice", 1004, kFew, [](DocumentContext& c) { NotVLong(c, 1, "06/01/2021"); }},
        {"long boat notice", 1005, kFew, [](DocumentContext& c) { NotBLong(c, 1, "06/01/2021"); }},
        {"disposal notice", 1008, kFew, [](DocumentContext& c) { NotU300(c, 1, ""); }},
        {"disposal notice, tow type E", 1008, kFew, [](DocumentContext& c) { NotU300e(c, 1, ""); }},
        {"short notice", 1001, kFew, [](DocumentContext& c) { NotVShort(c, 1, "06/01/2021"); }},
        {"short boat notice", 1003, kFew,
         [](DocumentContext& c) { NotBShort(c, 1, "06/01/2021"); }},
        {"long notice, 15 parties", 1004, kFifteen,
         [](DocumentContext& c) { NotVLong(c, 1, "06/01/2021"); }},
        {"long boat notice, 15 parties", 1005, kFifteen,
         [](DocumentContext& c) { NotBLong(c, 1, "06/01/2021"); }},
        {"disposal notice, tow type E, 15 parties", 1008, kFifteen,
         [](DocumentContext& c) { NotU300e(c, 1, ""); }},
        {"short notice, 15 parties", 1001, kFifteen,
         [](DocumentContext& c) { NotVShort(c, 1, "06/01/2021"); }},
        {"short boat notice, 15 parties", 1003, kFifteen,
         [](DocumentContext& c) { NotBShort(c, 1, "06/01/2021"); }},
        {"boat application, 15 parties", 1005, kFifteen,
         [](DocumentContext& c) { LongBApp(c, 0, "01/05/2011"); }},
        {"disposal notice, 15 parties", 1008, kFifteen,
         [](DocumentContext& c) { NotU300(c, 1, ""); }},
        {"ad request", 1001, kMany, adRequestWithPaper},
        {"ad request, towed boat", 1020, kMany, adRequestWithPaper},
        {"out-of-state DMV letter", 1002, kMany,
         [](DocumentContext& c) {
             // The state's office, its every column as wide as it holds.
             ASSERT_TRUE(c.data.tbDMV.Locate("STATE", Variant("NV"), 0));
             widen(c.data.tbDMV, {"STATE"});
             OSDMVLetter(c, false);
         }},
        {"long transmittal", 1004, kMany,
         [](DocumentContext& c) {
             c.order.Lien = kMailDay;
             ASSERT_TRUE(c.order.Save(c.order.Order));
             PrintLongTransmittal(c, kMailDay);
         },
         true},
        {"mail log", 1001, kMany,
         [](DocumentContext& c) {
             mailInBatch(c);
             StartMailLog(c, kBatch, true, true, kMailDay);
         },
         true},
        {"green card labels", 1001, kMany,
         [](DocumentContext& c) {
             mailInBatch(c);
             StartMailLog(c, kBatch, true, true, kMailDay);
             PrtGreenCardLabels(c, kBatch);
         },
         true},
        {"customer labels", 1001, kMany,
         [this](DocumentContext& c) {
             kit.dialogs.expectMessage(ui::MessageKind::Information, "6 Customers found");
             PrintCustomerLabels(c, sixCustomers(c));
         },
         true},
        {"invoice labels", 1001, kMany,
         [](DocumentContext& c) { PrintInvoiceLabels(c, sixCustomers(c)); }, true},
        {"customer labels page", 1001, kMany,
         [](DocumentContext& c) {
             ASSERT_TRUE(c.data.tbCustomers.Locate("CUSCODE", Variant(c.order.Customer), 0));
             PrintCustomerLabelSheet(c, 1);
         },
         true},
        {"vehicle report", 1001, kMany,
         [](DocumentContext& c) {
             c.company.Pause = false;
             PrintVehicleReport(c, {widest(80), widest(80)});
         }},
        {"soldier letter", 1001, kMany,
         [](DocumentContext& c) {
             // To one of the order's parties, from a customer with a long name.
             ASSERT_TRUE(c.data.tbSingleRLIs.Locate("ORDER", Variant(1001), 0));
             TXbDataSet& customers = c.data.tbCustomers;
             ASSERT_TRUE(customers.Locate("CUSCODE", Variant(trimmedText(c.order.Customer)), 0));
             customers.Edit();
             customers.FieldByName("CNAME").SetAsString(c.order.CustName);
             customers.FieldByName("PHONE1").SetAsString(c.order.CustPhone1);
             customers.Post();
             c.order.Instr1 = c.order.PName;
             PrintSoliderLetter(c);
         }},
    };
    const bool widestValues = values != Values::Ordinary;
    for (const auto& d : documents) {
        if (widestValues)
            fillWithLongValues(kit, d.order, d.parties);
        else
            fillWithOrdinaryLongValues(kit, d.order, d.parties);
        const std::string pdf = kit.ws.tempFolder() + d.name + ".pdf";
        int printed = 0;
        std::vector<std::string> faults;
        {
            auto backend = std::make_unique<CountingPdf>(pdf);
            CountingPdf& counter = *backend;
            TReportPrinter printer(std::move(backend));
            DocumentContext c = context(printer);
            c.isTower = values == Values::WidestTower;
            if (!d.ownJob) c.frame.StartPrintJob("Long values", "Portrait", "Duplex");
            d.print(c);
            if (!d.ownJob) c.frame.EndPrintJob();
            printed = counter.printed;
            faults = placementFaults(counter.recorder);
        }
        const std::vector<std::string> sizes = pageSizes(pdf);
        const std::vector<Word> words = allWords(pdf);
        int onTheSheet = 0;
        for (const Word& w : words) onTheSheet += characters(w);
        if (onTheSheet != printed)
            faults.push_back(std::to_string(printed - onTheSheet) + " characters off the sheet");
        auto where = [](const Word& w) {
            return w.text + " (page " + std::to_string(w.page) + ", " +
                   std::to_string(int(w.xMin)) + "," + std::to_string(int(w.yMax)) + ")";
        };
        for (size_t i = 0; i < words.size(); ++i) {
            const Word& w = words[i];
            const bool wide = sizes.at(w.page - 1) == "792 x 612";
            if (w.xMin < 0 || w.yMin < 0 || w.xMax > (wide ? 792 : 612) ||
                w.yMax > (wide ? 612 : 792))
                faults.push_back(where(w) + " off the sheet");
            for (size_t j = i + 1; j < words.size() && words[j].page == w.page; ++j)
                if (overlap(w, words[j])) faults.push_back(where(w) + " over " + where(words[j]));
        }
        if (!faults.empty()) {
            std::string all;
            for (const std::string& f : faults) all += "\n  " + f;
            ADD_FAILURE() << d.name << ":" << all;
        }
    }
}

TEST_F(LongValuesPdf, LongValuesPrintNeitherOverEachOtherNorOffTheSheet) {
    printEach(Values::Ordinary);
}

TEST_F(LongValuesPdf, WidestValuesKeepToTheirRoom) { printEach(Values::Widest); }

TEST_F(LongValuesPdf, WidestValuesKeepToTheirRoomInTheTowersOwnLayouts) {
    printEach(Values::WidestTower);
}

}  // namespace

}  // namespace document_pdf_test
