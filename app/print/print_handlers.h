#pragma once

class TfrmMain;

// Binds the Print menu's handlers that the print frame answers ("SetupPrinter1Click").
void bindPrintHandlers(TfrmMain& frm);
