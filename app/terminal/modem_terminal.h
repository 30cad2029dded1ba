#pragma once

class MainWindowAccess;

// Opens the modem terminal modally over the main window and frees it when it closes.
void runModemTerminal(MainWindowAccess& frm);
// Binds the handler "OpenModemTerminal" (Telecommunications on the SRS path calls it).
void bindModemTerminal(MainWindowAccess& frm);
