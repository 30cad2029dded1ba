#include <QCheckBox>
#include <QLineEdit>

#include "app/main/frm_main.h"
#include "app/ms_status_bar.h"
#include "app/print/print_tab.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "documents/document_context.h"
#include "platform/core/exception.h"
#include "platform/print/report_printer.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

namespace {
const QString kPrintedTo = QStringLiteral("Printed to ");
}  // namespace

TReportPrinter& TfrmMain::printer() const {
    if (!ReportPrinter) throw Exception("There is no report printer");
    return *ReportPrinter;
}

bool TfrmMain::showsPrintedFile() const {
    return msStatusBar1->ModePane->Caption().startsWith(kPrintedTo);
}

void TfrmMain::showPrintedFile(const std::string& file) {
    const QString text = kPrintedTo + QString::fromStdString(file);
    msStatusBar1->ModePane->setCaption(text);
    fitStatusPane(msStatusBar1->ModePane, text);
}

void TfrmMain::showDataFolder() {
    TmsStatusPane& pane = *msStatusBar1->ModePane;
    const QString settings = QString::fromStdString(settingsFile_);
    // Set by the activation; a note given back before the first one names the folder too.
    if (DataFolderText.empty() && DataModule) DataFolderText = DataModule->DataFolder();
    const QString folder = ui::fromAnsi(DataFolderText);
    QString local = folder;
    if (DataModule) local = QString::fromStdString(DataModule->LocalDataFolder());
    pane.setToolTip("Data folder: " + folder + (local != folder ? " (" + local + ")" : QString()) +
                    "\nSettings file: " + settings);
    if (showsPrintedFile()) return;
    // Two clones or two settings files on one machine are told apart at a glance.
    const QString text = folder + QStringLiteral(" \u00b7 ") + settings;
    pane.setCaption(text);
    fitStatusPane(&pane, text);
}

void TfrmMain::showModeNote(const std::string& note) {
    if (note.empty()) return showDataFolder();
    const QString text = ui::fromAnsi(note);
    msStatusBar1->ModePane->setCaption(text);
    fitStatusPane(msStatusBar1->ModePane, text);
}

TMyDataModule& TfrmMain::dm() const { return DataModule ? *DataModule : dataModule(); }

void TfrmMain::tellMissingForms() {
    if (PrintState.MissingForms.empty()) return;
    std::string names;
    for (const std::string& number : PrintState.MissingForms)
        names += (names.empty() ? "" : ", ") + number;
    // Emptied first: the message must not be told again by a later command.
    PrintState.MissingForms.clear();
    ui::warning(QString::fromStdString(
        "The data folder lacks these forms; their pages printed without them: " + names +
        ". The README's \"Loading the forms\" says how to load them."));
}

TPrintFrame TfrmMain::printFrame() {
    return TPrintFrame(printer(), PrintState, dm(), MyDMVForms, FormNumbers, TempPath);
}

DocumentContext TfrmMain::Documents() {
    // The record objects exist from the start-up on.
    if (!CurrentOrder) throw Exception("The main window has not started");
    // The company's options as the row stands now: the Company tab may have changed them.
    CurrentCompany->Load();
    // A run loads other orders and customers: into copies, so the screens keep what they show.
    auto order = std::make_shared<TOrder>(*CurrentOrder);
    auto customer = std::make_shared<TCustomer>(*CurrentCustomer);
    // No batch: a batch run marks its own context with its number and day.
    return DocumentContext{printFrame(),
                           PrintState,
                           dm(),
                           *order,
                           *CurrentCompany,
                           *customer,
                           *CurrentRli,
                           *CurrentKsr,
                           *CurrentMailLog,
                           *CurrentNewspaper,
                           CurrentCompany->Pause,
                           std::nullopt,
                           Print->ckCoverSheet->isChecked(),
                           order,
                           customer};
}

bool TfrmMain::PrintTextAt(int rotation, const std::string& text, double x, double y,
                           const PrintFont& font) {
    return printFrame().PrintTextAt(rotation, text, x, y, font);
}

bool TfrmMain::PrintTextCenteredAt(int rotation, const std::string& text, double x, double y,
                                   double centre, const PrintFont& font) {
    return printFrame().PrintTextCenteredAt(rotation, text, x, y, centre, font);
}

void TfrmMain::PrintTextCentered(const std::string& text, const PrintFont& font, double centre) {
    printFrame().PrintTextCentered(text, font, centre);
}

bool TfrmMain::DrawLine(int penWidth, double x1, double y1, double x2, double y2) {
    return printFrame().DrawLine(penWidth, x1, y1, x2, y2);
}

bool TfrmMain::DrawBox(int penWidth, double x1, double y1, double x2, double y2) {
    return printFrame().DrawBox(penWidth, x1, y1, x2, y2);
}
