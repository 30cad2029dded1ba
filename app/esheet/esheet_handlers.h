#pragma once

class MainWindowAccess;

// Binds the eSheet tab's handlers by name and points the tab at the window's handler table.
void bindESheetHandlers(MainWindowAccess& frm);
