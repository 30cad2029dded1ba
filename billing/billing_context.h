#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date_format.h"

struct DocumentContext;
struct BillingContext;

// What the user gave the invoice dialog: the mailing date as typed ("mm/dd/yyyy", empty for
// none), the copies of each invoice and the message lines printed on every invoice of the run.
struct InvoiceRequest {
    std::string mailDate;
    int copies = 1;
    std::vector<std::string> messageLines;
};

// Numbers and prints the pending invoice lines; every billing command ends in it.
using InvoiceRun =
    std::function<void(BillingContext&, int copies, const std::vector<std::string>& messageLines)>;

// What a billing command works on and how it meets the user: the main window's data module,
// records and print state, the invoice dialog, the progress label, the Orders tab and the
// invoice run. Empty callbacks do nothing (a run without a window).
struct BillingContext {
    explicit BillingContext(DocumentContext& documents) : docs(documents) {}

    DocumentContext& docs;
    // The invoice dialog with its invoice-number controls hidden; nothing on Cancel.
    std::function<std::optional<InvoiceRequest>()> askRequest;
    // The progress label: shown or hidden, and its text.
    std::function<void(bool)> showProgress;
    std::function<void(const std::string&)> progressText;
    // The busy cursor on or off.
    std::function<void(bool)> busy;
    // The Orders tab's order filter set to "All Orders".
    std::function<void()> allOrders;
    // The order on screen read again by its number and shown.
    std::function<void()> reloadShownOrder;
    // Told how many invoice lines a Batch Liens run billed, once its invoices are printed.
    std::function<void(size_t)> billed;
    std::function<TDateTime()> today = dates::Today;
    InvoiceRun invoiceRun;

    void setProgress(const std::string& text) const {
        if (progressText) progressText(text);
    }
};
