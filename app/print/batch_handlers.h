#pragma once

class TfrmMain;

// The print batches on the main window: the commands that prepare a run (Vehicles1Click,
// Boats1Click, BilofSales1Click, DueDiligenceLetter1Click), the Print tab's btnOkClick,
// btnCancelPrintClick and PrintShow, and UnmarkBatch1Click.
void bindBatchHandlers(TfrmMain& frm);

// Runs the lien picker over the orders a batch may print (boats or vehicles) and puts the
// picked order numbers into SelectedLiens; returns how many.
int SelectLiensToPrint(TfrmMain& frm, bool boats);
