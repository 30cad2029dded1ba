/*
 * Builds a windowless workstation: the data module, a printer that records, and document and
 * billing contexts that refer to the desk's own members.
 */
#include "support/billing_desk.h"

#include "data/data_module.h"
#include "platform/print/recording_backend.h"

BillingDesk::BillingDesk(const std::string& settingsFile, InvoiceRequest request)
    : data_(std::make_unique<TMyDataModule>(settingsFile)),
      printer_(std::make_unique<TReportPrinter>(std::make_unique<RecordingBackend>())) {
    company_.Load();
    docs_ = std::make_unique<DocumentContext>(
        DocumentContext{TPrintFrame(*printer_, state_, *data_, formImages_, formNumbers_,
                                    TMyDataModule::GetTempFolder()),
                        state_, *data_, order_, company_, customer_, rli_, ksr_, mailLog_,
                        newspaper_, company_.Pause, std::nullopt});
    billing_ = std::make_unique<BillingContext>(*docs_);
    billing_->askRequest = [request] { return std::optional<InvoiceRequest>(request); };
}

// The contexts go before the printer and data module they refer to, and both of those go before
// the remaining members.
BillingDesk::~BillingDesk() {
    billing_.reset();
    docs_.reset();
    printer_.reset();
    data_.reset();
}
