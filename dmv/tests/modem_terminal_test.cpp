// Whole calls of the modem terminal against the fake modem and host on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "dmv/terminal/frm_qor_term.h"
#include "dmv/terminal/frm_setup_modem.h"
#include "dmv/terminal/modem_settings.h"
#include "platform/comm/terminal_view.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/fake_modem_host.h"
#include "support/line_test_support.h"

namespace modem_terminal_test {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using ui::MessageKind;

// Every file the program writes is later searched for this text. Its 9 characters are what
// substr(0, 9) compares after the first Setup.
const std::string kPassword = "Zq7-pass!";
// The explicit length 31 covers the whole literal, including the two raw bytes. The upload and the
// saved copy are then compared byte for byte on data that is not plain text.
const std::string kRequest = std::string("REQ 1001 7ABC123\r\nREQ 1002 \x01\xff\r\n", 31);
// Both download failures, an abort by the host and a dropped line, must show exactly this message.
const QString kDownloadFailed =
    "The download of DMVOUT.ABC failed; the answers stay on the host for the next call.";
// This is the terminal's fixed clock, so anything it derives from the time is the same in every
// run.
const TDateTime kDay = dates::EncodeDate(2026, 12, 13) + dates::EncodeTime(9, 0, 0, 0);

// A workstation with its company code, modem row and request file, and the terminal on it.
struct Workstation {
    // The fixture provides the data folder and the settings file that the terminal reads.
    DataFolderFixture fx;
    // Messages queued with expectMessage are matched in order; pending() counts those not yet
    // shown.
    ui::ScriptedUserDialogs dialogs;
    std::unique_ptr<TfrmQorTerm> term;
    // Every labelChanged text, in the order it was emitted.
    QStringList labels;

