#pragma once

class MainWindowAccess;

// Binds the Accounting tab's handlers, the rate table, and the statements and aging report of
// the menus and of the Customers tab's print button.
void bindAccountingHandlers(MainWindowAccess& frm);
