#pragma once

class MainWindowAccess;

// Binds the Invoicing tab: its FillInvoiceDetail, the record bar (btnIvFirstClick ...
// btnIvDeleteClick, BitBtn50Click for Find, btnIvPrintClick), bcInvCustomersChange and
// btnInvEditCustomerClick.
void bindInvoicingHandlers(MainWindowAccess& frm);

// Lines typed in the Invoicing tab's grid and not saved, before a run changes the ledger:
// "Save Changes?" (Yes saves them, No drops them). False when the user stays with them.
bool settleInvoiceTyping(MainWindowAccess& frm);
