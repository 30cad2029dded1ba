#pragma once

class MainWindowAccess;

// Binds Add, Find and Check VIN of the Orders tab by name in the window's handler table.
void bindNewOrderHandlers(MainWindowAccess& frm);
