/*
 * A dialog that dials the office's host by modem, echoes the session in a terminal view and drives
 * the login and transfer script. Each trigger text from the host goes to modemscript::onTrigger
 * together with the saved login, the archive name and whether a request file waits. The reply's
 * next state, label, text to send and action are then applied. FormCreate sets paths_ and opens
 * COMPANY.DBF and MODEM.DBF, which DialClick and SetupClick read. During a transfer the terminal
 * and triggers are off until ApdProtocol1ProtocolFinish. A kept download sets unpackPending_, so
 * the archive is unpacked once the port closes, or at once on HangUpAndUnpack.
 */
#include "dmv/terminal/frm_qor_term.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "data/folder_file.h"
#include "dmv/terminal/answer_unpack.h"
#include "dmv/terminal/frm_setup_modem.h"
#include "dmv/terminal/modem_settings.h"
#include "platform/comm/hayes_dialler.h"
#include "platform/comm/terminal_view.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "platform/ui/user_dialogs.h"
#include "xb_data_folder.h"
#include "xb_text.h"

using ui::named;
namespace ms = modemscript;

namespace {

// Trailing blanks that pad the fixed-width field are dropped, so the value is sent and shown as
// typed.
std::string fieldText(TDataSet& ds, const char* column) {
    return xbTrimRight(ds.FieldByName(column).AsString());
}

// The text must contain "%s", and only its first occurrence is replaced: "Problem opening %s
// table." with "Modem" gives "Problem opening Modem table.".
std::string withValue(std::string text, const std::string& value) {
    text.replace(text.find("%s"), 2, value);
    return text;
}

}  // namespace

TfrmQorTerm::TfrmQorTerm(QWidget* parent, std::string settingsFile, dmvx::Clock clock)
    : QDialog(parent), settingsFile_(std::move(settingsFile)), clock_(std::move(clock)) {
    setObjectName("TfrmQorTerm");
    setWindowTitle("QorComm v2007.01a");
    Terminal = named(new comm::TerminalView(this), "Terminal");
    Label1 = named(new QLabel(ui::fromAnsi(kReadyLabel), this), "Label1");
    btnSetup = named(new QPushButton("Setup", this), "btnSetup");
    btnConfig = named(new QPushButton("Config", this), "btnConfig");
    btnDial = named(new QPushButton("Dial", this), "btnDial");
    btnCancel = named(new QPushButton("Cancel", this), "btnCancel");
    btnDone = named(new QPushButton("Close", this), "btnDone");
    // No button becomes the default, so Enter typed while the terminal has focus goes to the host,
    // not to a button.
    for (QPushButton* b : {btnSetup, btnConfig, btnDial, btnCancel, btnDone})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    for (QPushButton* b : {btnSetup, btnConfig, btnDial, btnCancel, btnDone}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Terminal, 1);
    layout->addLayout(buttons);

    connect(btnSetup, &QPushButton::clicked, this, &TfrmQorTerm::SetupClick);
    connect(btnConfig, &QPushButton::clicked, this, &TfrmQorTerm::ConfigClick);
    connect(btnDial, &QPushButton::clicked, this, &TfrmQorTerm::DialClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmQorTerm::CancelClick);
    connect(btnDone, &QPushButton::clicked, this, &TfrmQorTerm::DoneClick);
    connect(Terminal, &comm::TerminalView::keyBytes, this,
            [this](const QByteArray& bytes) { call_.send(bytes.toStdString()); });
    // Each event of the modem call is routed to its handler below; the handlers keep the names the
    // dialog's events had.
    connect(&call_, &comm::ModemCall::portOpened, this, &TfrmQorTerm::ApdTapiDevice1TapiPortOpen);
    connect(&call_, &comm::ModemCall::portClosed, this, &TfrmQorTerm::ApdTapiDevice1TapiPortClose);
    connect(&call_, &comm::ModemCall::callConnected, this, &TfrmQorTerm::ApdTapiDevice1TapiConnect);
    connect(&call_, &comm::ModemCall::callFailed, this, &TfrmQorTerm::ApdTapiDevice1TapiFail);
    connect(&call_, &comm::ModemCall::received, this, &TfrmQorTerm::onReceived);
    connect(&call_, &comm::ModemCall::triggerFired, this, &TfrmQorTerm::ApdComPort1TriggerData);
    connect(&call_, &comm::ModemCall::transferFinished, this,
            &TfrmQorTerm::ApdProtocol1ProtocolFinish);
    // The dialog starts inactive: received bytes are not shown and no trigger fires until a dial
    // begins.
    setTerminalActive(false);
}

