/*
 * Sets up an office on the Orders tab. The constructor appends customers, orders, parties (tbRLI)
 * and DMV records (tbKSRs), then logs in through f.start() and puts a recording printer in the
 * window's place. Tests drive the tab through box, type and click. They read results back from the
 * file with stored, storedMemo and rowCount, and from the recorder with printed. Rows are added
 * before start(); the printer is handed to the window after it, and the destructor takes it back.
 */
#include "support/orders_desk.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/date_box.h"
#include "app/orders/orders_tab.h"
#include "data/data_module.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

// f is the first member, so the window exists before w and tab are bound to it.
OrdersDesk::OrdersDesk() : w(*f.frm), tab(*f.frm->tsOrders) {
    // Two customers: a full one, and one whose code and name hold quote characters. Order 1004
    // names SEASIDE, which has no customer row.
    add("tbCustomers", {{{"CUSCODE", "BAYTOW"},
                         {"CNAME", "Bay Area Towing"},
                         {"ADDRESS", "1200 Harbor Way"},
                         {"CITY", "Oakland"},
                         {"ZIP", "94607"},
                         {"PHONE1", "510-555-0142"},
                         {"BAR", "ARD-20417"},
                         {"SHORT", "85"},
                         {"LONG", "125.25"},
                         {"STATE", "1"}},
                        {{"CUSCODE", "O'B\"1"}, {"CNAME", "O'Brien \"Tow\""}, {"STATE", "19"}}});
    // Dates are month/day/year text. A 12/30/1899 date is the "never set" case the header's table
    // lists for orders 1001 and 1004.
    add("tbOrders",
        {{{"ORDER", "1001"},
          {"CUSTOMER", "BAYTOW"},
          {"DATE", "11/01/2026"},
          {"DATEIN", "10/30/2026"},
          {"FDT", "10/31/2026"},
          {"REQUEST", "11/02/2026"},
          {"LIEN", "12/30/1899"},
          {"REQNO", "K123"},
          {"HOLD", "SV"},
          {"COLOR", "T-88231"},
          {"MAKE", "TOYOTA"},
          {"MODEL", "CAMRY"},
          {"YEAR", "2015"},
          {"VIN", "4T1BF1FK5FU123456"},
          {"MILE", "88123"},
          {"RLI", "3"},
          {"RERUN", "1"},
          {"TOWING", "125.5"},
          {"RATE", "45"},
          {"INSTR1", "400 MARKET ST"},
          {"FACTS", "Keys in office\r\nLeft rear damage"},
          {"ACCT", "DANA"}},
         {{"ORDER", "1002"},
          {"CUSTOMER", "BAYTOW"},
          {"HOLD", "LV"},
          {"REQNO", "K124"},
          {"FORM1", "T"},
          {"LIEN", "11/20/2026"}},
         {{"ORDER", "1003"}, {"CUSTOMER", "BAYTOW"}, {"HOLD", "CV"}},
         {{"ORDER", "1004"}, {"CUSTOMER", "SEASIDE"}, {"HOLD", "SB"}, {"REQUEST", "12/30/1899"}},
         {{"ORDER", "1005"}, {"CUSTOMER", "O'B\"1"}, {"HOLD", "RV"}, {"REQNO", "K9"}}});
    // Order 1001 has three parties, of types R, L and O. Record 2 is a party of order 1002 that
    // sits among them.
    add("tbRLI", {{{"RECNO", "1"},
                   {"ORDER", "1001"},
                   {"TYPE", "R"},
                   {"NAME", "MARIA GONZALEZ"},
                   {"ADDRESS", "48 ELM ST"},
                   {"CITY", "SAN LEANDRO"},
                   {"STATE", "CA"},
                   {"ZIP", "94577"}},
                  {{"RECNO", "2"}, {"ORDER", "1002"}, {"TYPE", "R"}, {"NAME", "OTHER ORDER"}},
                  {{"RECNO", "3"},
                   {"ORDER", "1001"},
                   {"TYPE", "L"},
                   {"NAME", "GOLDEN STATE CREDIT UNION"},
                   {"NAME2", "LOAN DEPT"},
                   {"ADDRESS", "PO BOX 7700"},
                   {"CITY", "SACRAMENTO"},
                   {"STATE", "CA"},
                   {"ZIP", "95827"}},
                  {{"RECNO", "4"}, {"ORDER", "1001"}, {"TYPE", "O"}, {"NAME", "JO LEE"}}});
    // Order 1001 has two DMV rows, both with control K123, which is also its REQNO.
    add("tbKSRs", {{{"ORDER", "1001"}, {"CONTROL", "K123"}},
                   {{"ORDER", "1002"}, {"CONTROL", "K124"}},
                   {{"ORDER", "1001"}, {"CONTROL", "K123"}}});
    // start() runs only after every table has been filled.
    f.start();
    auto backend = std::make_unique<RecordingBackend>();
    recorder = backend.get();
    // The printer owns the backend. recorder keeps a plain pointer into it, which stays valid
    // while printer lives.
    printer = std::make_unique<TReportPrinter>(std::move(backend));
    w.ReportPrinter = printer.get();
}

