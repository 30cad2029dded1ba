/*
 * Builds a self-contained fixture for the document code. It opens the data module from a workspace
 * and puts a recording backend behind the report printer. It then fills the tables with a company,
 * two customers, three DMV offices, seventeen orders with their parties, two KSR rows, bitmap form
 * images and five vector forms, and writes the images out as files. context() bundles a fresh
 * print frame with the kit's records into a DocumentContext for the code under test. recorder_ is
 * a raw pointer to the backend the printer owns, valid only while printer lives.
 */
#include "support/document_kit.h"

#include "data/data_module.h"
#include "documents/form_images.h"
#include "support/form_markers.h"
#include "support/form_rows.h"
#include "xb_dataset.h"

namespace {

// One element row of a vector form.
struct ElementSeed {
    // The letter of a tbFData row's TYPE column; the coordinates are written as three-decimal
    // strings, and bold and thin as T or F.
    const char* type;
    double x1, y1, x2, y2;
    int size, font;
    bool bold, thin;
    const char* text;
    const char* field;
    const char* table;
};

// Fixed three decimals, so 0.5 is written as "0.500" and 8.0 as "8.000"; 32 bytes is room enough
// for such coordinates.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

// Each row holds the order number, hold code, state, tow type and customer code, which fill()
// writes into tbOrders. Only 1020 has a tow type ("T"), and B1 and C2 are the two seeded
// customers. The list is built once and shared by every kit.
const std::vector<DocumentKit::OrderSeed>& DocumentKit::orderSeeds() {
    static const std::vector<OrderSeed> seeds = {
        {1001, "SL", "CA", "", "B1"}, {1002, "SV", "NV", "", "B1"}, {1003, "SB", "CA", "", "C2"},
        {1004, "LL", "CA", "", "B1"}, {1005, "LB", "AZ", "", "C2"}, {1006, "RL", "CA", "", "B1"},
        {1007, "RB", "CA", "", "C2"}, {1008, "VL", "CA", "", "B1"}, {1009, "VB", "CA", "", "C2"},
        {1010, "TL", "CA", "", "B1"}, {1011, "NL", "CA", "", "B1"}, {1012, "CB", "CA", "", "B1"},
        {1013, "HH", "CA", "", "B1"}, {1014, "AK", "CA", "", "C2"}, {1020, "SB", "CA", "T", "C2"},
        {1021, "TL", "CA", "", "C2"}, {1030, "SL", "OR", "", "B1"},
    };
    return seeds;
}

const std::vector<std::string>& DocumentKit::formNumbers() {
    // Each number gets a bitmap image labelled with that same number; only "656" is landscape.
    static const std::vector<std::string> numbers = {
        "135", "138a", "138b", "152",  "156-1", "156b", "166", "168",   "168a",
        "177", "178",  "256b", "280",  "31-1",  "31-2", "656", "656-1", "656-2",
        "668", "684a", "684b", "686a", "nbi",   "tnsv", "tt",  "wslb"};
    return numbers;
}

const std::vector<int>& DocumentKit::vectorFormIds() {
    // Forms 18 and 32 are portrait, the other three landscape.
    static const std::vector<int> ids = {18, 23, 32, 39, 49};
    return ids;
}

DocumentKit::DocumentKit() : DocumentKit(Options{}) {}

// recorder_ is taken before the backend moves into the printer. fill() needs the open data module,
// and reloadForms() must follow it, since it writes out the tbDMVForms rows that fill() adds.
DocumentKit::DocumentKit(Options options) {
    data = ws.openModule();
    auto backend =
        std::make_unique<RecordingBackend>(options.duplexPrinter, options.printerFailsToStart);
    recorder_ = backend.get();
    printer = std::make_unique<TReportPrinter>(std::move(backend));
    fill();
    reloadForms();
    company.Load();
}

// The printer, which owns the backend recorder_ points at, goes first, then the data module,
// before the rest of the members are destroyed.
DocumentKit::~DocumentKit() {
    printer.reset();
    data.reset();
}

// Uses the kit's own recording printer; the overload below lets a test print the same records
// through another printer.
DocumentContext DocumentKit::context() { return context(*printer); }

DocumentContext DocumentKit::context(TReportPrinter& other) {
    // A new TPrintFrame on each call, over the kit's state, data, form images and temp folder;
    // company.Pause is passed beside the company itself.
    return DocumentContext{
        TPrintFrame(other, state, *data, formImages, loadedFormNumbers, ws.tempFolder()),
        state,
        *data,
        order,
        company,
        customer,
        rli,
        ksr,
        mailLog,
        newspaper,
        company.Pause,
        batch,
        coverSheet};
}

void DocumentKit::loadOrder(int orderNo) {
    order.LoadByOrderNo(orderNo);
    // A customer code that does not load resets customer to a default TCustomer, so no earlier
    // order's customer stays behind.
    if (!customer.LoadByCode(order.Customer)) customer = TCustomer{};
}

int DocumentKit::addRow(const std::string& dataset, const RowValues& values) {
    // The dataset is looked up by name, and every value is set as a string, numbers and dates
    // included. The result is the new row's record number.
    TXbDataSet& ds = *data->Dataset(dataset);
    ds.Append();
    for (const auto& [column, value] : values) ds.FieldByName(column).SetAsString(value);
    ds.Post();
    return ds.RecNo();
}

int DocumentKit::addParty(int order, const std::string& type, const std::string& name,
                          const std::string& name2, const std::string& address,
                          const std::string& city, const std::string& st, const std::string& zip,
                          const std::string& certNo) {
    const int recNo = addRow("tbRLI", {{"ORDER", std::to_string(order)},
                                       {"TYPE", type},
                                       {"NAME", name},
                                       {"NAME2", name2},
                                       {"ADDRESS", address},
                                       {"CITY", city},
                                       {"STATE", st},
                                       {"ZIP", zip},
                                       {"CERTNO", certNo}});
    // The record number is known only after the row is posted, so a second edit writes it into the
    // row's own RECNO column. This relies on tbRLI still being on the row just appended.
    TXbDataSet& parties = data->tbRLI;
    parties.Edit();
    parties.FieldByName("RECNO").SetAsInteger(recNo);
    parties.Post();
    return recNo;
}

void DocumentKit::addFormImage(const std::string& formNumber, const std::string& label,
                               bool landscape, QSize size) {
    // Draws an image marked with `label` at `size` and stores its bitmap bytes as a new row; it is
    // seen only after reloadForms() runs.
    appendFormRow(data->tbDMVForms, formNumber, landscape, bitmapBytes(markedForm(label, size)));
}

void DocumentKit::reloadForms() {
    // Writes every current tbDMVForms row to a file, then rebuilds loadedFormNumbers and
    // formImages from scratch, one image per file.
    const FormImageFiles files = writeFormImages(data->tbDMVForms, ws.tempFolder());
    loadedFormNumbers = files.numbers;
    formImages.clear();
    for (const std::string& file : files.files)
        formImages.emplace_back(QString::fromStdString(file));
}

void DocumentKit::fill() {
    TXbDataSet& companyRow = data->tbCompany;
    // The company table's first row is edited in place, not appended.
    companyRow.First();
    companyRow.Edit();
    for (const auto& [column, value] : RowValues{{"CNAME", "Harbor Lien Services"},
                                                 {"ADDRESS", "12 Dock Street"},
                                                 {"CITY", "Oakland, CA"},
                                                 {"ZIP", "94607"},
                                                 {"PHONE1", "510-555-0100"},
                                                 {"CST", "HLS01"},
                                                 {"REGNO", "R-4471"},
                                                 {"CONTACT", "Dana Reyes"}})
        companyRow.FieldByName(column).SetAsString(value);
    companyRow.Post();

    addRow("tbCustomers", {{"CUSCODE", "B1"},
                           {"CNAME", "BAY TOW"},
                           {"ADDRESS", "400 Pier Road"},
                           {"CITY", "Alameda, CA"},
                           {"ZIP", "94501"}});
    addRow("tbCustomers", {{"CUSCODE", "C2"},
                           {"CNAME", "COAST MARINA STORAGE"},
                           {"ADDRESS", "9 Slip Lane"},
                           {"CITY", "Sausalito, CA"},
                           {"ZIP", "94965"}});

    addRow("tbDMV", {{"STATE", "NV"},
                     {"TITLE", "Nevada DMV Records"},
                     {"ADDRESS1", "555 Wright Way"},
                     {"CITY", "Carson City "},
                     {"ZIP", "89711-0250"}});
    addRow("tbDMV", {{"STATE", "AZ"},
                     {"TITLE", "Arizona MVD"},
                     {"ADDRESS1", "Title and Registration"},
                     {"ADDRESS2", "P.O. Box 2100"},
                     {"CITY", "Phoenix"},
                     {"ZIP", "85001"}});
    addRow("tbDMV", {{"STATE", "OR"},
                     {"TITLE", "Oregon DMV"},
                     {"ADDRESS1", "1905 Lana Ave NE"},
                     {"CITY", "Salem"},
                     {"ZIP", "97314"}});

    // Each order gets a color "REF" plus its number and a VIN ending in 100000 plus its number, so
    // 1001 gets "…101001". A hold ending in 'B' (SB, LB, RB, VB, CB) makes it a BAYLINER, any
    // other a HONDA, and LETTER is "T" only for kSuppressedOutOfState.
    for (const OrderSeed& s : orderSeeds())
        addRow("tbOrders", {{"ORDER", std::to_string(s.order)},
                            {"HOLD", s.hold},
                            {"STATE", s.state},
                            {"TOWTYPE", s.towType},
                            {"CUSTOMER", s.customer},
                            {"COLOR", "REF" + std::to_string(s.order)},
                            {"VIN", "1HGCM82633A" + std::to_string(100000 + s.order)},
                            {"MAKE", s.hold.back() == 'B' ? "BAYLINER" : "HONDA"},
                            {"LETTER", s.order == kSuppressedOutOfState ? "T" : "F"}});

    // Parties: a registered and a legal owner for every order, and more where an order shows
    // a rule of the list.
    for (const OrderSeed& s : orderSeeds()) {
        const std::string n = std::to_string(s.order);
        addParty(s.order, "R", "OWNER " + n, "", n + " Main St", "San Jose", "CA", "951120001");
        addParty(s.order, "L", "LENDER " + n, "LOAN DEPT", "PO Box " + n, "Fresno", "CA", "93706");
    }
    addParty(kShortVehicle, "I", "STORAGE CLAIMANT", "", "77 Yard Ave", "Hayward", "CA", "94541");
    addParty(kShortBoat, "B", "HARBOR MASTER", "", "1 Marina Blvd", "Richmond", "CA", "94804");
    addParty(kSecondUnit, "R", "TRAILER OWNER", "", "8 Hitch Ct", "Modesto", "CA", "95350");

    // Unlike addParty, these rows set RECNO directly in the same append.
    addRow("tbKSRs", {{"RECNO", "1"},
                      {"ORDER", std::to_string(kShortVehicle)},
                      {"CONTROL", "C1001"},
                      {"D_LINES", "0"},
                      {"DATA", "REG OWNER OWNER 1001"}});
    addRow("tbKSRs", {{"RECNO", "2"},
                      {"ORDER", std::to_string(kShortBoat)},
                      {"CONTROL", "C1003"},
                      {"D_LINES", "-1"},
                      {"DATA", "BOAT RECORD 1003"}});

    // The third argument is landscape, true only for "656".
    for (const std::string& formNumber : formNumbers())
        addFormImage(formNumber, formNumber, formNumber == "656");

    // Vector forms: each prints its marker text, and has a line, a box and data fields.
    for (int id : vectorFormIds()) {
        // Forms 18 and 32 get PAGE "P", the rest "L".
        const bool portrait = id == 18 || id == 32;
        addRow("tbForms", {{"FORMID", std::to_string(id)}, {"PAGE", portrait ? "P" : "L"}});
        const std::string marker = vectorFormMarker(id);
        // Each vector form has five elements: the marker text, a line, a box and two data fields,
        // ORDER from Orders and CNAME from Customer. The text element points into `marker`, which
        // lives until the end of this loop body, after its rows are written.
        const ElementSeed elements[] = {
            {"T", 0.5, 0.5, 0, 0, 0, 10, true, false, marker.c_str(), "", ""},
            {"L", 1.0, 0.5, 1.0, 8.0, 2, 0, false, false, "", "", ""},
            {"B", 2.0, 0.5, 3.0, 4.0, 1, 0, false, false, "", "", ""},
            {"D", 2.5, 1.0, 0, 0, 0, 9, false, true, "", "ORDER", "Orders"},
            {"D", 2.7, 1.0, 0, 0, 0, 9, false, false, "", "CNAME", "Customer"},
        };
        // One tbFData row per element, keyed by FORMID, with the coordinates formatted by number()
        // and the flags written as T or F.
        for (const ElementSeed& e : elements)
            addRow("tbFData", {{"FORMID", std::to_string(id)},
                               {"TYPE", e.type},
                               {"X1", number(e.x1)},
                               {"Y1", number(e.y1)},
                               {"X2", number(e.x2)},
                               {"Y2", number(e.y2)},
                               {"SIZE", std::to_string(e.size)},
                               {"FONT", std::to_string(e.font)},
                               {"BOLD", e.bold ? "T" : "F"},
                               {"THIN", e.thin ? "T" : "F"},
                               {"TEXT", e.text},
                               {"FIELD", e.field},
                               {"DATABASE", e.table}});
    }
}