// The call's signals are cut before the widgets go, so no handler runs on a half-destroyed dialog.
TfrmQorTerm::~TfrmQorTerm() { call_.disconnect(this); }

void TfrmQorTerm::FormCreate() {
    paths_ = GetPath(settingsFile_);
    for (TXbDataSet* ds : {&tbCompany, &tbModem}) {
        ds->SetDatabaseName(paths_.DataFolder());
        // Both tables are opened shared with the default lock protocol, so other users of the data
        // folder can keep them open too.
        ds->SetLockProtocol(TxbLokProtocol::Default);
        ds->SetUseDeleted(false);
        ds->SetTranslateASCII(true);
        ds->SetExclusive(false);
    }
    tbCompany.SetTableName("COMPANY.DBF");
    tbModem.SetTableName("MODEM.DBF");
    const std::pair<TXbDataSet*, const char*> opens[] = {{&tbCompany, "Company"},
                                                         {&tbModem, "Modem"}};
    // A table that fails to open is reported and left closed; the dialog is still shown.
    for (const auto& [ds, word] : opens) {
        try {
            ds->Open();
        } catch (const std::exception&) {
            ui::information(ui::fromAnsi(withValue("Problem opening %s table.", word)));
        }
    }
}

std::string TfrmQorTerm::windowsName(const std::string& name) const {
    return paths_.DataFolder() + "\\" + name;
}

// localFile is the path used for file operations, while windowsName is the form that messages
// show.
std::string TfrmQorTerm::localFile(const std::string& name) const {
    return dmvx::peerFile(paths_.LocalDataFolder(), name);
}

// Gives the name as the data folder spells it when the file exists. It gives nothing when the file
// is absent or the folder cannot be opened.
std::optional<std::string> TfrmQorTerm::dataFile(const std::string& name) const {
    try {
        const auto folder = openFolder(paths_.LocalDataFolder());
        const std::string found = folder->Find(name);
        if (folder->Exists(found)) return found;
    } catch (const std::exception&) {
        // No data folder: no file in it.
    }
    return std::nullopt;
}

void TfrmQorTerm::note(const char* text) {
    Terminal->write(std::string("\r\n\r\n ") + text + "\r\n");
}

void TfrmQorTerm::setLabel(const std::string& text) {
    Label1->setText(ui::fromAnsi(text));
    emit labelChanged(Label1->text());
}

void TfrmQorTerm::setTerminalActive(bool active) {
    Terminal->setActive(active);
    // Triggers follow the terminal, so host texts that arrive during a transfer cannot advance the
    // script.
    call_.triggers().setEnabled(active);
}

