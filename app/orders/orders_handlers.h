#pragma once

class MainWindowAccess;

// Binds the Orders tab's handlers by name in the window's handler table and points the tab's
// controls at that table.
void bindOrdersHandlers(MainWindowAccess& frm);
