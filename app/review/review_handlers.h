#pragma once

class MainWindowAccess;

// Binds the Review tab's handlers (its buttons, its refreshes, the DMV-record navigator and the
// Orders tab's "Review DMV Printout") to the window's handler table and the tab's controls.
void bindReviewHandlers(MainWindowAccess& frm);

// Binds the party editor (MainWindowAccess::EditRLI), its ways in from the Orders and Review tabs,
// and Utilities > Fix RPI Records.
void bindPartyHandlers(MainWindowAccess& frm);