void TfrmQorTerm::DialClick() {
    // Dial stays disabled for the call. It is enabled again on each early return below, on Cancel
    // and when the port closes.
    btnDial->setEnabled(false);
    setTerminalActive(true);
    try {
        name_ = fieldText(tbModem, "NAME");
        password_ = fieldText(tbModem, "PASSWORD");
        phone_ = fieldText(tbModem, "PHONE");
        code_ = fieldText(tbCompany, "CST");
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
        btnDial->setEnabled(true);
        return;
    }
    const auto number = comm::dialString(phone_);
    // The company code is checked first. The comma expression shows the phone error and then
    // counts as a failure, so at most one of the two is reported here.
    if (!dmvx::checkCompanyCode(code_) ||
        (!number && (ui::error(ui::fromAnsi("Invalid Phone Number: " + phone_)), true))) {
        btnDial->setEnabled(true);
        return;
    }
    const ModemSettings settings = readModemSettings(settingsFile_);
    if (const auto problem = modemSettingsError(settings)) {
        ui::error(ui::fromAnsi(*problem));
        btnDial->setEnabled(true);
        return;
    }
    // Every call starts the script from its initial state, with no transfer running.
    state_ = ms::State{};
    running_ = ms::Transfer::None;
    comm::ModemLine line;
    line.device = settings.Device;
    line.speed = settings.Speed;
    line.init = settings.Init;
    line.dialTimeout = DialTimeout;
    line.hangUpGuard = HangUpGuard;
    call_.dial(line, *number);
}

void TfrmQorTerm::CancelClick() {
    call_.hangUp();
    btnDial->setEnabled(true);
}

void TfrmQorTerm::ConfigClick() {
    const ModemSettings current = readModemSettings(settingsFile_);
    TfrmModemConfig dlg(this);
    dlg.edDevice->setText(ui::fromAnsi(current.Device));
    dlg.edSpeed->setText(QString::number(current.Speed));
    dlg.edInit->setText(ui::fromAnsi(current.Init));
    if (ui::runDialog(dlg) != QDialog::Accepted) return;
    ModemSettings changed;
    changed.Device = ui::toAnsi(dlg.edDevice->text().trimmed());
    bool isNumber = false;
    // A speed that is not a number becomes 0 and is left to modemSettingsError to judge. Only
    // settings it accepts are written.
    changed.Speed = dlg.edSpeed->text().trimmed().toInt(&isNumber);
    if (!isNumber) changed.Speed = 0;
    changed.Init = ui::toAnsi(dlg.edInit->text().trimmed());
    if (const auto problem = modemSettingsError(changed)) {
        ui::error(ui::fromAnsi(*problem));
        return;
    }
    writeModemSettings(changed, settingsFile_);
}

void TfrmQorTerm::SetupClick() {
    try {
        // MODEM.DBF is used as a single record: an empty table gets one appended, otherwise the
        // current record is edited.
        if (tbModem.IsEmpty())
            tbModem.Append();
        else
            tbModem.Edit();
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
        return;
    }
    TfrmSetupModem dlg(this);
    dlg.edLogin->setText(ui::fromAnsi(fieldText(tbModem, "NAME")));
    dlg.edPath->setText(ui::fromAnsi(fieldText(tbModem, "PATH")));
    dlg.edPhone->setText(ui::fromAnsi(fieldText(tbModem, "PHONE")));
    ui::runDialog(dlg);
    // Cancelled discards the Append or Edit, so no half-edited record stays open.
    if (dlg.Cancelled) {
        tbModem.Cancel();
        return;
    }
    // Closed any other way, the dialog's boxes are stored; an empty password box keeps the
    // stored password.
    try {
        tbModem.FieldByName("NAME").SetAsString(ui::toAnsi(dlg.edLogin->text()));
        if (!dlg.edPassword->text().isEmpty())
            tbModem.FieldByName("PASSWORD").SetAsString(ui::toAnsi(dlg.edPassword->text()));
        tbModem.FieldByName("PATH").SetAsString(ui::toAnsi(dlg.edPath->text()));
        tbModem.FieldByName("PHONE").SetAsString(ui::toAnsi(dlg.edPhone->text()));
        tbModem.Post();
    } catch (const std::exception& e) {
        // A failed store cancels the edit, so the table is not left in edit mode.
        tbModem.Cancel();
        ui::error(ui::fromAnsi(e.what()));
    }
}

void TfrmQorTerm::DoneClick() { close(); }

