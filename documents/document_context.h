#pragma once

#include <memory>
#include <optional>
#include <string>

#include "documents/print_frame.h"
#include "documents/print_state.h"
#include "platform/core/date_format.h"

class TCompany;
class TCustomer;
class TKsr;
class TMailLog;
class TMyDataModule;
class TNewspaper;
class TOrder;
class TRli;

// The batch a run prints: its certified-mail number and its mail date.
struct BatchMark {
    std::string certNumber;
    TDateTime mailDate = 0;
};

// What a document printer works on: the print frame with its report printer, the shared print
// state, the data module and the long-lived record objects of the main window (the current
// order, company, customer, party, DMV record, mail-log page and newspaper). Printers print
// one document of `order` on the job their caller opened. The main window makes one for each
// command (TfrmMain::Documents); tests make one over the documents test kit.
struct DocumentContext {
    TPrintFrame frame;
    TPrintState& state;
    TMyDataModule& data;
    TOrder& order;
    TCompany& company;
    TCustomer& customer;
    TRli& rli;
    TKsr& ksr;
    TMailLog& mailLog;
    TNewspaper& newspaper;
    // The company option "Is Tower:" as the company row held it when the command began.
    bool isTower = false;
    // Set by a batch run for its orders alone: their papers print the batch's number and day.
    // Every other print shows the order's own (documents/mailing_marks.h).
    std::optional<BatchMark> batch;
    // The Print tab's "Lien Cover Sheet" box: the customer packets of short and long final
    // liens begin with the cover sheet.
    bool coverSheet = false;
    // The run's own order and customer when `order` and `customer` are copies of the screen's
    // (TfrmMain::Documents): a run moves them to other rows, never the record on screen.
    std::shared_ptr<TOrder> ownOrder = nullptr;
    std::shared_ptr<TCustomer> ownCustomer = nullptr;

    // The records the pages print: the run's order, its customer and the company.
    PageRecords page() const { return {order, customer, company}; }
};
