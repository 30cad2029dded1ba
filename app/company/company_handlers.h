#pragma once

class TfrmMain;

// Binds FillCompany and btnSaveClick, and the tab's Save button.
void bindCompanyHandlers(TfrmMain& frm);