// Every way of closing the dialog passes here, so Close, Escape and accept all hang up first.
void TfrmQorTerm::done(int result) {
    // A call still up ends with the window.
    call_.hangUp();
    QDialog::done(result);
}

void TfrmQorTerm::ApdTapiDevice1TapiPortOpen() {
    note("** TAPI port opened");
    Terminal->setFocus();
}

void TfrmQorTerm::ApdTapiDevice1TapiPortClose() {
    note("** TAPI port closed");
    btnDial->setEnabled(true);
    // The unpack waits for the port to close, so the archive is opened only after the line is
    // down.
    if (unpackPending_) UnpackFile();
}

void TfrmQorTerm::ApdTapiDevice1TapiConnect() {
    note("** TAPI connect");
    // Trigger texts are registered only once connected, so modem responses before that cannot
    // match them.
    for (const char* text : ms::kTriggerTexts) call_.triggers().add(text);
}

void TfrmQorTerm::ApdTapiDevice1TapiFail(const QString& reason) {
    note("** TAPI fail");
    if (!reason.isEmpty()) Terminal->write(" " + ui::toAnsi(reason) + "\r\n");
}

void TfrmQorTerm::onReceived(const QByteArray& bytes) {
    // Bytes are shown only while active; during a transfer they belong to the protocol.
    if (Terminal->active()) Terminal->write(std::string_view(bytes.constData(), bytes.size()));
}

void TfrmQorTerm::ApdComPort1TriggerData(int handle) {
    const auto trigger = ms::triggerOfHandle(handle);
    // Triggers are ignored while a transfer runs or the terminal is inactive, so the script sees
    // only the host's prompts.
    if (!trigger || call_.transferRunning() || !Terminal->active()) return;
    ms::Facts facts;
    facts.name = name_;
    facts.password = password_;
    facts.archive = archiveName();
    facts.requestFileExists = dataFile(requestFileName()).has_value();
    // The script state is replaced by reply.next before the reply's action runs, so the action
    // acts on the new state.
    const ms::Reply reply = ms::onTrigger(state_, *trigger, facts);
    state_ = reply.next;
    if (reply.label) setLabel(*reply.label);
    if (!reply.send.empty()) call_.send(reply.send);
    switch (reply.action) {
        case ms::Action::None:
            break;
        case ms::Action::MoveRequestFile:
            moveRequestFile();
            break;
        case ms::Action::StartUpload:
            startUpload();
            break;
        case ms::Action::StartDownload:
            // The terminal goes quiet and the script is told of the transfer before the download
            // starts.
            setTerminalActive(false);
            state_ = ms::onTransferStart(state_);
            running_ = ms::Transfer::Download;
            call_.startDownload();
            break;
        case ms::Action::HangUpAndUnpack:
            // The flag is cleared before hanging up so that the port-close handler does not unpack
            // a second time.
            unpackPending_ = false;
            call_.hangUp();
            UnpackFile();
            break;
    }
}

void TfrmQorTerm::startUpload() {
    const std::optional<std::string> request = dataFile(requestFileName());
    // With no request file waiting, no upload starts and the script state is left unchanged.
    if (!request) return;
    uploading_ = *request;
    setLabel(windowsName(*request));
    setTerminalActive(false);
    state_ = ms::onTransferStart(state_);
    running_ = ms::Transfer::Upload;
    // Sent from the open data folder by its bare name, never through a link put there.
    std::shared_ptr<XbDataFolder> folder;
    try {
        folder = openFolder(paths_.LocalDataFolder());
    } catch (const std::exception&) {
    }
    // When the folder cannot be opened, -1 is passed as its handle.
    call_.startUpload(folder ? folder->Handle() : -1, *request);
}

