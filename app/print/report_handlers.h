#pragma once

class MainWindowAccess;

// Binds the Print menu's batch reports: "Mail Log" (MailLogClick), "Green Card Labels"
// (GreenCardLabels1Click), "Customer Labels" (CustomerLabels1Click), "Invoice Labels"
// (InvoiceLabels1Click) and "Long Lien Transmittal" (LongLienTransmittal1Click); and
// LienHolderReport1Click, the Long Lien Listing's own settings dialog, which no menu reaches.
void bindReportHandlers(MainWindowAccess& frm);