    // The default phone has punctuation and a space; the log at the dial shows only its digits
    // being dialled. The company code names the request file, here Todays.ABC.
    explicit Workstation(const std::string& phone = "(555) 123-4", const std::string& cst = "ABC") {
        putFirstRow(fx.dataFolder(), "COMPANY.DBF", {{"CST", cst}});
        putFirstRow(fx.dataFolder(), "MODEM.DBF",
                    {{"NAME", "JDOE"}, {"PASSWORD", kPassword}, {"PHONE", phone}});
    }
    // The settings must be written before the terminal is built, because the constructor takes the
    // settings file. open must therefore come before call.
    void open(const std::string& port) {
        writeModemSettings({port, 57600, "ATZ"}, fx.settingsFile());
        term = std::make_unique<TfrmQorTerm>(nullptr, fx.settingsFile(), [] { return kDay; });
        term->FormCreate();
        // Both times are set after FormCreate and before any dial, so every call in the test uses
        // them.
        term->DialTimeout = 1500ms;
        term->HangUpGuard = 20ms;
        QObject::connect(term.get(), &TfrmQorTerm::labelChanged,
                         [this](const QString& text) { labels << text; });
    }
    std::string data(const std::string& name) const { return fx.dataFolder() + name; }
    // Dials and waits until the call has ended (Dial is enabled again).
    bool call() {
        term->btnDial->click();
        // Returns false if Dial is not enabled again within 30 s, that is, if the call never
        // ended.
        return waitUntil([this] { return term->btnDial->isEnabled(); }, 30s);
    }
    // The terminal's screen text, where the port notes such as the fail and closed lines appear.
    QString screen() const { return term->Terminal->screenText(); }
};

// Builds the expected host lines from string literals so they compare with hostLines().
std::vector<std::string> lines(std::initializer_list<const char*> l) {
    return {l.begin(), l.end()};
}

TEST(ModemTerminal, AWholeCallSendsTheRequestsFetchesTheAnswersAndUnpacksThem) {
    Watchdog watchdog(90s);
    Workstation ws;
    writeFile(ws.data("Todays.ABC"), kRequest);
    // The fields are the modem's behaviour, the login name and password the host expects, and the
    // archive the host sends; an empty archive means nothing waits on the host.
    FakeModemHost::Options o{"connect", "JDOE", kPassword, ""};
    ScratchDir hostFiles;
    // The host sends the archive under a name of its own; the terminal ignores it.
    o.archive = hostFiles.file("answers.zip");
    writeZip(o.archive, {{"121326.ABC", "ANSWER 1001\r\n"}, {"readme.txt", "read me"}});
    {
        FakeModemHost host(o);
        ws.open(host.port());
        // On failure the host log is printed to show how far the call got.
        ASSERT_TRUE(ws.call()) << ::testing::PrintToString(host.log());

        // The host logs the password as accepted, never in clear. The empty line after Todays Work
        // comes from the second CR of that reply. The order follows the script: logon, upload,
        // reply to Please, download request, download, mailbox clearing, disconnect.
        EXPECT_EQ(host.hostLines(),
                  lines({"JDOE Y", "N", "(password ok)", "F", "U Z", "rz exit 0", "Todays Work", "",
                         "D Z DMVOUT.ABC", "sz exit 0", "K DMVOUT.ABC Y", "G"}));
        const auto log = host.log();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0], "modem: ATZ");
        // The dial command carries only the phone's digits, in order.
        EXPECT_EQ(log[1], "modem: ATDT5551234");
        const auto uploads = host.uploads();
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_EQ(readFile(uploads[0]), kRequest) << "the host gets the request file byte for byte";
    }
    // After a good upload the request file is kept under a .trn name and removed from its own
    // name.
    EXPECT_EQ(readFile(ws.data("121326.trn")), kRequest);
    EXPECT_FALSE(fs::exists(ws.data("Todays.ABC")));
    EXPECT_EQ(readFile(ws.data("121326.ABC")), "ANSWER 1001\r\n");
    // The archive is deleted once unpacked. Only the answer entry reaches the data folder: neither
    // readme.txt nor the host's own archive name leaves a file there.
    EXPECT_FALSE(fs::exists(ws.data("DMVOUT.ABC"))) << "unpacked and deleted";
    EXPECT_FALSE(fs::exists(ws.data("readme.txt")));
    EXPECT_FALSE(fs::exists(ws.data("answers.zip")));
    // Labels must match these texts exactly, spelling included. The request file's shown path
    // appears between logon and the download request.
    EXPECT_EQ(ws.labels,
              QStringList({"Logging on.", "Logon Complete.", "Q:\\Voskard\\Todays.ABC",
                           "Requsting Download", "Empting Mailbox...", "Disconnecting...",
                           "Hanging Up.", "Extracting Files", "Extraction Sucessful"}));
    // The port is closed when the call ends normally.
    EXPECT_TRUE(ws.screen().contains(" ** TAPI port closed"));

    // A second call the same day, with nothing waiting on the host: the day's first ".trn"
    // stays and the new one is kept beside it; "I see no" is met with CR, no "K", then "G".
    writeFile(ws.data("TODAYS.ABC"), "SECOND\r\n");
    {
        // A new host listens on a new port, and the same terminal dials it without being reopened.
        // The port must therefore be read from the settings file at each dial.
        FakeModemHost host({"connect", "JDOE", kPassword, ""});
        writeModemSettings({host.port(), 57600, "ATZ"}, ws.fx.settingsFile());
        ASSERT_TRUE(ws.call()) << ::testing::PrintToString(host.log());
        EXPECT_EQ(host.hostLines(), lines({"JDOE Y", "N", "(password ok)", "F", "U Z", "rz exit 0",
                                           "Todays Work", "", "D Z DMVOUT.ABC", "", "G"}));
    }
    // The first .trn of the day is left as it was, and the second, written from TODAYS.ABC, is
    // kept beside it with a -2 suffix.
    EXPECT_EQ(readFile(ws.data("121326.trn")), kRequest);
    EXPECT_EQ(readFile(ws.data("121326-2.trn")), "SECOND\r\n");

    // No file the program wrote holds the password (MODEM.DBF keeps it, as it always has).
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(ws.fx.settingsFile()).parent_path())) {
        // Every regular file under the settings folder is searched, except MODEM.DBF, which stores
        // the password.
        if (!entry.is_regular_file() || entry.path().filename() == "MODEM.DBF") continue;
        EXPECT_EQ(readFile(entry.path().string()).find(kPassword), std::string::npos)
            << entry.path();
    }
    // These names are relative, so they are checked in the working directory.
    for (const char* trace : {"APD.TRC", "APD.LOG", "APDTAPI.HIS"})
        EXPECT_FALSE(fs::exists(trace)) << trace;
}

