#pragma once

class MainWindowAccess;

// Print > Reports > "Due Diligence Letter": the Print tab set up to choose, from the data
// folder's "MissingDocs.txt", the document the letter asks the customer of the order on the
// Orders tab for. Nothing is set up without such a file or an order.
void DueDiligenceLetter1Click(MainWindowAccess& frm);

// The tab's Ok in that mode: the letter alone, dated the Mail Date, stamping nothing; once it
// printed the mode ends and the tab gives its batch boxes back. What stops it is told and the
// mode stays.
void dueDiligenceOk(MainWindowAccess& frm);
