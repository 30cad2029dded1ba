#pragma once

class MainWindowAccess;

// Binds the Utilities menu's request and transmission commands (Create Transmit File,
// Re-Create Transmit File, Telecommunications) to the window's handlers. Telecommunications
// opens the modem terminal through the handler "OpenModemTerminal", which the terminal binds.
void bindTransmitHandlers(MainWindowAccess& frm);