// Message boxes that stay open a while, as a user reading them does, before the script answers.
class SlowBoxes final : public ui::UserDialogs {
  public:
    // Installs itself as the dialogs in use and keeps the ones it replaced; the destructor puts
    // them back. The wrapped script must outlive it.
    explicit SlowBoxes(ui::ScriptedUserDialogs& script)
        : script_(script), before_(ui::setUserDialogs(this)) {}
    ~SlowBoxes() override { ui::setUserDialogs(before_); }
    void showMessage(MessageKind kind, const QString& text, const QString& caption) override {
        // A nested event loop keeps the box open for 1.5 s while Qt goes on delivering the
        // terminal's timer and line events, then passes the message to the script. Only messages
        // are slowed; every other call goes straight through.
        QEventLoop open;
        QTimer::singleShot(1500, &open, &QEventLoop::quit);
        open.exec();
        script_.showMessage(kind, text, caption);
    }
    bool askYesNo(const QString& text, const QString& caption) override {
        return script_.askYesNo(text, caption);
    }
    int runDialog(QDialog& dialog) override { return script_.runDialog(dialog); }
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& proposed) override {
        return script_.inputText(caption, prompt, proposed);
    }
    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override {
        return script_.openFileName(caption, folder, filter);
    }
    QString saveFileName(const QString& caption, const QString& proposed, const QString& filter,
                         const QString& defaultSuffix) override {
        return script_.saveFileName(caption, proposed, filter, defaultSuffix);
    }

  private:
    ui::ScriptedUserDialogs& script_;
    ui::UserDialogs* before_;
};

// An archive an earlier call could not unpack is set aside under another name, told once while
// the host goes on: its prompts are answered while the box shows, and the new answers unpack.
TEST(ModemTerminal, AnArchiveLeftByAnEarlierCallIsSetAsideWhileTheHostIsAnswered) {
    Watchdog watchdog(90s);
    Workstation ws;
    // An archive left in the data folder by an earlier call that did not unpack it.
    writeFile(ws.data("DMVOUT.ABC"), "OLD ARCHIVE");
    ScratchDir hostFiles;
    FakeModemHost::Options o{"connect", "JDOE", kPassword, hostFiles.file("answers.zip")};
    writeZip(o.archive, {{"121326.ABC", "ANSWER 1001\r\n"}});
    ws.dialogs.expectMessage(MessageKind::Error,
                             "File Q:\\Voskard\\DMVOUT.ABC already exists. It was kept as "
                             "Q:\\Voskard\\DMVOUT-2.ABC.");
    // From here every message stays open for a while, so the host keeps prompting while the error
    // is shown.
    SlowBoxes slow(ws.dialogs);
    {
        FakeModemHost host(o);
        ws.open(host.port());
        ASSERT_TRUE(ws.call()) << ::testing::PrintToString(host.log());
        // With no request file the upload step is a bare CR. The prompts that came while the box
        // was open were all answered, and the new archive was fetched and cleared on the host.
        EXPECT_EQ(host.hostLines(), lines({"JDOE Y", "N", "(password ok)", "F", "",
                                           "D Z DMVOUT.ABC", "sz exit 0", "K DMVOUT.ABC Y", "G"}));
    }
    // The old archive was renamed, not overwritten, and the new one was unpacked and removed.
    EXPECT_EQ(readFile(ws.data("DMVOUT-2.ABC")), "OLD ARCHIVE");
    EXPECT_EQ(readFile(ws.data("121326.ABC")), "ANSWER 1001\r\n");
    EXPECT_FALSE(fs::exists(ws.data("DMVOUT.ABC")));
}

TEST(ModemTerminal, ADownloadTheHostAbortsIsNeitherDeletedThereNorUnpacked) {
    Watchdog watchdog(90s);
    Workstation ws;
    ScratchDir hostFiles;
    FakeModemHost::Options o{"connect", "JDOE", kPassword, hostFiles.file("answers.zip"), 20000};
    writeZip(o.archive, {{"121326.ABC", noiseBytes(400000)}}, false);
    FakeModemHost host(o);
    ws.open(host.port());
    ws.dialogs.expectMessage(MessageKind::Error, kDownloadFailed);
    ASSERT_TRUE(ws.call()) << ws.screen().toStdString();
    EXPECT_EQ(ws.dialogs.pending(), 0);
    // The label right after the download request is the ready label, so the mailbox step was never
    // reached.
    EXPECT_EQ(ws.labels.mid(ws.labels.indexOf("Requsting Download") + 1, 1),
              QStringList{TfrmQorTerm::kReadyLabel});
    // No request file: CR instead of "U Z"; after the aborted download no "K", then "G".
    EXPECT_EQ(host.hostLines(), lines({"JDOE Y", "N", "(password ok)", "F", "", "D Z DMVOUT.ABC",
                                       "sz aborted", "G"}));
    EXPECT_FALSE(fs::exists(ws.data("DMVOUT.ABC")));
    EXPECT_FALSE(fs::exists(ws.data("121326.ABC")));
    EXPECT_FALSE(ws.labels.contains("Empting Mailbox..."));
}

