#pragma once

class MainWindowAccess;

// Binds the printing and the repairs of invoices: btnIvPrintClick (the Invoicing tab's
// Print), ReprintInvoiceBatch1Click, ResetInvoices1Click and ReverseInvoices1Click.
void bindInvoiceCommands(MainWindowAccess& frm);
