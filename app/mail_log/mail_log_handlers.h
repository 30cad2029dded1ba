#pragma once

class TfrmMain;

// Binds the main window's commands of the scanned mail-log pages: Utilities > "Scan Mail Logs"
// (ScanMailLogs1Click), File > "Mail Log" (MailLog1Click), the Orders tab's "Review Mail Log"
// (btnMailLogClick) and "Edit Mail Log" (btnEditMailLogClick), and PrintMailLogPage, which
// prints the current order's page on the open print job for the packets and reprints.
void bindMailLogHandlers(TfrmMain& frm);