// An upload the host cancels says why, and the request file stays for the next call.
TEST(ModemTerminal, AnUploadTheHostCancelsSaysWhy) {
    Watchdog watchdog(90s);
    Workstation ws;
    // A request file large enough for the host to cancel its upload partway.
    const std::string request = noiseBytes(200000);
    writeFile(ws.data("Todays.ABC"), request);
    FakeModemHost::Options o{"connect", "JDOE", kPassword, ""};
    o.cancelUpload = true;
    FakeModemHost host(o);
    ws.open(host.port());
    ws.dialogs.expectMessage(MessageKind::Error,
                             "The upload of Q:\\Voskard\\Todays.ABC failed (the host cancelled it "
                             "or stopped answering); it stays for the next call.");
    ASSERT_TRUE(ws.call()) << ::testing::PrintToString(host.log());
    EXPECT_EQ(ws.dialogs.pending(), 0);
    // The request file stays whole under its own name, and no .trn copy was made.
    EXPECT_EQ(readFile(ws.data("Todays.ABC")), request);
    EXPECT_FALSE(fs::exists(ws.data("121326.trn")));
}

// The host's prompt after a download is lost while rz closes and the line ends: the answers the
// call brought are still unpacked, not left in the data folder unsaid.
TEST(ModemTerminal, ADownloadWhosePromptIsLostIsUnpackedWhenTheCallEnds) {
    Watchdog watchdog(90s);
    Workstation ws;
    ScratchDir hostFiles;
    FakeModemHost::Options o{"connect", "JDOE", kPassword, hostFiles.file("answers.zip")};
    // The host's prompt after the download never reaches the terminal before the line ends.
    o.promptLost = true;
    writeZip(o.archive, {{"121326.ABC", "ANSWER 1001\r\n"}});
    FakeModemHost host(o);
    ws.open(host.port());
    ASSERT_TRUE(ws.call()) << ::testing::PrintToString(host.log());
    EXPECT_EQ(host.hostLines().back(), "line dropped");
    EXPECT_EQ(readFile(ws.data("121326.ABC")), "ANSWER 1001\r\n");
    EXPECT_FALSE(fs::exists(ws.data("DMVOUT.ABC")));
    // Unpacking still ran when the call ended, and it was the last thing reported.
    EXPECT_EQ(ws.labels.back(), "Extraction Sucessful");
}

// A request file that is a link is never sent through; the upload fails and says why.
TEST(ModemTerminal, ARequestFileThatIsALinkFailsItsUploadAndSaysWhy) {
    Watchdog watchdog(90s);
    Workstation ws;
    ScratchDir elsewhere;
    writeFile(elsewhere.file("secret"), kRequest);
    // The request file's name is a link to a file outside the data folder.
    fs::create_symlink(elsewhere.file("secret"), ws.data("Todays.ABC"));
    FakeModemHost host({"connect", "JDOE", kPassword, ""});
    ws.open(host.port());
    ws.dialogs.expectMessage(MessageKind::Error,
                             "The upload of Q:\\Voskard\\Todays.ABC failed (Cannot send "
                             "Todays.ABC: it is a link, not a file); it stays for the next call.");
    // Dial is clicked without call(), because this call does not end by itself.
    ws.term->btnDial->click();
    // The host waits for the file that never comes: the user ends the call once told why.
    ASSERT_TRUE(waitUntil([&] { return ws.dialogs.pending() == 0; }, 30s))
        << ws.screen().toStdString();
    // Cancel ends the call the host keeps waiting on; Dial must then be enabled again.
    ws.term->btnCancel->click();
    ASSERT_TRUE(waitUntil([&] { return ws.term->btnDial->isEnabled(); }, 30s));
    EXPECT_TRUE(host.uploads().empty());
    // The link itself is left in place, and nothing reached the host.
    EXPECT_TRUE(fs::is_symlink(ws.data("Todays.ABC")));
}