OrdersDesk::~OrdersDesk() {
    // The window lets go of the printer before it goes.
    w.ReportPrinter = nullptr;
}

// One module serves all the rows: each row is appended, its columns are set as text, and it is
// posted before the next row begins.
void OrdersDesk::add(const std::string& dataset, const std::vector<Row>& rows) {
    auto module = f.ws.openModule();
    TXbDataSet& ds = *module->Dataset(dataset);
    for (const Row& row : rows) {
        ds.Append();
        for (const auto& [column, value] : row) ds.FieldByName(column).SetAsString(value);
        ds.Post();
    }
}

QLineEdit* OrdersDesk::box(const char* name) const { return tab.textBox(name); }

QString OrdersDesk::shown(const char* name) const {
    const auto* date = qobject_cast<const TDateBox*>(box(name));
    // A date box gives its typed text. Any other box gives text().
    return date ? QString::fromStdString(date->typedText()) : box(name)->text();
}

void OrdersDesk::type(const char* name, const QString& text) {
    QLineEdit* edit = box(name);
    edit->clear();
    // keyClicks sends one key event per character, so the box's key handling runs as it would for
    // a user.
    QTest::keyClicks(edit, text);
}

void OrdersDesk::click(const char* name) { tab.button(name)->click(); }

std::string OrdersDesk::stored(int recNo, const char* column) const {
    // Reads the column from the file through storedColumn, not through the window's datasets, and
    // drops trailing blanks: "DANA      " becomes "DANA".
    return xbTrimRight(storedColumn(f.ws.dataFolder(), "JOB.DBF", recNo, column));
}

std::vector<std::string> OrdersDesk::printed() const {
    std::vector<std::string> texts;
    for (const std::string& line : recorder->lines())
        if (line.rfind("text ", 0) == 0) texts.push_back(line);
    return texts;
}

namespace {

// JOB.DBF opened on its own, as another part of the program would.
std::unique_ptr<TXbDataSet> openOrders(const std::string& folder) {
    // A dataset separate from the window's, so it reads what has reached the file.
    auto ds = std::make_unique<TXbDataSet>();
    ds->SetDatabaseName(folder);
    ds->SetTableName("JOB.DBF");
    ds->Open();
    return ds;
}

}  // namespace

std::string OrdersDesk::storedMemo(int orderNo, const char* column) const {
    auto ds = openOrders(f.ws.dataFolder());
    // An order number that is not found gives "(no order)" rather than a column of the current
    // record.
    if (!ds->Locate("ORDER", Variant(orderNo), 0)) return "(no order)";
    return ds->FieldByName(column).AsString();
}

// Counts through a fresh dataset, so rows the window has posted to the file are included.
int OrdersDesk::rowCount() const { return openOrders(f.ws.dataFolder())->RecordCount(); }
