#pragma once

#include <memory>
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
    // The day a document prints where its order has none: the day of the Print tab's run for
    // that run, else the program's own day. The Print tab's batch certified-mail number.
    TDateTime printMailDate = 0;
    std::string printCertNumber;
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
