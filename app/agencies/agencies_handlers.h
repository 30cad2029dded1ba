#pragma once

class TfrmMain;

// Binds the Agencies tab's handlers (FillAgency, btnAg...Click) and its buttons.
void bindAgenciesHandlers(TfrmMain& frm);
