/*
 * Drives one modem call from the Qt event loop over a SerialLine. dial() opens the line, watches
 * its descriptor with a QSocketNotifier and feeds the modem's replies to a HayesDialler;
 * dialTimer_ restarts on every batch of replies, so only silence fails a dial. Once connected,
 * readLine() emits the host's bytes and passes them to the trigger matcher. A transfer hands the
 * line to a ZmodemTransfer: reads stop, the descriptor blocks, and transferTimer_ polls until
 * endTransfer() gives the line back. closeLine() does the same teardown whether the user hangs up
 * or the line drops.
 */
#include "platform/comm/modem_call.h"

#include <QSocketNotifier>

#include "platform/core/exception.h"

namespace comm {

namespace {
// A running transfer is checked for its end every 50 ms.
constexpr int kTransferPollMs = 50;
}

ModemCall::ModemCall(QObject* parent) : QObject(parent) {
    dialTimer_.setSingleShot(true);
    connect(&dialTimer_, &QTimer::timeout, this, &ModemCall::dialTimedOut);
    transferTimer_.setInterval(kTransferPollMs);
    connect(&transferTimer_, &QTimer::timeout, this, &ModemCall::pollTransfer);
}

// The transfer and the notifier are released before the descriptor they use is closed; no hang-up
// is sent on destruction.
ModemCall::~ModemCall() {
    transfer_.reset();
    notifier_.reset();
    line_.close();
}

void ModemCall::dial(const ModemLine& line, const std::string& number) {
    // Any earlier call is ended first, so one ModemCall never holds two lines.
    hangUp();
    try {
        line_.open(line.device, line.speed);
    } catch (const Exception& e) {
        emit callFailed(QString::fromLocal8Bit(e.what()));
        return;
    }
    hangUpGuard_ = line.hangUpGuard;
    connected_ = false;
    triggers_.clear();
    notifier_ = std::make_unique<QSocketNotifier>(line_.fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ModemCall::readLine);
    emit portOpened();
    dialler_ = std::make_unique<HayesDialler>(line.init, number);
    dialTimer_.setInterval(static_cast<int>(line.dialTimeout.count()));
    dialTimer_.start();
    // When the init string cannot be written, the dialogue is dropped but the port stays open
    // until hangUp().
    if (!send(dialler_->start())) {
        dialTimer_.stop();
        dialler_.reset();
        emit callFailed("The line cannot be written");
    }
}

void ModemCall::hangUp() { closeLine(true); }

void ModemCall::closeLine(bool hangUpFirst) {
    // A closed line returns here, so a second call emits no second portClosed.
    if (!line_.isOpen()) return;
    dialTimer_.stop();
    transferTimer_.stop();
    transfer_.reset();
    // A trigger may end the call from inside the notifier's own signal.
    if (notifier_) {
        notifier_->setEnabled(false);
        // deleteLater defers the deletion to the event loop, so the notifier is not destroyed
        // while its activated signal is still running.
        notifier_.release()->deleteLater();
    }
    dialler_.reset();
    connected_ = false;
    triggers_.clear();
    if (hangUpFirst) line_.hangUp(hangUpGuard_);
    line_.close();
    emit portClosed();
}

void ModemCall::lineDropped() {
    // A running transfer is reported as failed before the port closes, so transferFinished comes
    // before portClosed.
    if (transfer_) {
        transferTimer_.stop();
        transfer_.reset();  // stops lrzsz
        endFailure_ = "the line dropped";
        emit transferFinished(false);
    }
    closeLine(false);
}

bool ModemCall::send(const std::string& bytes) {
    // Writes are refused while a transfer runs, because the line then belongs to the transfer
    // program.
    if (!line_.isOpen() || transfer_) return false;
    try {
        line_.write(bytes);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void ModemCall::readLine() {
    const std::string bytes = line_.readAvailable();
    if (bytes.empty()) {
        // Woken with nothing to read: the other end has gone, or the carrier dropped.
        if (line_.hungUp()) lineDropped();
        return;
    }
    if (dialler_) {
        // Any reply from the modem restarts the dial timeout.
        dialTimer_.start();
        const HayesDialler::Step step = dialler_->feed(bytes);
        if (!step.send.empty()) send(step.send);
        if (step.outcome == HayesDialler::Outcome::Pending) return;
        dialTimer_.stop();
        // The rest is copied first, because rest() refers to the dialler's buffer, which is
        // destroyed on the next line.
        const std::string rest = dialler_->rest();
        const bool ok = step.outcome == HayesDialler::Outcome::Connected;
        dialler_.reset();
        if (!ok) {
            emit callFailed(QString::fromLatin1(step.result.c_str()));
            return;
        }
        connected_ = true;
        emit callConnected();
        if (!rest.empty()) {
            emit received(QByteArray::fromStdString(rest));
            // Host text that arrived in the same read as CONNECT can already fire triggers.
            for (int handle : triggers_.feed(rest)) emit triggerFired(handle);
        }
        return;
    }
    emit received(QByteArray::fromStdString(bytes));
    // A trigger may start a transfer: the rest of the bytes then belong to it.
    for (int handle : triggers_.feed(bytes)) {
        emit triggerFired(handle);
        // A handler may start a transfer or hang up; later triggers in this batch are then not
        // fired.
        if (transfer_ || !line_.isOpen()) break;
    }
}

void ModemCall::dialTimedOut() {
    // The timer may fire after the dialogue has already ended; that case is ignored.
    if (!dialler_) return;
    dialler_.reset();
    emit callFailed("No answer from the modem");
}

void ModemCall::startUpload(int folder, const std::string& name) {
    startTransfer(true, name, folder);
}
void ModemCall::startDownload() { startTransfer(false, {}); }

void ModemCall::startTransfer(bool upload, const std::string& file, int folder) {
    if (!line_.isOpen() || transfer_) return;
    // Reads stop so that this thread takes none of the bytes meant for the transfer program.
    notifier_->setEnabled(false);
    lastTransfer_.reset();
    failure_.clear();
    endFailure_.clear();
    auto transfer = std::make_unique<ZmodemTransfer>();
    try {
        line_.setBlocking(true);
        if (upload)
            transfer->startSend(line_.fd(), folder, file);
        else
            transfer->startReceive(line_.fd());
    } catch (const Exception& e) {
        failure_ = e.what();
        line_.setBlocking(false);
        notifier_->setEnabled(true);
        emit transferFinished(false);
        return;
    }
    // transfer_ is set only after a successful start, so transferRunning() stays false when the
    // start fails.
    transfer_ = std::move(transfer);
    transferTimer_.start();
}

void ModemCall::pollTransfer() {
    if (!transfer_) return;
    // poll() returns true once the transfer has ended; while it runs, a dropped line ends it as
    // failed.
    if (transfer_->poll())
        endTransfer(transfer_->succeeded());
    else if (line_.hungUp())
        lineDropped();
}

void ModemCall::endTransfer(bool succeeded) {
    transferTimer_.stop();
    // The finished transfer is kept in lastTransfer_ so that receivedFile() can read it;
    // startTransfer() clears it.
    lastTransfer_ = std::move(transfer_);
    endFailure_ = succeeded ? "" : lastTransfer_->failure();
    try {
        line_.setBlocking(false);
        // Errors here are ignored, so transferFinished is always emitted.
        line_.applyMode();
    } catch (const Exception&) {
    }
    if (notifier_) notifier_->setEnabled(true);
    emit transferFinished(succeeded);
}

std::string ModemCall::receivedFile() const {
    return lastTransfer_ && lastTransfer_->succeeded() ? lastTransfer_->receivedFile()
                                                       : std::string();
}

}  // namespace comm
