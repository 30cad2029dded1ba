#pragma once

#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/main_window_fixture.h"

class QLineEdit;
class RecordingBackend;
class TOrdersTab;
class TReportPrinter;

// An office's data folder with five orders of two customers (order 1001 with three parties and
// two DMV records), logged in as the supervisor, the Orders tab showing order 1001 and the
// report printer recording.
//   1001 BAYTOW  SV  DMV record asked, control K123, mailing date never set (1899)
//   1002 BAYTOW  LV  printed, mailed
//   1003 BAYTOW  CV  nothing asked
//   1004 SEASIDE SB  request date never set (1899)
//   1005 O'B"1   RV
class OrdersDesk {
  public:
    using Row = std::vector<std::pair<std::string, std::string>>;

    OrdersDesk();
    ~OrdersDesk();

    // Appends rows to a table through the data module's dataset of that name.
    void add(const std::string& dataset, const std::vector<Row>& rows);

    QLineEdit* box(const char* name) const;
    QString shown(const char* name) const;
    // Empties the box and types `text` into it, key by key.
    void type(const char* name, const QString& text);
    void click(const char* name);
    // A JOB.DBF column of record `recNo` as the file holds it, trailing blanks dropped (dates
    // as yyyymmdd).
    std::string stored(int recNo, const char* column) const;
    // A column of order `orderNo` read back through a dataset of its own (memo columns too).
    std::string storedMemo(int orderNo, const char* column) const;
    // The rows of JOB.DBF as the file holds them.
    int rowCount() const;
    // The texts the recorder received, one line each ("text 0.250 0.750 r0 "Arial" 9 ...").
    std::vector<std::string> printed() const;

    MainWindowFixture f;
    TfrmMain& w;
    TOrdersTab& tab;
    RecordingBackend* recorder = nullptr;
    std::unique_ptr<TReportPrinter> printer;
};
