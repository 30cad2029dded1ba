#pragma once

class MainWindowAccess;

// Binds the Customers tab's handlers (FillCustomer, btnCst...Click) and its buttons.
void bindCustomersHandlers(MainWindowAccess& frm);
