#pragma once

class MainWindowAccess;

// Binds the single-form command ("btnPrintFormClick", "SingleForms1Click") and the customer
// reprints ("Reprints1Click").
void bindReprintHandlers(MainWindowAccess& frm);
