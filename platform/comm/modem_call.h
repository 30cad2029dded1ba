#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/comm/hayes_dialler.h"
#include "platform/comm/serial_line.h"
#include "platform/comm/trigger_matcher.h"
#include "platform/comm/zmodem_transfer.h"

class QSocketNotifier;

namespace comm {

// Where and how the modem is reached.
struct ModemLine {
    std::string device;
    int speed = 57600;
    std::string init = "ATZ";
    // Silence that ends a dial as failed, and the guard time around "+++" at a hang-up.
    std::chrono::milliseconds dialTimeout{60000};
    std::chrono::milliseconds hangUpGuard{1000};
};

// One modem call on the main thread: opens the line, dials, passes the host's bytes on and
// fires the data triggers, runs the Zmodem transfers, hangs up. Its events come one at a time
// from the event loop.
class ModemCall : public QObject {
    Q_OBJECT
  public:
    explicit ModemCall(QObject* parent = nullptr);
    ~ModemCall() override;

    // Opens the line (portOpened) and dials `number`, which dialString() has cleaned; a line
    // that cannot be opened gives failed() with the reason.
    void dial(const ModemLine& line, const std::string& number);
    // Hangs up and closes the line (portClosed); nothing when it is closed.
    void hangUp();
    bool isOpen() const { return line_.isOpen(); }
    bool connected() const { return connected_; }

    // Sends bytes to the host; false when the line is gone.
    bool send(const std::string& bytes);
    TriggerMatcher& triggers() { return triggers_; }

    // Zmodem transfers: the line is left to lrzsz until transferFinished.
    // An upload sends the file `name` of the open folder `folder` (see ZmodemTransfer).
    void startUpload(int folder, const std::string& name);
    void startDownload();
    bool transferRunning() const { return transfer_ != nullptr; }
    // The received file of the last download (in its private folder) until the next transfer.
    std::string receivedFile() const;
    // Why the last transfer could not start; empty when it started.
    const std::string& transferFailure() const { return failure_; }
    // Why the last transfer that started did not succeed (the line dropped, the host cancelled
    // it); empty when it succeeded.
    const std::string& transferEndFailure() const { return endFailure_; }

  signals:
    void portOpened();
    void portClosed();
    void callConnected();
    void callFailed(const QString& reason);
    void received(const QByteArray& bytes);
    void triggerFired(int handle);
    void transferFinished(bool succeeded);

  private:
    void readLine();
    // The line dropped: a running transfer ends as failed and the port closes (portClosed).
    void lineDropped();
    void closeLine(bool hangUpFirst);
    void dialTimedOut();
    void pollTransfer();
    void startTransfer(bool upload, const std::string& file, int folder = -1);
    void endTransfer(bool succeeded);

    SerialLine line_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<HayesDialler> dialler_;
    TriggerMatcher triggers_;
    std::unique_ptr<ZmodemTransfer> transfer_, lastTransfer_;
    QTimer dialTimer_, transferTimer_;
    std::chrono::milliseconds hangUpGuard_{1000};
    bool connected_ = false;
    std::string failure_, endFailure_;
};

}  // namespace comm
