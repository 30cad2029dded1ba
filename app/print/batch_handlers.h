#pragma once

class MainWindowAccess;

// The print batches on the main window: the commands that prepare a run (Vehicles1Click,
// Boats1Click, BilofSales1Click, DueDiligenceLetter1Click), the Print tab's btnOkClick,
// btnCancelPrintClick and PrintShow, and UnmarkBatch1Click.
void bindBatchHandlers(MainWindowAccess& frm);

// Runs the lien picker over the orders a batch may print (boats or vehicles) and puts the
// picked order numbers into SelectedLiens; returns how many.
int SelectLiensToPrint(MainWindowAccess& frm, bool boats);
