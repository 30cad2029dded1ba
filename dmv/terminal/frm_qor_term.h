#pragma once

#include <QDialog>
#include <chrono>
#include <optional>
#include <string>

#include "data/data_paths.h"
#include "dmv/terminal/modem_script.h"
#include "dmv/vendor_exchange.h"
#include "platform/comm/modem_call.h"
#include "xb_dataset.h"

class QLabel;
class QPushButton;
namespace comm {
class TerminalView;
}

// The modem terminal: dials the SRS host, shows the call in a VT100 area, logs in by the
// script, sends the request file, fetches the answer archive and unpacks its answer files
// into the data folder. Its own datasets on COMPANY.DBF and MODEM.DBF. No trace or log of
// the line is written (it would hold the password).
class TfrmQorTerm : public QDialog {
    Q_OBJECT
  public:
    TfrmQorTerm(QWidget* parent, std::string settingsFile, dmvx::Clock clock = dmvx::systemClock());
    ~TfrmQorTerm() override;

    // Reads the data folder, points both datasets at it and opens COMPANY.DBF, then MODEM.DBF.
    void FormCreate();

    comm::TerminalView* Terminal;
    QLabel* Label1;
    QPushButton* btnSetup;
    QPushButton* btnConfig;
    QPushButton* btnDial;
    QPushButton* btnCancel;
    QPushButton* btnDone;

    TXbDataSet tbCompany, tbModem;

    // What Label1 shows while no call is under way.
    static constexpr const char* kReadyLabel = "Telvora SRS Connection Program";

    // Silence that fails a dial, and the guard time of a hang-up without modem-control lines.
    std::chrono::milliseconds DialTimeout{60000};
    std::chrono::milliseconds HangUpGuard{1000};

    // The script's state, for the window's tests.
    const modemscript::State& scriptState() const { return state_; }
    bool transferRunning() const { return call_.transferRunning(); }

  public slots:
    void DialClick();
    void CancelClick();
    void ConfigClick();
    void SetupClick();
    void DoneClick();
    void ApdTapiDevice1TapiPortOpen();
    void ApdTapiDevice1TapiPortClose();
    void ApdTapiDevice1TapiConnect();
    void ApdTapiDevice1TapiFail(const QString& reason);
    void ApdComPort1TriggerData(int handle);
    void ApdProtocol1ProtocolFinish(bool succeeded);
    // Unpacks the answer archive into the data folder.
    void UnpackFile();

  signals:
    // Each label text the script shows, for whoever watches the call.
    void labelChanged(const QString& text);

  public:
    void done(int result) override;

  private:
    void note(const char* text);
    void setLabel(const std::string& text);
    void setTerminalActive(bool active);
    void onReceived(const QByteArray& bytes);
    // The data folder as the user sees it and here.
    std::string windowsName(const std::string& name) const;
    std::string localFile(const std::string& name) const;
    // The entry of the data folder that `name` stands for in any letter case, looked at through
    // the open folder; nothing when there is none.
    std::optional<std::string> dataFile(const std::string& name) const;
    std::string requestFileName() const { return "TODAYS." + code_; }
    std::string archiveName() const { return "DMVOUT." + code_; }
    void moveRequestFile();
    void startUpload();
    // False when the download could not be kept; `notice` is what to tell the user.
    bool keepDownload(std::string& notice);

    std::string settingsFile_;
    dmvx::Clock clock_;
    DataPathSettings paths_;
    comm::ModemCall call_;
    modemscript::State state_;
    modemscript::Transfer running_ = modemscript::Transfer::None;
    std::string uploading_;  // the request file as the data folder names it
    // A download of this call kept in the data folder and not yet unpacked: a call that ends
    // before the script unpacks it (the host's prompt lost while rz closed) unpacks it then.
    bool unpackPending_ = false;
    std::string name_, password_, phone_, code_;
};