TEST(ModemTerminal, ALineThatDropsDuringADownloadEndsTheCallAndDialWorksAgain) {
    Watchdog watchdog(90s);
    Workstation ws;
    ScratchDir hostFiles;
    FakeModemHost::Options o{"connect", "JDOE", kPassword, hostFiles.file("answers.zip"), 20000};
    // The line drops while the download is running.
    o.dropLine = true;
    writeZip(o.archive, {{"121326.ABC", noiseBytes(400000)}}, false);
    FakeModemHost host(o);
    ws.open(host.port());
    // Without Cancel: the window notices the line has gone, says so and is ready again.
    ws.dialogs.expectMessage(MessageKind::Error, kDownloadFailed);
    ASSERT_TRUE(ws.call()) << ws.screen().toStdString();
    EXPECT_EQ(ws.dialogs.pending(), 0);
    // The window returns to the ready label with no transfer running, without any Cancel.
    EXPECT_EQ(ws.term->Label1->text(), TfrmQorTerm::kReadyLabel);
    EXPECT_FALSE(ws.term->transferRunning());
    const auto hostLines = host.hostLines();
    ASSERT_FALSE(hostLines.empty());
    EXPECT_EQ(hostLines.back(), "line dropped");
    EXPECT_TRUE(ws.screen().contains(" ** TAPI port closed"));
    EXPECT_TRUE(ws.term->btnDial->isEnabled());
    EXPECT_FALSE(fs::exists(ws.data("DMVOUT.ABC")));
    EXPECT_FALSE(ws.labels.contains("Empting Mailbox..."));
}

TEST(ModemTerminal, AFailedDialShowsTheFailNoteAndDialWorksAgainAfterCancel) {
    for (const char* mode : {"busy", "nocarrier", "silent"}) {
        Watchdog watchdog(60s, mode);
        Workstation ws;
        // The first part of the mode string sets how the modem answers the dial.
        FakeModemHost host({std::string(mode) + ",busy", "JDOE", kPassword, ""});
        ws.open(host.port());
        ws.term->btnDial->click();
        // A failed dial leaves Dial disabled until Cancel is clicked.
        ASSERT_TRUE(waitUntil([&] { return ws.screen().contains("** TAPI fail"); }, 10s)) << mode;
        EXPECT_FALSE(ws.term->btnDial->isEnabled()) << mode;
        ws.term->btnCancel->click();
        EXPECT_TRUE(ws.term->btnDial->isEnabled()) << mode;
        EXPECT_TRUE(ws.screen().contains("** TAPI port closed")) << mode;
        ws.term->btnDial->click();
        // The second dial must fail in the same way, so two fail notes appear on the screen.
        ASSERT_TRUE(waitUntil([&] { return ws.screen().count("** TAPI fail") == 2; }, 10s)) << mode;
        int dials = 0;
        // Each Dial sends exactly one dial command, two in all.
        for (const std::string& line : host.log()) dials += line == "modem: ATDT5551234";
        EXPECT_EQ(dials, 2) << mode;
        ws.term->btnCancel->click();
    }
}

// A phone holding a semicolon, CR or LF, or a company code that cannot name a file, is refused
// with its message.
TEST(ModemTerminal, ANumberOrCodeThatCannotBeDialledIsRefusedBeforeAnythingIsSent) {
    struct Case {
        std::string phone, cst, message;
    };
    const std::vector<Case> cases = {
        {"555;1234", "ABC", "Invalid Phone Number: 555;1234"},
        {"555\r\nATH", "ABC", "Invalid Phone Number: 555\r\nATH"},
        {"555\n1234", "ABC", "Invalid Phone Number: 555\n1234"},
        {"5551234", "DBF", "Company Code DBF cannot be used as a file name."},
    };
    for (const Case& c : cases) {
        Watchdog watchdog(30s);
        Workstation ws(c.phone, c.cst);
        FakeModemHost host({"connect", "JDOE", kPassword, ""});
        ws.open(host.port());
        ws.dialogs.expectMessage(MessageKind::Error, QString::fromStdString(c.message));
        ws.term->btnDial->click();
        EXPECT_TRUE(ws.term->btnDial->isEnabled()) << c.message;
        // The predicate is never true, so this only runs the event loop for 300 ms, long enough
        // for anything sent to reach the host.
        waitUntil([] { return false; }, 300ms);
        // Not even the init string was sent, and the port was never opened.
        EXPECT_TRUE(host.log().empty()) << c.message;
        EXPECT_FALSE(ws.screen().contains("TAPI port opened")) << c.message;
    }
}

