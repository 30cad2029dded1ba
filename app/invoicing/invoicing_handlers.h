#pragma once

class MainWindowAccess;

// Binds the Invoicing tab: its FillInvoiceDetail, the record bar (btnIvFirstClick ...
// btnIvDeleteClick, BitBtn50Click for Find, btnIvPrintClick), bcInvCustomersChange and
// btnInvEditCustomerClick.
void bindInvoicingHandlers(MainWindowAccess& frm);
