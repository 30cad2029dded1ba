#pragma once

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "billing/billing_context.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/ksr.h"
#include "data/mail_log.h"
#include "data/newspaper.h"
#include "data/order.h"
#include "data/rli.h"
#include "documents/document_context.h"
#include "documents/print_state.h"
#include "platform/print/report_printer.h"

class TMyDataModule;

// A workstation that bills without a window: the data module of a settings file, the record
// objects, a print state and a recording printer, and a billing context over them whose
// dialog answers with `request`. For programs that stand for a second workstation and for
// benchmarks.
class BillingDesk {
  public:
    BillingDesk(const std::string& settingsFile, InvoiceRequest request);
    ~BillingDesk();
    BillingDesk(const BillingDesk&) = delete;
    BillingDesk& operator=(const BillingDesk&) = delete;

    // A billing context over the desk (valid while the desk lives).
    BillingContext& context() { return *billing_; }
    TMyDataModule& data() { return *data_; }
    // The desk's report printer (recording until given another backend).
    TReportPrinter& printer() { return *printer_; }

  private:
    std::unique_ptr<TMyDataModule> data_;
    std::unique_ptr<TReportPrinter> printer_;
    TPrintState state_;
    TOrder order_;
    TCompany company_;
    TCustomer customer_;
    TRli rli_;
    TKsr ksr_;
    TMailLog mailLog_;
    TNewspaper newspaper_;
    std::vector<QImage> formImages_;
    std::vector<std::string> formNumbers_;
    std::unique_ptr<DocumentContext> docs_;
    std::unique_ptr<BillingContext> billing_;
};
