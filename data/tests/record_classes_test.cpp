/*
 * Exercises the record classes against a data folder opened fresh for each test. Each class
 * inserts, loads by record number and saves, and the tests read raw column text back from the
 * table files to check what was stored. Scripted dialogs take the place of message boxes, so a
 * test queues each information message it expects before the call that shows it. The tests also
 * move cursors, edit rows or append rows directly through the data module's datasets, as another
 * user would. This shows that a record class acts on the row it loaded and reads rows it did not
 * write itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/agency.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/data_folder_maker.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/ksr.h"
#include "data/mail_log.h"
#include "data/newspaper.h"
#include "data/rates.h"
#include "data/rli.h"
#include "data/seller.h"
#include "data/text_helpers.h"
#include "platform/tests/support/short_date_format_guard.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "xb_field.h"

namespace record_classes_test {

namespace fs = std::filesystem;
using ui::MessageKind;
using ui::ScriptedUserDialogs;

namespace {

class RecordClassesTest : public ::testing::Test {
  protected:
    // Each test gets its own data module, opened on the fixture's folder.
    void SetUp() override { dm_ = ws_.openModule(); }

    // Returns a column's text as it is stored in the table file, padding included, so checks do
    // not go through any record class.
    std::string stored(const std::string& table, int recNo, const std::string& column) {
        return storedColumn(ws_.dataFolder(), table, recNo, column);
    }

    // Sets every fee, acknowledgement number and billing term to a distinct value, so a round trip
    // can show each one returning. BlockType 3 is stored as the first character of BLOCKSTR, which
    // is how the first test gets "3000000000".
    static TCustomer customer(const std::string& code) {
        TCustomer c;
        c.CusCode = code;
        c.CName = "Acme Towing";
        c.Short = Currency::fromInt(40);
        c.Long = Currency::fromInt(125);
        c.Disposal = Currency::fromInt(30);
        c.Ack1 = 100;
        c.Ack2 = 199;
        c.SaleTime = "10:00 AM";
        c.UseNewBS = true;
        c.BlockType = 3;
        return c;
    }

    // Declared first, so the date format is in place before the folder and module are made, and it
    // is restored only after they are destroyed.
    ShortDateFormatGuard dates_{"mm/dd/yyyy"};
    DataFolderFixture ws_;
    // Messages that a call will show are queued here with expectMessage before that call.
    ScriptedUserDialogs user_;
    std::unique_ptr<TMyDataModule> dm_;
};

TEST_F(RecordClassesTest, CustomerRoundTripAndBillingTerms) {
    customer("ACME").InsertNew();
    EXPECT_EQ(stored("CUSTOMER.DBF", 1, "BLOCKSTR"), "3000000000");
    TCustomer c;
    c.LoadByRecNo(1);
    EXPECT_EQ(c.RecNo, 1);
    EXPECT_EQ(c.CName, "Acme Towing");
    EXPECT_EQ(c.Long, Currency::fromInt(125));
    EXPECT_EQ(c.Ack2, 199);
    EXPECT_EQ(c.SaleTime, "10:00 AM");
    EXPECT_TRUE(c.UseNewBS);
    EXPECT_EQ(c.BlockType, 3);

    // A blank BLOCKSTR reads as the first terms and is saved as such.
    dm_->tbCustomers.Edit();
    // The edit goes through the dataset, not TCustomer, to leave a row whose BLOCKSTR is empty.
    dm_->tbCustomers.FieldByName("BLOCKSTR").SetAsString("");
    dm_->tbCustomers.Post();
    c.LoadByRecNo(1);
    EXPECT_EQ(c.BlockStr, "0000000000");
    EXPECT_EQ(c.BlockType, 0);
    ASSERT_TRUE(c.Save());
    EXPECT_EQ(stored("CUSTOMER.DBF", 1, "BLOCKSTR"), "0000000000");

    // Terms that the text does not give are the first terms, not the previous customer's.
    TCustomer other = customer("BETA");
    other.InsertNew();
    dm_->tbCustomers.Edit();
    // X is not a terms digit, so record 2 holds terms text that does not read.
    dm_->tbCustomers.FieldByName("BLOCKSTR").SetAsString("X000000000");
    dm_->tbCustomers.Post();
    TCustomer reused;
    reused.LoadByRecNo(1);
    // BlockType is set to 4 before record 2 is loaded, so the 0 afterwards shows that the load
    // resets it instead of keeping the old value.
    reused.BlockType = 4;
    reused.LoadByRecNo(2);
    EXPECT_EQ(reused.BlockType, 0);

    // A save after the cursor moved to another row writes the row loaded, not the cursor's.
    reused.LoadByRecNo(1);
    // The dataset cursor is moved to record 2 between the load and the save; the save must still
    // go back to record 1.
    dm_->tbCustomers.SetRecNo(2);
    const std::string second = stored("CUSTOMER.DBF", 2, "CNAME");
    reused.CName = "Moved";
    EXPECT_TRUE(reused.Save());
    EXPECT_EQ(stored("CUSTOMER.DBF", 1, "CNAME").substr(0, 6), "Moved ");
    EXPECT_EQ(stored("CUSTOMER.DBF", 2, "CNAME"), second);
    // Record 2's CUSCODE is also untouched, so no part of the save reached that row.
    EXPECT_EQ(stored("CUSTOMER.DBF", 2, "CUSCODE").substr(0, 5), "BETA ");

    // A dismantler number longer than its column is passed over; the rest is stored.
    reused.LoadByRecNo(1);
    // Forty characters are more than the DISMANTLER column holds, and afterwards the column is
    // stored blank while CNAME still changes.
    reused.Dismantler = std::string(40, 'D');
    reused.CName = "Changed";
    ASSERT_TRUE(reused.Save());
    EXPECT_EQ(stored("CUSTOMER.DBF", 1, "CNAME").substr(0, 8), "Changed ");
    EXPECT_EQ(stored("CUSTOMER.DBF", 1, "DISMANTLER"), std::string(15, ' '));
}

TEST_F(RecordClassesTest, CustomerFeeThatDoesNotReadIsZeroWithOneMessage) {
    customer("ACME").InsertNew();
    // The module's tables are closed so the file can be written directly, then reopened so the
    // module reads the edited row.
    dm_->CloseDatabases();
    {
        GSO_dBaseFld dbf(ws_.dataFolder() + "CUSTOMER.DBF", false, true);
        dbf.GotoRecord(1);
        // PutRaw writes text without any number check: LONG gets text that is not a number, and
        // ACK2 gets a value the load will not read.
        dbf.PutRaw("LONG", "12x.ab");
        dbf.PutRaw("ACK2", "8888888888");
        dbf.UpdateRecord(1);
    }
    dm_->OpenDatabases();
    // Each box names the customer, the column and what it holds, so the row can be mended.
    user_.expectMessage(MessageKind::Information,
                        "(LONG) Issues with Record: 1\r\nCustomer ACME, column LONG: 12x.ab does "
                        "not read; 0 is used.");
    // This message is tagged ACKSTOP, while its text names column ACK2.
    user_.expectMessage(MessageKind::Information,
                        "(ACKSTOP) Issues with Record: 1\r\nCustomer ACME, column ACK2: "
                        "8888888888 does not read; 0 is used.");
    TCustomer c;
    c.LoadByRecNo(1);
    // Only the two unreadable columns become zero; the other fees and Ack1 keep their stored
    // values.
    EXPECT_EQ(c.Long, Currency());
    EXPECT_EQ(c.Short, Currency::fromInt(40));
    EXPECT_EQ(c.Disposal, Currency::fromInt(30));
    EXPECT_EQ(c.Ack1, 100);
    EXPECT_EQ(c.Ack2, 0);
}

TEST_F(RecordClassesTest, CustomerTableOfAnOlderFolderWithoutTheOptionalColumns) {
    dm_->CloseDatabases();
    datadict::TableDef older;
    for (const datadict::TableDef& t : datadict::allTables())
        if (t.fileName == "CUSTOMER.DBF") older = t;
    // The columns the dictionary says older folders lack: ACKFEE, DISMANTLER, USENEWBS, USENOTICE.
    std::erase_if(older.columns, [](const datadict::ColumnDef& c) {
        return c.need == datadict::ColumnNeed::Optional;
    });
    // Once the optional columns are removed, 32 remain. The table and index files are then rebuilt
    // with only those columns.
    ASSERT_EQ(older.columns.size(), 32u);
    datadict::CreateTableFile(older, ws_.dataFolder());
    datadict::CreateIndexFile(older, ws_.dataFolder());
    dm_->OpenDatabases();

    TCustomer c = customer("ACME");
    c.Dismantler = "D-1234";
    c.AckFee = Currency::fromInt(5);
    // The insert is given values for columns the table lacks; the load below shows that none of
    // them was stored.
    c.InsertNew();
    // ACKFEE is read in a guard of its own, which names it; the others are passed over.
    user_.expectMessage(MessageKind::Information,
                        "(ACKFEE) Issues with Record: 1\r\nCustomer ACME, column ACKFEE: the table "
                        "has no such column; 0 is used.");
    TCustomer loaded;
    // UseNewBS is set to true before the load, so false afterwards shows the load clears it when
    // the column is missing.
    loaded.UseNewBS = true;
    loaded.LoadByRecNo(1);
    EXPECT_EQ(loaded.AckFee, Currency());
    // A missing DISMANTLER column loads as the text "Not Installed", with no message.
    EXPECT_EQ(loaded.Dismantler, "Not Installed");
    EXPECT_FALSE(loaded.UseNewBS);
    EXPECT_FALSE(loaded.UseNotice);
    EXPECT_EQ(loaded.Long, Currency::fromInt(125));
    loaded.CName = "Acme Towing West";
    // Saving must still succeed on the narrower table, and the changed name must reach it.
    EXPECT_TRUE(loaded.Save());
    EXPECT_EQ(stored("CUSTOMER.DBF", 1, "CNAME").substr(0, 16), "Acme Towing West");
}

TEST_F(RecordClassesTest, CompanyOptionsAndSettingsRoundTrip) {
    TCompany c;
    // On a fresh folder, Load reads the existing single rows, where PortraitInvoice starts false.
    c.Load();
    EXPECT_FALSE(c.PortraitInvoice);
    c.CName = "Telvora Lien Services";
    c.PortraitInvoice = true;
    c.Cover = true;
    c.Time = "11:00 AM";
    c.Postage = Currency::fromUnits(6800);
    c.Save();
    // Some options are kept as digit strings in SERIAL and IDBLOCK rather than in columns of their
    // own. Later in this test, setting BillDMV alone turns IDBLOCK's last digit from 0 to 1.
    EXPECT_EQ(stored("COMPANY.DBF", 1, "SERIAL"), "0010000000");
    EXPECT_EQ(stored("COMPANY.DBF", 1, "IDBLOCK"), "000000");
    // TCompany spans more than one table: Cover is written to DEFAULTS.DBF by the same Save.
    EXPECT_EQ(stored("DEFAULTS.DBF", 1, "COVER"), "T");

    TCompany again;
    again.Load();
    EXPECT_EQ(again.CName, "Telvora Lien Services");
    EXPECT_TRUE(again.PortraitInvoice);
    // Options never set here come back false after the round trip.
    EXPECT_FALSE(again.Contrast);
    EXPECT_FALSE(again.NoBoatIPCertified);
    EXPECT_TRUE(again.Cover);
    EXPECT_EQ(again.Time, "11:00 AM");
    EXPECT_EQ(again.Postage, Currency::fromUnits(6800));

    again.BillDMV = true;
    again.Save();
    EXPECT_EQ(stored("COMPANY.DBF", 1, "IDBLOCK"), "000001");
}

TEST_F(RecordClassesTest, AgencyNewspaperSellerAndRatesRoundTrip) {
    TAgency a;
    a.Agency = "CHP01";
    a.PName = "Highway Patrol";
    a.PCC = "10";
    a.InsertNew();
    TAgency a2;
    a2.LoadByRecNo(1);
    EXPECT_EQ(a2.PName, "Highway Patrol");
    EXPECT_EQ(a2.PCC, "10");

    TNewspaper n;
    n.Newspaper = "Fresno Bee";
    n.Phone = "559-441-6111";
    n.Fax = "559-441-6436";
    n.Cur = Currency::fromInt(85);
    n.InsertNew();
    TNewspaper n2;
    n2.LoadByRecNo(1);
    EXPECT_EQ(n2.Phone, "559-441-6111");
    EXPECT_EQ(n2.Fax, "559-441-6436");
    // Saving a record that was just loaded leaves FAX as it was; the stored text is padded beyond
    // its twelve characters.
    n2.Save();
    EXPECT_EQ(stored("NEWSPAPE.DBF", 1, "FAX").substr(0, 12), "559-441-6436");

    // A new seller's RECNO is the record number of its own append, whatever the caller set.
    for (int expected : {1, 2}) {
        TSeller s;
        s.RecNo = 7;
        s.VName = expected == 1 ? "Valley Auctions" : "Coast Auctions";
        s.VZip = "93721";
        s.InsertNew();
        EXPECT_EQ(s.RecNo, expected);
        // The dataset's current row holds the same RECNO, so the insert leaves the vendor cursor
        // on the new row.
        EXPECT_EQ(dm_->tbVendors.FieldByName("RECNO").AsInteger(), expected);
    }
    TSeller s2;
    s2.LoadByRecNo(1);
    EXPECT_EQ(s2.RecNo, 1);
    EXPECT_EQ(s2.VName, "Valley Auctions");
    // Loading also leaves the vendor cursor on the row that was loaded.
    EXPECT_EQ(dm_->tbVendors.FieldByName("RECNO").AsInteger(), 1);

    TRates r;
    // Rates live in one row, so Load and Save take no record number.
    r.Load();
    r.Lien_Fee = Currency::fromInt(55);
    r.SReport = Currency::fromUnits(12500);
    r.Save();
    TRates r2;
    r2.Load();
    EXPECT_EQ(r2.Lien_Fee, Currency::fromInt(55));
    EXPECT_EQ(r2.SReport, Currency::fromUnits(12500));
}

TEST_F(RecordClassesTest, PartiesSplitTheZipAndMirrorTheirRecordNumber) {
    // Another dataset on the same table appends first, as another workstation would.
    dm_->tbSingleRLIs.Append();
    // This row takes record 1, so the party below must be given record 2 by its own append.
    dm_->tbSingleRLIs.FieldByName("ORDER").SetAsInteger(1000);
    dm_->tbSingleRLIs.Post();

    TRli p;
    p.Order = 1001;
    p.Type = "R";
    p.Name = "  JANE DOE";
    p.Zip5 = "93721";
    p.InsertNew();
    // RecNo comes from the append, so it is 2 even though this object inserted nothing before.
    EXPECT_EQ(p.RecNo, 2);
    EXPECT_EQ(std::stoi(stored("RPI.DBF", 2, "RECNO")), 2);
    // ZIP holds Zip5 followed by Zip4; with Zip4 empty, the nine-character column ends in four
    // blanks.
    EXPECT_EQ(stored("RPI.DBF", 2, "ZIP"), "93721    ");

    TRli q;
    q.LoadByRecNo(2);
    EXPECT_EQ(q.Name, "  JANE DOE");  // leading blanks kept
    EXPECT_EQ(q.Zip5, "93721");
    // On load the ZIP column is split again: its first five characters go to Zip5, and the blank
    // remainder gives an empty Zip4.
    EXPECT_EQ(q.Zip4, "");
    q.Zip4 = "1234";
    q.Save();
    EXPECT_EQ(stored("RPI.DBF", 2, "ZIP"), "937211234");

    // Record 9 does not exist, so the load shows this message.
    user_.expectMessage(MessageKind::Information, "Cannot Load RLI Record 9.");
    q.LoadByRecNo(9);
}

TEST_F(RecordClassesTest, DmvRecordsRangeOnTheirOrder) {
    // Order 1001 is inserted twice, as rows 1 and 3, with order 1002 between them as row 2.
    for (int order : {1001, 1002, 1001}) {
        TKsr k;
        k.Order = order;
        k.Control = "C" + std::to_string(order);
        k.Data = "REG OWNER: JANE DOE\r\n";
        // A negative D_Lines checks that signed values survive the round trip.
        k.D_Lines = -1;
        k.InsertNew();
    }
    TKsr k;
    k.Order = 1001;
    k.SetIndex("ORDER");
    // RangeOnOrder uses the ORDER index set just before it to limit the KSR dataset to rows whose
    // ORDER equals k.Order.
    k.RangeOnOrder();
    std::vector<int> rows;
    for (dm_->tbKSRs.First(); !dm_->tbKSRs.Eof(); dm_->tbKSRs.Next())
        rows.push_back(dm_->tbKSRs.RecNo());
    EXPECT_EQ(rows, (std::vector<int>{1, 3}));

    TKsr loaded;
    loaded.LoadByRecNo(3);
    EXPECT_EQ(loaded.RecNo, 3);
    EXPECT_EQ(loaded.Data, "REG OWNER: JANE DOE\r\n");
    EXPECT_EQ(loaded.D_Lines, -1);
    // The loaded object reports the index left on the dataset by the ranging above.
    EXPECT_EQ(loaded.IndexName, "ORDER");
    // K_Date was never set here, yet it loads as a day later than 1.0.
    EXPECT_GT(loaded.K_Date, 1.0);

    // Another order moves the range and the cursor to that order's first row.
    k.Order = 1002;
    k.RangeOnOrder();
    EXPECT_EQ(dm_->tbKSRs.RecNo(), 2);
    dm_->tbKSRs.Next();
    EXPECT_TRUE(dm_->tbKSRs.Eof());
}

TEST_F(RecordClassesTest, InvoicesWithTheirLines) {
    // Ten detail lines, two of them marked deleted: the next line is record 11.
    for (int i = 0; i < 10; ++i) {
        TDetail d;
        d.Clear();
        d.CusCode = "ACME";
        d.Lien_No = 2000 + i;
        d.InsertNew();
        EXPECT_EQ(d.RecNo, i + 1);
    }
    for (int recNo : {3, 8}) {
        dm_->tbDetail.SetRecNo(recNo);
        dm_->tbDetail.Delete();
    }
    customer("ACME").InsertNew();

    TInvoice inv;
    inv.Clear();
    inv.InvNo = 501;
    inv.CusCode = "ACME";
    inv.Amount = Currency::fromInt(95);
    TDetail line;
    line.Clear();
    line.CusCode = "ACME";
    line.InvNo = 501;
    line.Lien_No = 1001;
    line.Lien_Fee = Currency::fromInt(40);
    line.Long = true;
    // The two lines differ only in Lien_No, and LineCount is set to match. InsertNew writes the
    // invoice and both lines.
    inv.Lines = {line, line};
    inv.Lines[1].Lien_No = 1002;
    inv.LineCount = 2;
    inv.InsertNew();
    // The two new lines become records 11 and 12, and their RECNO columns hold those same numbers.
    EXPECT_EQ(std::stoi(stored("detail.DBF", 11, "RECNO")), 11);
    EXPECT_EQ(std::stoi(stored("detail.DBF", 12, "RECNO")), 12);
    // Unset ledger dates are day -1.0, shown as empty.
    EXPECT_EQ(stored("STATMENT.DBF", 1, "PDATE"), "18991229");
    EXPECT_EQ(stored("detail.DBF", 11, "MAILED"), "18991229");

    TInvoice loaded;
    loaded.LoadByRecNo(1);
    // CustName is not an invoice column; it is copied on load from the customer row whose code is
    // ACME.
    EXPECT_EQ(loaded.CustName, "Acme Towing");
    ASSERT_EQ(loaded.LineCount, 2);
    TDetailLine first;
    loaded.GetLine(0, first);
    EXPECT_EQ(first.RecNo, 11);
    EXPECT_EQ(first.Lien_No, 1001);
    EXPECT_TRUE(first.Long);
    EXPECT_EQ(first.Lien_Fee, Currency::fromInt(40));
    // InVal shows the unset day as empty text.
    EXPECT_EQ(InVal(first.Mailed), "");
    EXPECT_EQ(InVal(loaded.PDate), "");

    TInvoice empty;
    empty.Clear();
    empty.InvNo = 502;
    empty.CusCode = "NOBODY";
    empty.InsertNew();
    empty.LoadByRecNo(2);
    EXPECT_EQ(empty.LineCount, 0);
    EXPECT_TRUE(empty.Lines.empty());
    EXPECT_EQ(empty.CustName, "");  // no customer has the code: no other customer's address

    // A detail line saved by its record number, wherever the cursor stands.
    loaded.LoadByRecNo(1);
    TDetail d;
    d.LoadByRecNo(12);
    d.Posted = true;
    // The cursor is placed on record 11 before record 12 is saved, to show that the save finds its
    // own row.
    dm_->tbDetail.SetRecNo(11);
    d.Save();
    EXPECT_EQ(stored("detail.DBF", 12, "POSTED"), "T");
    EXPECT_EQ(stored("detail.DBF", 11, "POSTED"), "F");
}

TEST_F(RecordClassesTest, MailLogPageImageRoundTripsByteForByte) {
    // The image holds zero bytes and, because 37 is odd, every one of the 256 byte values. Any
    // handling that stops at a zero or changes bytes would therefore show up in the comparison.
    std::string image = "II*";
    image += std::string("\0\x08\0\0\0", 5);
    for (int i = 0; i < 5000; ++i) image += static_cast<char>((i * 37) & 0xFF);
    const std::string scratch = TMailLog::ScratchFile();
    // rfind at position 0 is a starts-with test: the scratch path must begin with the fixture's
    // temp folder.
    EXPECT_EQ(scratch.rfind(ws_.tempFolder(), 0), 0u) << scratch;  // private to the user
    writeFile(scratch, image);

    TMailLog log;
    log.CertNo = "9407111899223033005310";
    log.Page = "1";
    log.MailDate = dates::EncodeDate(2024, 3, 1);
    EXPECT_TRUE(log.InsertNew());
    // The insert takes the page image from the scratch file, and afterwards the file is gone.
    EXPECT_FALSE(fs::exists(scratch));

    TMailLog loaded;
    loaded.LoadByRecNo(1);
    EXPECT_EQ(loaded.CertNo, "9407111899223033005310");
    EXPECT_EQ(loaded.MailDate, dates::EncodeDate(2024, 3, 1));
    // Loading writes the stored image back to the scratch file, byte for byte.
    EXPECT_EQ(readFile(scratch), image);

    // Saving without a page image fails and leaves the stored page as it was.
    fs::remove(scratch);
    loaded.Page = "2";
    EXPECT_ANY_THROW(loaded.Save());
    // PAGE still holds "1 " padded to its width, so the change to "2" was not written.
    EXPECT_EQ(stored("MAILLOGS.DBF", 1, "PAGE"), "1 ");
    loaded.LoadByRecNo(1);
    // Loading again restores the same image, so the failed save did not touch the stored page
    // either.
    EXPECT_EQ(readFile(scratch), image);
}

}  // namespace

}  // namespace record_classes_test
