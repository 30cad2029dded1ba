#pragma once

class MainWindowAccess;

// Binds the billing commands of Print > Reports > Invoices that write invoice lines
// ("Batch1Click", "CancelLongLien1Click", "BillCanceledLiens1Click", "Acqusitions1Click"), and
// Fix Invoices ("FixInvoices1Click"), which bills under the same lock.
void bindBillingHandlers(MainWindowAccess& frm);