TEST(ModemTerminal, SetupStoresTheLogInButNeverShowsThePassword) {
    Workstation ws;
    ws.open("/dev/null");
    const auto answer = [](const char* password) {
        return [password](QDialog& d) {
            auto& dlg = static_cast<TfrmSetupModem&>(d);
            EXPECT_EQ(dlg.edLogin->text(), "JDOE");
            // The password field is always empty when the dialog opens, and it is masked.
            EXPECT_EQ(dlg.edPassword->text(), "");
            EXPECT_EQ(dlg.edPassword->echoMode(), QLineEdit::Password);
            dlg.edPhone->setText("555-9876");
            dlg.edPassword->setText(password);
            // Rejected here stands for closing the window, which still stores the edits, unlike
            // Cancel.
            return int(QDialog::Rejected);  // closed by the window's box: stored all the same
        };
    };
    ws.dialogs.expectDialog("TfrmSetupModem", answer(""));
    ws.term->SetupClick();
    // An empty password field keeps the stored password, while the new phone is stored.
    EXPECT_EQ(storedColumn(ws.fx.dataFolder(), "MODEM.DBF", 1, "PASSWORD").substr(0, 9), kPassword);
    EXPECT_EQ(storedColumn(ws.fx.dataFolder(), "MODEM.DBF", 1, "PHONE").substr(0, 8), "555-9876");
    ws.dialogs.expectDialog("TfrmSetupModem", answer("newpass"));
    ws.term->SetupClick();
    // The column is padded with spaces: 8 characters give newpass and a space. The 7-character
    // value therefore fully replaced the 9-character one, with no old characters left.
    EXPECT_EQ(storedColumn(ws.fx.dataFolder(), "MODEM.DBF", 1, "PASSWORD").substr(0, 8),
              "newpass ");
    // Cancel leaves the row as it was.
    ws.dialogs.expectDialog("TfrmSetupModem", [](QDialog& d) {
        auto& dlg = static_cast<TfrmSetupModem&>(d);
        dlg.edPhone->setText("555-0000");
        dlg.edPassword->setText("other");
        // Cancel gives the dialog's own result, and neither the phone nor the password is stored.
        dlg.btnCancel->click();
        return dlg.result();
    });
    ws.term->SetupClick();
    EXPECT_EQ(storedColumn(ws.fx.dataFolder(), "MODEM.DBF", 1, "PHONE").substr(0, 8), "555-9876");
    EXPECT_EQ(storedColumn(ws.fx.dataFolder(), "MODEM.DBF", 1, "PASSWORD").substr(0, 8),
              "newpass ");
}

TEST(ModemTerminal, ConfigStoresSoundLineSettingsOnly) {
    Workstation ws;
    ws.open("/dev/ttyS0");
    const auto answer = [](const char* device, const char* speed, const char* init) {
        return [=](QDialog& d) {
            auto& dlg = static_cast<TfrmModemConfig&>(d);
            dlg.edDevice->setText(device);
            dlg.edSpeed->setText(speed);
            dlg.edInit->setText(init);
            return int(QDialog::Accepted);
        };
    };
    ws.dialogs.expectDialog("TfrmModemConfig", answer("/dev/ttyUSB0", "115200", "AT&F"));
    ws.term->ConfigClick();
    const ModemSettings s = readModemSettings(ws.fx.settingsFile());
    EXPECT_EQ(s.Device, "/dev/ttyUSB0");
    EXPECT_EQ(s.Speed, 115200);
    EXPECT_EQ(s.Init, "AT&F");
    ws.dialogs.expectDialog("TfrmModemConfig", answer("/dev/ttyS1", "12345", "ATZ"))
        .expectMessage(MessageKind::Error, "Invalid Speed: 12345");
    ws.term->ConfigClick();
    // The refused settings are not stored at all, not even their valid device.
    EXPECT_EQ(readModemSettings(ws.fx.settingsFile()).Device, "/dev/ttyUSB0");
}

TEST(ModemTerminal, TablesThatCannotBeOpenedAreReportedAndTheWindowStillOpens) {
    // With this fixture the Company and Modem tables cannot be opened. Each failure is one
    // information message, in that order.
    DataFolderFixture fx(false);
    ui::ScriptedUserDialogs dialogs;
    dialogs.expectMessage(MessageKind::Information, "Problem opening Company table.")
        .expectMessage(MessageKind::Information, "Problem opening Modem table.");
    // Built without a clock argument.
    TfrmQorTerm term(nullptr, fx.settingsFile());
    term.FormCreate();
    EXPECT_EQ(term.windowTitle(), "QorComm v2007.01a");
    EXPECT_EQ(term.Label1->text(), "Telvora SRS Connection Program");
    // After both failures the window still shows its title and ready label, and Dial is usable.
    EXPECT_TRUE(term.btnDial->isEnabled());
}

}  // namespace

}  // namespace modem_terminal_test
