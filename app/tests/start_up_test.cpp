/*
 * Checks how the main window starts through the fixture: the login dialog and its outcomes, how a
 * missing data folder stops the program, which order is shown and written back to the settings,
 * and the lists and form images built at start. Each test queues the dialogs and messages it
 * expects on f.dialogs before FormCreate or start runs, and they are answered in that order. The
 * login-flow and last-order tests make a new fixture per case so no rows or settings carry over,
 * while the tryLogin test reuses one fixture because it calls the login check directly.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <filesystem>

#include "app/main/login.h"
#include "app/ms_status_bar.h"
#include "app/orders/orders_tab.h"
#include "app/print/print_tab.h"
#include "data/data_module.h"
#include "data/order.h"
#include "platform/dataset/field_classes.h"
#include "platform/ini/ini_file.h"
#include "platform/tests/support/scratch_dir.h"
#include "support/form_rows.h"
#include "support/main_window_fixture.h"
#include "xb_dataset.h"

namespace start_up_test {

namespace {

using ui::MessageKind;

TEST(StartUp, CancelOrThreeFailedLoginsEndTheProgramBeforeTheWindowShows) {
    struct Case {
        const char* name;
        // An empty user means Cancel is pressed on that dialog instead of typing a login.
        std::vector<std::pair<QString, QString>> tries;  // empty user: Cancel
        // Messages in the order the failed tries show them; a failed PLOVER try shows none.
        QStringList messages;
    } cases[] = {
        {"cancel at once", {{"", ""}}, {}},
        {"three failures",
         {{"NOBODY", "X"}, {"CLERK", "WRONG"}, {"PLOVER", "WRONG"}},
         {"User Not Found.", "Incorrect Password."}},
        {"cancel after a failure", {{"CLERK", "WRONG"}, {"", ""}}, {"Incorrect Password."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowFixture f;
        f.addRow("tbUsers", {{"NAME", "CLERK"}, {"PASSWORD", "SECRET"}, {"ACCESS", "5"}});
        int message = 0;
        for (const auto& [user, password] : c.tries) {
            if (user.isEmpty()) {
                f.dialogs.expectDialog("frmLogin", cancelDialog);
                continue;
            }
            f.dialogs.expectDialog("frmLogin", typeLogin(user, password));
            // A wrong password for PLOVER shows no message (see the ZUQX case in the tryLogin
            // test), so no message is queued for it.
            if (user != "PLOVER")
                f.dialogs.expectMessage(MessageKind::Information, c.messages[message++]);
        }
        f.frm->FormCreate();
        EXPECT_FALSE(f.frm->LoginOk);
        EXPECT_TRUE(f.frm->terminationRequested());
        EXPECT_FALSE(f.frm->isVisible());
        // The tables are still closed, which shows the program stopped before opening its data.
        EXPECT_FALSE(f.frm->DataModule->tbOrders.Active());
        EXPECT_FALSE(f.frm->DataModule->tbUsers.Active());
    }
}

TEST(StartUp, AMissingDataFolderIsOneMessageAndTheProgramEndsWithoutALogin) {
    MainWindowFixture f;
    // Removing the folder before FormCreate makes the data-folder check fail before any login
    // dialog is shown.
    std::filesystem::remove_all(f.ws.dataFolder());
    std::string local = f.ws.dataFolder();
    // dataFolder() ends in a separator (paths are built as dataFolder() + name), and the message
    // shows the folder without it.
    local.pop_back();
    // This is the only dialog queued, so a login dialog shown after it would fail the test.
    f.dialogs.expectMessage(
        MessageKind::Error,
        QString::fromStdString(
            "Telvora Claimdesk cannot start.\r\n\r\nSettings file: " + f.ws.settingsFile() +
            "\r\nData folder: Q:\\Voskard (" + local +
            ")\r\nThe data folder does not exist. This command makes a new, "
            "empty one:\r\n" +
            std::filesystem::canonical(std::string(CLAIMDESK_BINARY_DIR) +
                                       "/tools/make-data-folder/make-data-folder")
                .string() +
            " " + local +
            "\r\n\r\nCorrect the settings file or the data folder and "
            "start the program again."));
    f.frm->FormCreate();
    EXPECT_TRUE(f.frm->StartupFailed);
    EXPECT_FALSE(f.frm->LoginOk);
    EXPECT_TRUE(f.frm->terminationRequested());
    EXPECT_FALSE(f.frm->DataModule->tbESheets.Active());
}

TEST(StartUp, LoginTriesTakeTheStoredUserOrTheSupervisorOfTheSettings) {
    MainWindowFixture f;
    f.addRow("tbUsers", {{"NAME", "CLERK"}, {"PASSWORD", "SECRET"}, {"ACCESS", "5"}});
    f.addRow("tbUsers", {{"NAME", "lower"}, {"PASSWORD", "PW"}, {"ACCESS", "5"}});
    f.addRow("tbUsers", {{"NAME", "DATABASE"}, {"PASSWORD", "PW"}, {"ACCESS", "9"}});
    f.addRow("tbUsers", {{"NAME", "A=B"}, {"PASSWORD", "PW"}, {"ACCESS", "9"}});
    // A separate module supplies the users table that tryLogin is given directly, without going
    // through the window.
    auto module = f.ws.openModule();
    TXbDataSet& users = module->tbUsers;

    struct Case {
        std::string user, password;
        SupervisorLogin supervisor;
        const char* message;  // nullptr: none
        bool ok;
        std::string name;
        int level;
    } cases[] = {
        {"PLOVER", " ZUQ ", {}, nullptr, true, "Supervisor", 10},
        {"PLOVER", "ZUQX", {}, nullptr, false, "", 0},
        {"CLERK", "  SECRET ", {}, nullptr, true, "CLERK", 5},
        {"CLERK", "SECRE", {}, "Incorrect Password.", false, "", 0},
        {"LOWER", "PW", {}, "User Not Found.", false, "", 0},
        {" CLERK", "SECRET", {}, "User Not Found.", false, "", 0},
        // Names that would write into the program's own settings.
        {"DATABASE", "PW", {}, "User Not Found.", false, "", 0},
        {"A=B", "PW", {}, "User Not Found.", false, "", 0},
        // The supervisor's id and password come from the settings file.
        {"BOSS", "KEY", {"BOSS", "KEY"}, nullptr, true, "Supervisor", 10},
        {"PLOVER", "ZUQ", {"BOSS", "KEY"}, "User Not Found.", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + "/" + c.password);
        if (c.message) f.dialogs.expectMessage(MessageKind::Information, c.message);
        const LoginResult r = tryLogin(c.user, c.password, users, c.supervisor);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.userName, c.name);
        EXPECT_EQ(r.accessLevel, c.level);
        // After each case every queued message has been shown, and no message was shown that was
        // not expected.
        EXPECT_EQ(f.dialogs.pending(), 0);
    }
}

TEST(StartUp, SupervisorKeysOfTheSettingsFileReachTheLoginDialog) {
    MainWindowFixture f;
    f.addSetting("Database", "SupervisorUser", "BOSS");
    f.addSetting("Database", "SupervisorPassword", "KEY");
    // Typed in lower case: the dialog turns it into upper case.
    f.start("boss", "key");
    EXPECT_TRUE(f.frm->LoginOk);
    EXPECT_EQ(f.frm->UserName, "Supervisor");
    EXPECT_EQ(f.frm->AccessLevel, 10);
}

TEST(StartUp, TheUsersLastOrderIsShownAndRememberedFromTheSettings) {
    struct Case {
        const char* name;
        std::vector<int> orders;
        const char* storedOrder;  // nullptr: no key
        // The order expected on screen, 0 when there is none.
        int shown;
    } cases[] = {
        {"stored order", {1001, 1002, 1003}, "1003", 1003},
        {"no key: order 1001", {1000, 1001, 1002}, nullptr, 1001},
        {"stored order gone: the first order", {2001, 2002}, "1500", 2001},
        {"no order at all", {}, "1500", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowFixture f;
        f.addRow("tbUsers", {{"NAME", "ALICE"}, {"PASSWORD", "PW"}, {"ACCESS", "5"}});
        f.addRow("tbCustomers",
                 {{"CUSCODE", "ACME"}, {"CNAME", "Acme Towing"}, {"CITY", "Fresno"}});
        for (int order : c.orders)
            f.addRow("tbOrders", {{"ORDER", std::to_string(order)}, {"CUSTOMER", "ACME"}});
        // Only order 1003 has parties (two); the row for 1002 checks that another order's parties
        // are not shown.
        f.addRow("tbRLI", {{"ORDER", "1003"}, {"TYPE", "R"}, {"NAME", "JOHN OWNER"}});
        f.addRow("tbRLI", {{"ORDER", "1003"}, {"TYPE", "L"}, {"NAME", "FIRST BANK"}});
        f.addRow("tbRLI", {{"ORDER", "1002"}, {"TYPE", "R"}, {"NAME", "OTHER ORDER"}});
        if (c.storedOrder) f.addSetting("ALICE", "Order", c.storedOrder);

        f.start("ALICE", "PW");
        ASSERT_TRUE(f.frm->LoginOk);
        // With no order at all, ShownOrderNo keeps the stored 1500 while CurrentOrder stays at 0.
        EXPECT_EQ(f.frm->ShownOrderNo, c.shown ? c.shown : 1500);
        EXPECT_EQ(f.frm->CurrentOrder->Order, c.shown);
        EXPECT_EQ(f.frm->tsOrders->edOrderNo->text().toInt(), c.shown);
        if (c.shown) {
            EXPECT_EQ(f.frm->tsOrders->edCName->text(), "Acme Towing");
        }
        const int parties = f.frm->tsOrders->dbgRLI->model()->rowCount();
        EXPECT_EQ(parties, c.shown == 1003 ? 2 : 0);
        EXPECT_EQ(f.frm->tsOrders->plIndex->text(), "Index: JB");
        // The order shown is the one the next start shows.
        f.frm.reset();
        EXPECT_EQ(TIniFile(f.ws.settingsFile()).ReadInteger("ALICE", "Order", -1), c.shown);
    }
}

TEST(StartUp, FormImagesAreWrittenByteForByteInNumberOrder) {
    MainWindowFixture f;
    // A real bitmap, and bytes that a code-page translation or a text read would change.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::string bitmap = bitmapBytes(picture);
    // The length is given because the string has NUL bytes, and a plain C-string constructor would
    // stop at the first one.
    const std::string binary("\x00\x81\x9a\xe9\xff\r\n\x00zz", 10);
    {
        auto module = f.ws.openModule();
        TXbDataSet& forms = module->tbDMVForms;
        appendFormRow(forms, "REG 156", true, binary);
        appendFormRow(forms, "DELETED", false, "gone");
        // Deletes the DELETED row just appended; the test expects no Form3.bmp, so deleted rows
        // are not written out.
        forms.Delete();
        appendFormRow(forms, "REG 101", false, bitmap);
    }
    // A file from an earlier run is replaced.
    writeFile(f.ws.tempFolder() + "Form2.bmp", "stale contents that are longer");
    f.start();

    // REG 101 comes first although it was appended last, so forms are numbered by form number, not
    // by the order of the rows.
    EXPECT_EQ(f.frm->FormNumbers, (std::vector<std::string>{"REG 101", "REG 156"}));
    EXPECT_EQ(f.frm->FormLandscapeFlags, (std::vector<std::string>{"False", "True"}));
    EXPECT_EQ(readFile(f.ws.tempFolder() + "Form1.bmp"), bitmap);
    EXPECT_EQ(readFile(f.ws.tempFolder() + "Form2.bmp"), binary);
    EXPECT_FALSE(std::filesystem::exists(f.ws.tempFolder() + "Form3.bmp"));
    ASSERT_EQ(f.frm->MyDMVForms.size(), 2u);
    EXPECT_EQ(f.frm->MyDMVForms[0].size(), QSize(4, 3));
    // The binary row is written byte for byte but is not a readable image, so its image is null.
    EXPECT_TRUE(f.frm->MyDMVForms[1].isNull());
}

TEST(StartUp, NameListsKeepOneIndexPerCustomerAndSkipBlankNames) {
    MainWindowFixture f;
    f.addRow("tbCustomers", {{"CUSCODE", "B1"}, {"CNAME", "bay tow"}, {"PHONE1", "555-0101"}});
    f.addRow("tbCustomers", {{"CUSCODE", "NONAME"}, {"CNAME", "   "}, {"PHONE1", "555-0000"}});
    f.addRow("tbCustomers", {{"CUSCODE", "A1"}, {"CNAME", "Acme"}, {"PHONE1", "555-0202"}});
    f.addRow("tbAgencies", {{"AGENCY", "CHP"}, {"PNAME", "Highway Patrol"}});
    f.addRow("tbAgencies", {{"AGENCY", "XX"}, {"PNAME", ""}});
    f.start();
    // In name order (tag CNAME).
    EXPECT_EQ(f.frm->CustomerNames, (std::vector<std::string>{"ACME", "BAY TOW"}));
    EXPECT_EQ(f.frm->CustomerCodes, (std::vector<std::string>{"A1", "B1"}));
    EXPECT_EQ(f.frm->CustomerPhones, (std::vector<std::string>{"555-0202", "555-0101"}));
    // Blank names, whether spaces only ("   ") or empty, are left out of the lists.
    EXPECT_EQ(f.frm->AgencyNames, (std::vector<std::string>{"Highway Patrol"}));
}

TEST(StartUp, ActivationKeepsTheMailDateShowsTheDataFolderAndQuitsWithoutALogin) {
    MainWindowFixture f;
    f.start();
    // Today from the login on; a day set since outlives the next activation.
    EXPECT_EQ(static_cast<int>(f.frm->Print->mailDate()), static_cast<int>(dates::Today()));
    // 100.0 is just a day that differs from today.
    f.frm->Print->setMailDate(100.0);
    f.frm->FormActivate();
    EXPECT_EQ(static_cast<int>(f.frm->Print->mailDate()), 100);
    // The data folder and the settings file in use, so two clones or settings are told apart.
    const QString settings = QString::fromStdString(f.frm->SettingsFile());
    EXPECT_EQ(f.frm->msStatusBar1->ModePane->Caption(),
              QString::fromUtf8("Q:\\Voskard \u00b7 ") + settings);
    EXPECT_TRUE(f.frm->msStatusBar1->ModePane->toolTip().contains(
        QString::fromStdString(f.frm->DataModule->LocalDataFolder())));
    EXPECT_EQ(f.frm->msStatusBar1->StatusPanel->Caption(), "Copyright Telvora, 2026 - Ver 0.1.0");
    EXPECT_FALSE(f.frm->terminationRequested());

    // Activating the window again with no login ends the program.
    f.frm->LoginOk = false;
    f.frm->FormActivate();
    EXPECT_TRUE(f.frm->terminationRequested());
}

}  // namespace

}  // namespace start_up_test
