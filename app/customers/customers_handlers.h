#pragma once

class TfrmMain;

// Binds the Customers tab's handlers (FillCustomer, btnCst...Click) and its buttons.
void bindCustomersHandlers(TfrmMain& frm);
