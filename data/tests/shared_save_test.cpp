// Two workstations saving one row: the other workstation is a child process with a data module
// of its own, so its locks and writes reach the files as another program's would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/row_changes.h"
#include "platform/tests/support/short_date_format_guard.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "xb_text.h"

namespace shared_save_test {

using ui::ScriptedUserDialogs;

namespace {

// Runs `work` in a child process over its own data module of `settingsFile`; true when it
// returned true there.
bool elsewhere(const std::string& settingsFile, const std::function<bool()>& work) {
    // The child starts with a copy of the parent's memory, including the global module pointer, so
    // that pointer is cleared before the child's own module is built.
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 1;
        try {
            MyDataModule = nullptr;  // the parent's copy is not this workstation's
            // A module opened in the child has file handles of its own. POSIX record locks belong
            // to a process, so the child's locks conflict with the parent's just as another
            // program's would.
            TMyDataModule dm(settingsFile);
            // Exit 2 means the work returned false and 3 means it threw; the parent only tells 0
            // from the rest.
            code = work() ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal, or exiting with any code other than 0, counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The child loads order `number` fresh, applies `edit` and saves, so the parent's already loaded
// copy is stale once this returns true.
bool saveOrderElsewhere(const std::string& settingsFile, int number,
                        const std::function<void(TOrder&)>& edit) {
    return elsewhere(settingsFile, [&] {
        TOrder o;
        o.LoadByOrderNo(number);
        edit(o);
        return o.Save(number);
    });
}

class SharedSaveTest : public ::testing::Test {
  protected:
    void SetUp() override { dm_ = ws_.openModule(); }

    // Order `number` as record `number` - 1001 of JOB.DBF.
    static void insertOrder(int number) {
        TOrder o;
        o.Clear();
        o.Order = number;
        o.Lic = "OLD111";
        o.Make = "TOYOT";
        o.Model = "COROL";
        o.Facts = "Towed from the lot";
        // In a void helper, ASSERT_TRUE returns only from the helper; the calling test carries on
        // and fails later.
        ASSERT_TRUE(o.InsertNew());
    }

    std::string stored(int number, const std::string& column) {
        // Order 1002 is record 1, so each loop pass below reads the row it just inserted.
        return xbTrimBoth(storedColumn(ws_.dataFolder(), "JOB.DBF", number - 1001, column));
    }

    // Members are built in declaration order, so the date format is in force before the fixture
    // opens anything and stays until the fixture is gone.
    ShortDateFormatGuard dates_{"mm/dd/yyyy"};
    DataFolderFixture ws_;
    // Questions are answered as scripted with expectQuestion; pending() being 0 shows every
    // scripted question was used.
    ScriptedUserDialogs user_;
    std::unique_ptr<TMyDataModule> dm_;
};

TEST_F(SharedSaveTest, ASaveWritesOnlyItsOwnChangesAndAsksAboutTheSameFieldChangedTwice) {
    // QString::arg fills %1 with each case's order number.
    const QString clashOnLic =
        "Another workstation changed order %1 while you had it open. These fields were "
        "changed there and by you:\r\n\r\nLIC:  yours \"BBB222\",  now stored \"AAA111\"\r\n\r\n"
        "Keep your values? Yes keeps yours; No takes the stored ones.";
    struct Case {
        const char* name;
        std::function<void(TOrder&)> there, here;
        const char* question;  // nullptr: none asked
        bool keepMine;
        const char *lic, *make, *model, *facts;
    } cases[] = {
        {"different fields", [](TOrder& o) { o.Lic = "AAA111"; },
         [](TOrder& o) { o.Model = "CAMRY"; }, nullptr, false, "AAA111", "TOYOT", "CAMRY",
         "Towed from the lot"},
        {"one field on both sides, mine kept", [](TOrder& o) { o.Lic = "AAA111", o.Make = "FORD"; },
         [](TOrder& o) { o.Lic = "BBB222", o.Model = "CAMRY"; }, "clash", true, "BBB222", "FORD",
         "CAMRY", "Towed from the lot"},
        {"one field on both sides, stored taken",
         [](TOrder& o) { o.Lic = "AAA111", o.Facts = "Owner called"; },
         [](TOrder& o) { o.Lic = "BBB222", o.Model = "CAMRY"; }, "clash", false, "AAA111", "TOYOT",
         "CAMRY", "Owner called"},
        {"the same value on both sides", [](TOrder& o) { o.Lic = "AAA111"; },
         [](TOrder& o) { o.Lic = "AAA111", o.Facts = "Keys in the car"; }, nullptr, false, "AAA111",
         "TOYOT", "COROL", "Keys in the car"},
    };
    // Each case gets its own order, 1002 to 1005, so rows 1 to 4 never interfere.
    int number = 1002;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        insertOrder(number);
        // This copy is loaded before the other workstation saves, so its snapshot of the row is
        // out of date when it saves.
        TOrder mine;
        mine.LoadByOrderNo(number);
        ASSERT_TRUE(saveOrderElsewhere(ws_.settingsFile(), number, c.there));
        c.here(mine);
        // The answer must be scripted before Save, because the question is asked during Save.
        if (c.question) user_.expectQuestion(clashOnLic.arg(number), c.keepMine);
        ASSERT_TRUE(mine.Save(number));
        EXPECT_EQ(stored(number, "LIC"), c.lic);
        EXPECT_EQ(stored(number, "MAKE"), c.make);
        EXPECT_EQ(stored(number, "MODEL"), c.model);
        TOrder reread;
        reread.LoadByOrderNo(number);
        EXPECT_EQ(reread.Facts, c.facts);
        EXPECT_EQ(user_.pending(), 0);

        // A second save without a new load starts from what the first one stored.
        ASSERT_TRUE(
            saveOrderElsewhere(ws_.settingsFile(), number, [](TOrder& o) { o.Color = "RED"; }));
        ASSERT_TRUE(mine.Save(number));
        EXPECT_EQ(stored(number, "COLOR"), "RED");
        EXPECT_EQ(stored(number, "LIC"), c.lic);
        ++number;
    }
}

// The question names the boxes the user knows and shows amounts as their boxes do.
TEST_F(SharedSaveTest, TheQuestionNamesBoxesByTheirCaptionsAndShowsAmountsAsShown) {
    // COMMENTS and TOWING get captions, and the true flag makes TOWING's values show as amounts
    // ($222.00). LIC has no caption, so the question shows its column name.
    rec::showColumnsAs("JOB", {{"COMMENTS", "Comments"}, {"TOWING", "Tow", true}});
    insertOrder(1002);
    TOrder mine;
    mine.LoadByOrderNo(1002);
    ASSERT_TRUE(saveOrderElsewhere(ws_.settingsFile(), 1002, [](TOrder& o) {
        o.Comments = "CALLED OWNER";
        o.Towing = Currency::fromDouble(125.5);
        o.Lic = "AAA111";
    }));
    mine.Comments = "KEYS IN OFFICE";
    mine.Towing = Currency::fromDouble(222);
    mine.Lic = "BBB222";
    user_.expectQuestion(
        "Another workstation changed order 1002 while you had it open. These fields were "
        "changed there and by you:\r\n\r\nLIC:  yours \"BBB222\",  now stored \"AAA111\"\r\n"
        "Tow:  yours $222.00,  now stored $125.50\r\n"
        "Comments:  yours \"KEYS IN OFFICE\",  now stored \"CALLED OWNER\"\r\n\r\n"
        "Keep your values? Yes keeps yours; No takes the stored ones.",
        true);
    ASSERT_TRUE(mine.Save(1002));
    // The captions are cleared so later tests see plain column names.
    rec::showColumnsAs("JOB", {});
    EXPECT_EQ(user_.pending(), 0);
}

TEST_F(SharedSaveTest, OtherRecordClassesKeepAnotherWorkstationsChangeToo) {
    // The customer is written straight through the dataset as record 1 of CUSTOMER.DBF, before
    // either side loads it.
    dm_->tbCustomers.Append();
    dm_->tbCustomers.FieldByName("CUSCODE").SetAsString("ACME");
    dm_->tbCustomers.FieldByName("CNAME").SetAsString("ACME TOWING");
    dm_->tbCustomers.FieldByName("PHONE1").SetAsString("555-0100");
    dm_->tbCustomers.Post();
    TCustomer mine;
    ASSERT_TRUE(mine.LoadByCode("ACME"));
    ASSERT_TRUE(elsewhere(ws_.settingsFile(), [] {
        TCustomer c;
        if (!c.LoadByCode("ACME")) return false;
        c.Phone1 = "555-0199";
        return c.Save();
    }));
    mine.CName = "ACME TOWING INC";
    ASSERT_TRUE(mine.Save());
    // The other side's PHONE1 survives this side's save of CNAME alone.
    EXPECT_EQ(xbTrimBoth(storedColumn(ws_.dataFolder(), "CUSTOMER.DBF", 1, "PHONE1")), "555-0199");
    EXPECT_EQ(xbTrimBoth(storedColumn(ws_.dataFolder(), "CUSTOMER.DBF", 1, "CNAME")),
              "ACME TOWING INC");
}

// A billing run counts a lien while it holds the billing lock: the count adds to what is stored,
// whatever another workstation saved meanwhile, and asks nothing.
TEST_F(SharedSaveTest, ALienCountedAddsToTheStoredCountWithoutAQuestion) {
    // COUNT starts at 5. The other side then stores 9, so a count from this side's stale 5 would
    // give 6, not the expected 10.
    dm_->tbCustomers.Append();
    dm_->tbCustomers.FieldByName("CUSCODE").SetAsString("ACME");
    dm_->tbCustomers.FieldByName("COUNT").SetAsInteger(5);
    dm_->tbCustomers.Post();
    TCustomer run;
    ASSERT_TRUE(run.LoadByCode("ACME"));
    ASSERT_TRUE(elsewhere(ws_.settingsFile(), [] {
        TCustomer c;
        if (!c.LoadByCode("ACME")) return false;
        c.Count = 9;
        c.Phone1 = "555-0199";
        return c.Save();
    }));
    // 10 is the stored 9 plus one, and PHONE1 from the other side is kept as well.
    run.CountOneLien();
    EXPECT_EQ(run.Count, 10);
    EXPECT_EQ(xbTrimBoth(storedColumn(ws_.dataFolder(), "CUSTOMER.DBF", 1, "COUNT")), "10");
    EXPECT_EQ(xbTrimBoth(storedColumn(ws_.dataFolder(), "CUSTOMER.DBF", 1, "PHONE1")), "555-0199");
    // A later save of the run's customer keeps them too.
    run.CName = "ACME TOWING";
    // This side still holds COUNT 10 after the count, so saving CNAME must not bring back the old
    // 5 or touch PHONE1.
    ASSERT_TRUE(run.Save());
    EXPECT_EQ(xbTrimBoth(storedColumn(ws_.dataFolder(), "CUSTOMER.DBF", 1, "COUNT")), "10");
    EXPECT_EQ(xbTrimBoth(storedColumn(ws_.dataFolder(), "CUSTOMER.DBF", 1, "PHONE1")), "555-0199");
}

}  // namespace

}  // namespace shared_save_test
