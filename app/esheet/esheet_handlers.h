#pragma once

class TfrmMain;

// Binds the eSheet tab's handlers by name and points the tab at the window's handler table.
void bindESheetHandlers(TfrmMain& frm);