void TfrmQorTerm::ApdProtocol1ProtocolFinish(bool succeeded) {
    // running_ is cleared first, so a late trigger or a second finish finds no transfer running.
    const ms::Transfer kind = running_;
    running_ = ms::Transfer::None;
    std::string notice;
    if (succeeded && kind == ms::Transfer::Download)
        unpackPending_ = succeeded = keepDownload(notice);
    // A notice already set by keepDownload is kept as it is. A finish with no transfer running
    // shows nothing.
    if (!succeeded && notice.empty() && kind != ms::Transfer::None) {
        // Nothing was lost: the host keeps the answers, and an unsent request file stays. An
        // upload says why it ended, so that the office knows whether to call again.
        std::string why = call_.transferFailure();
        if (why.empty() && kind == ms::Transfer::Upload) why = call_.transferEndFailure();
        const std::string failed = " failed" + (why.empty() ? std::string() : " (" + why + ")");
        notice = kind == ms::Transfer::Download
                     ? "The download of " + archiveName() + failed +
                           "; the answers stay on the host for the next call."
                     : "The upload of " + windowsName(uploading_) + failed +
                           "; it stays for the next call.";
        setLabel(kReadyLabel);
    }
    // The script learns the outcome before the terminal listens again.
    state_ = ms::onTransferEnd(state_, kind, succeeded);
    setTerminalActive(true);
    // Told once the terminal listens again: the host's next prompt is answered while it shows.
    if (!notice.empty()) ui::error(ui::fromAnsi(notice));
}

bool TfrmQorTerm::keepDownload(std::string& notice) {
    const std::string received = call_.receivedFile();
    if (received.empty()) return false;
    // The extension is taken from the first dot of the archive name, for example ".ABC" of
    // "DMVOUT.ABC".
    const std::string ext = archiveName().substr(archiveName().find('.'));
    // The sender's name is ignored: the archive takes its own name, and never replaces one. An
    // archive an earlier call could not unpack is set aside under the next free name, so that
    // this call's answers are unpacked and no later call stops on it.
    const std::string old = localFile(archiveName());
    // The notice is shown even when both moves succeed, telling where the earlier archive went.
    if (dataFile(archiveName())) {
        const auto aside = dmvx::moveUnique(old, paths_.LocalDataFolder(), "DMVOUT", ext);
        if (!aside) {
            notice = dmvx::moveFailureText(old);
            return false;
        }
        notice = "File " + windowsName(archiveName()) + " already exists. It was kept as " +
                 windowsName(aside->substr(aside->find_last_of('/') + 1)) + ".";
    }
    // moveUnique picks a free name from the "DMVOUT" stem and the archive's extension.
    if (!dmvx::moveUnique(received, paths_.LocalDataFolder(), "DMVOUT", ext)) {
        notice = dmvx::moveFailureText(old);
        return false;
    }
    return true;
}

void TfrmQorTerm::moveRequestFile() {
    if (!dataFile(requestFileName())) return;
    const std::string request = localFile(requestFileName());
    int y = 0, m = 0, d = 0;
    dates::DecodeDate(clock_(), y, m, d);
    char stem[16];
    // Each part has two digits: month, day and year modulo 100. The request file becomes
    // MMDDYY.trn.
    std::snprintf(stem, sizeof stem, "%02d%02d%02d", m, d, y % 100);
    // A second upload on one day keeps both files: "-2", "-3", ...
    if (!dmvx::moveUnique(request, paths_.LocalDataFolder(), stem, ".trn"))
        dmvx::reportMoveFailure(windowsName(request.substr(request.find_last_of('/') + 1)));
}

void TfrmQorTerm::UnpackFile() {
    // The flag is cleared first, so a later port close does not repeat the unpack.
    unpackPending_ = false;
    if (!dataFile(archiveName())) return;
    setLabel("Extracting Files");
    // The label changes only on a full unpack. unpackAnswers shows its own messages for the other
    // outcomes.
    if (unpackAnswers(paths_, code_) == UnpackResult::AllExtracted)
        setLabel("Extraction Sucessful");
}
