#pragma once

class MainWindowAccess;

// Binds the Print menu's handlers that the print frame answers ("SetupPrinter1Click").
void bindPrintHandlers(MainWindowAccess& frm);
