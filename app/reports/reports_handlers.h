#pragma once

class MainWindowAccess;

// Binds the Sales Journal, the Customer List (both under Print > Reports > Accounting) and the
// System Lists (Public Agency List, DMV List, the customer contact list) to the window's
// handlers.
void bindReportsHandlers(MainWindowAccess& frm);
