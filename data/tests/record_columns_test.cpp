// Every column that a record class loads or saves, one table per class: each value reaches its
// column and comes back into its member. The rules of single columns (billing terms, split ZIP,
// record numbers, page images, the VIN search key, copies of other rows) have their own tests.
#include "support/record_columns.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/agency.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/ksr.h"
#include "data/mail_log.h"
#include "data/newspaper.h"
#include "data/order.h"
#include "data/rates.h"
#include "data/rli.h"
#include "data/seller.h"
#include "platform/tests/support/short_date_format_guard.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"

namespace record_columns_test {

namespace {

using Way = ColumnWay;

// Returns the day value of a calendar date, for the date columns below.
TDateTime day(int y, int m, int d) { return dates::EncodeDate(y, m, d); }
// Takes a count of hundredths; cents(68) passes 6800 units, the same value the class test writes
// as Currency::fromUnits(6800).
Currency cents(int64_t n) { return Currency::fromUnits(n * 100); }

class RecordColumnsTest : public ::testing::Test {
  protected:
    // Each test opens its own data module on a fresh folder, so record numbers start at 1.
    void SetUp() override { dm_ = ws_.openModule(); }

    // Declared first, so the date format is set before the folder and module exist and is restored
    // only after they are gone.
    ShortDateFormatGuard dates_{"mm/dd/yyyy"};
    DataFolderFixture ws_;
    ui::ScriptedUserDialogs user_;
    std::unique_ptr<TMyDataModule> dm_;
};

TEST_F(RecordColumnsTest, Customer) {
    // Each entry pairs a column with its member and a value that no other entry uses, so a value
    // stored in the wrong column is noticed. NEWSNO is marked Way::kLoadOnly, as RECNO and REG42
    // are below, whose saved text an insert or save sets by its own rule.
    const RecordColumns<TCustomer> columns = {
        {"CUSCODE", &TCustomer::CusCode, "C-42"},
        {"CNAME", &TCustomer::CName, "Acme Towing"},
        {"ADDRESS", &TCustomer::Address, "1 Main St"},
        {"CITY", &TCustomer::City, "Fresno"},
        {"ZIP", &TCustomer::Zip, "93721"},
        {"STATE", &TCustomer::State, "CA"},
        {"PHONE1", &TCustomer::Phone1, "559-555-0101"},
        {"PHONE2", &TCustomer::Phone2, "559-555-0102"},
        {"REP", &TCustomer::Rep, "R7"},
        {"ATTN", &TCustomer::Attn, "Dana"},
        {"COMMENTS", &TCustomer::Comments, "cash only"},
        {"NEWSPAPER", &TCustomer::Newspaper, "Fresno Bee"},
        {"NEWSPHONE", &TCustomer::Newsphone, "559-555-0103"},
        {"NEWSNO", &TCustomer::NewsNo, 314, Way::kLoadOnly},
        {"ADDRESS2", &TCustomer::Address2, "PO Box 9"},
        {"MCITY", &TCustomer::MCity, "Clovis"},
        {"MZIP", &TCustomer::MZip, "93612"},
        {"SALEDAY", &TCustomer::SaleDay, 3},
        {"BAR", &TCustomer::Bar, "BAR-77"},
        {"SHORT", &TCustomer::Short, cents(4000)},
        {"LONG", &TCustomer::Long, cents(12500)},
        {"DISPOSAL", &TCustomer::Disposal, cents(3000)},
        {"ACKFEE", &TCustomer::AckFee, cents(500)},
        {"TOWING", &TCustomer::Towing, cents(8550)},
        {"RATE", &TCustomer::Rate, cents(3525)},
        {"OTHER", &TCustomer::Other, cents(775)},
        {"ACK1", &TCustomer::Ack1, 100},
        {"ACK2", &TCustomer::Ack2, 199},
        {"SALETIME", &TCustomer::SaleTime, "10:00 AM"},
        {"COUNT", &TCustomer::Count, 12},
        {"COUNTS", &TCustomer::Counts, 34},
        {"DISMANTLER", &TCustomer::Dismantler, "D-1234"},
        {"USENEWBS", &TCustomer::UseNewBS, true},
        {"USENOTICE", &TCustomer::UseNotice, true},
    };
    // RoundTrip is given the dataset, the columns, how to insert a record and how to load one by
    // its record number.
    RoundTrip<TCustomer>(
        dm_->tbCustomers, columns, [](TCustomer& c) { c.InsertNew(); },
        [](TCustomer& c, int recNo) { c.LoadByRecNo(recNo); });
}

// TCompany's members span three tables with one row each, so this round trip is done table by
// table with the same helpers RoundTrip is built on.
TEST_F(RecordColumnsTest, CompanyOverItsThreeTables) {
    const RecordColumns<TCompany> company = {
        {"CNAME", &TCompany::CName, "Telvora Lien Services"},
        {"ADDRESS", &TCompany::Address, "5 Oak St"},
        {"CITY", &TCompany::City, "Fresno"},
        {"ZIP", &TCompany::Zip, "93701"},
        {"ADDRESS2", &TCompany::Address2, "Suite 2"},
        {"MCITY", &TCompany::MCity, "Madera"},
        {"MZIP", &TCompany::MZip, "93637"},
        {"CST", &TCompany::Cst, "CST-1"},
        {"REGNO", &TCompany::RegNo, "REG-22"},
        {"PHONE1", &TCompany::Phone1, "559-555-0301"},
        {"PHONE2", &TCompany::Phone2, "559-555-0302"},
        {"CONTACT", &TCompany::Contact, "Lee"},
        {"LASER", &TCompany::Laser, true},
        {"PAUSE", &TCompany::Pause, true},
        {"CATS", &TCompany::Cats, true},
    };
    // The DEFAULTS.DBF columns. Cover among them is the flag the class test reads back as "T".
    const RecordColumns<TCompany> defaults = {
        {"WARRENTY", &TCompany::Warrenty, 30},
        {"NOTICE", &TCompany::Notice, 15},
        {"TRANSFER", &TCompany::Transfer, true},
        {"NOSOF", &TCompany::NoSOF, true},
        {"FMULTIPLE", &TCompany::FMultiple, true},
        {"BILLINGS", &TCompany::Billings, true},
        {"FDOJ", &TCompany::FDOJ, true},
        {"FHOLIDAY", &TCompany::FHoliday, true},
        {"NOAPP", &TCompany::NoApp, true},
        {"NOBILL", &TCompany::NoBill, true},
        {"SUPRESS", &TCompany::Supress, true},
        {"COVER", &TCompany::Cover, true},
        {"STORAGELTR", &TCompany::StorageLtr, true},
        {"EXTRACT", &TCompany::Extract, true},
        {"NONOP", &TCompany::NonOp, true},
        {"WARRSINGLE", &TCompany::WarrSingle, true},
        {"TROUBLE", &TCompany::Trouble, true},
        {"TIME", &TCompany::Time, "11:00 AM"},
        {"CERT", &TCompany::Cert, cents(650)},
        {"MFEE", &TCompany::MFee, cents(1200)},
    };
    // ADD_FEE is marked Way::kLoadOnly here, while the rates table's own test sets and saves it
    // through TRates.
    const RecordColumns<TCompany> rates = {
        {"POSTAGE", &TCompany::Postage, cents(68)},
        {"CERT_FEE", &TCompany::Cert_Fee, cents(415)},
        {"ADD_FEE", &TCompany::Add_Fee, cents(999), Way::kLoadOnly},
    };
    // Each dataset is paired with the columns it holds, so one loop can set, check and rewrite
    // every table.
    const std::pair<TXbDataSet*, const RecordColumns<TCompany>*> tables[] = {
        {&dm_->tbCompany, &company}, {&dm_->tbDefaults, &defaults}, {&dm_->tbRates, &rates}};
    TCompany saved;
    saved.Load();
    // All members are set before a single Save, which writes all three tables at once.
    for (const auto& [ds, columns] : tables) SetMembers(saved, *columns);
    saved.Save();
    for (const auto& [ds, columns] : tables) {
        // Each table keeps its values in record 1, so the cursor is placed there before the stored
        // text is checked.
        ds->SetRecNo(1);
        ExpectStored(*ds, *columns);
        // The listed values are then written into the row directly, so the Load below is checked
        // against rows that TCompany did not write itself.
        PutRow(*ds, *columns, false);
    }
    TCompany loaded;
    loaded.Load();
    // A fresh object loads from all three tables, and each table's members are compared with the
    // listed values.
    for (const auto& [ds, columns] : tables) ExpectLoaded(loaded, *columns);
}

TEST_F(RecordColumnsTest, AgencyNewspaperAndSeller) {
    // Agencies, newspapers and sellers each use the usual insert and load by record number. The
    // seller's own RECNO is checked in the class test, not here.
    RoundTrip<TAgency>(
        dm_->tbAgencies,
        {
            {"AGENCY", &TAgency::Agency, "CHP01"},
            {"PNAME", &TAgency::PName, "Highway Patrol"},
            {"PADD", &TAgency::PAdd, "2 Elm Ave"},
            {"PCITY", &TAgency::PCity, "Sanger"},
            {"PSTATE", &TAgency::PState, "CA"},
            {"PZIP", &TAgency::PZip, "93657"},
            {"PPHONE", &TAgency::PPhone, "559-555-0201"},
            {"PFAX", &TAgency::PFax, "559-555-0202"},
            {"PATTN", &TAgency::PAttn, "Sgt. Ruiz"},
            {"PCC", &TAgency::PCC, "10"},
        },
        [](TAgency& a) { a.InsertNew(); }, [](TAgency& a, int recNo) { a.LoadByRecNo(recNo); });

    RoundTrip<TNewspaper>(
        dm_->tbNewspapers,
        {
            {"NEWSPAPER", &TNewspaper::Newspaper, "Fresno Bee"},
            {"ADDRESS1", &TNewspaper::Address1, "1626 E St"},
            {"ADDRESS2", &TNewspaper::Address2, "Legal Desk"},
            {"CITY", &TNewspaper::City, "Fresno"},
            {"STATE", &TNewspaper::State, "CA"},
            {"ZIP_CODE", &TNewspaper::Zip_Code, "93786"},
            {"CC", &TNewspaper::CC, "10"},
            {"OWNER", &TNewspaper::Owner, "McClatchy"},
            {"PHONE", &TNewspaper::Phone, "559-441-6111"},
            {"FAX", &TNewspaper::Fax, "559-441-6436"},
            {"TERMS", &TNewspaper::Terms, "net 30"},
            {"OTHER", &TNewspaper::Other, "two runs"},
            {"CONTACT", &TNewspaper::Contact, "Pat"},
            {"ADD_FEE", &TNewspaper::Add_Fee, cents(1500)},
            {"CUR", &TNewspaper::Cur, cents(8500)},
        },
        [](TNewspaper& n) { n.InsertNew(); },
        [](TNewspaper& n, int recNo) { n.LoadByRecNo(recNo); });

    RoundTrip<TSeller>(
        dm_->tbVendors,
        {
            {"VNAME", &TSeller::VName, "Valley Auctions"},
            {"VADD", &TSeller::VAdd, "9 Fig Rd"},
            {"VCITY", &TSeller::VCity, "Selma"},
            {"VSTATE", &TSeller::VState, "CA"},
            {"VZIP", &TSeller::VZip, "93662"},
            {"VPHONE", &TSeller::VPhone, "559-555-0401"},
        },
        [](TSeller& s) { s.InsertNew(); }, [](TSeller& s, int recNo) { s.LoadByRecNo(recNo); });
}

TEST_F(RecordColumnsTest, Rates) {
    // Rates keep one row; the cursor is put on it first because this save and load do not take a
    // record number.
    dm_->tbRates.SetRecNo(1);
    // Save stands in for an insert, and the loader ignores the record number it is handed.
    RoundTrip<TRates>(
        dm_->tbRates,
        {
            {"LIEN_FEE", &TRates::Lien_Fee, cents(5500)},
            {"ADD_FEE", &TRates::Add_Fee, cents(1100)},
            {"OS_MVR", &TRates::OS_Mvr, cents(1200)},
            {"CANCEL", &TRates::Cancel, cents(1300)},
            {"ADD_KSR", &TRates::Add_Ksr, cents(1400)},
            {"POSTAGE", &TRates::Postage, cents(68)},
            {"CERT_FEE", &TRates::Cert_Fee, cents(415)},
            {"REPRINT", &TRates::Reprint, cents(250)},
            {"SREPORT", &TRates::SReport, cents(125)},
        },
        [](TRates& r) { r.Save(); }, [](TRates& r, int) { r.Load(); }, false);
}

// The party's ZIP is checked only through Zip5: with Zip4 empty, the stored column holds those
// five digits followed by blanks. For the KSR record, RECNO is marked load-only because the insert
// writes the row's own number there.
TEST_F(RecordColumnsTest, PartyAndDmvRecord) {
    RoundTrip<TRli>(
        dm_->tbRLI,
        {
            {"ORDER", &TRli::Order, 1001},
            {"CERTNO", &TRli::CertNo, "9407111899223033005310"},
            {"CONTROL", &TRli::Control, "CTL-1"},
            {"TYPE", &TRli::Type, "R"},
            {"NAME", &TRli::Name, "JANE DOE"},
            {"NAME2", &TRli::Name2, "JOHN DOE"},
            {"ADDRESS", &TRli::Address, "3 Pine Ct"},
            {"CITY", &TRli::City, "Reedley"},
            {"STATE", &TRli::State, "CA"},
            {"ZIP", &TRli::Zip5, "93654"},
        },
        [](TRli& p) { p.InsertNew(); }, [](TRli& p, int recNo) { p.LoadByRecNo(recNo); });

    // RECNO is written with the row's own number by the insert.
    RoundTrip<TKsr>(
        dm_->tbKSRs,
        {
            {"RECNO", &TKsr::RecNo, 77, Way::kLoadOnly},
            {"ORDER", &TKsr::Order, 1002},
            {"D_LINES", &TKsr::D_Lines, 14},
            {"NUMB", &TKsr::Numb, 3},
            {"CERTNO", &TKsr::CertNo, "9407111899223033005327"},
            {"CONTROL", &TKsr::Control, "CTL-2"},
            {"DATA", &TKsr::Data, "REG OWNER: JANE DOE\r\nPLATE 7ABC123"},
            {"FIRST", &TKsr::First, true},
            {"K_DATE", &TKsr::K_Date, day(2023, 5, 6)},
        },
        [](TKsr& k) { k.InsertNew(); }, [](TKsr& k, int recNo) { k.LoadByRecNo(recNo); });
}

// Detail columns are members of TDetailLine, while inserting and loading are done by TDetail, so
// RoundTrip is given both types. Each date column gets a different day, so a date stored in the
// wrong column is noticed.
TEST_F(RecordColumnsTest, InvoiceAndDetailLine) {
    // LONG (1 or 0 for a flag) and the row's own RECNO are the invoice test's.
    RoundTrip<TDetailLine, TDetail>(
        dm_->tbDetail,
        {
            {"RECNO", &TDetailLine::RecNo, 77, Way::kLoadOnly},
            {"LIEN_NO", &TDetailLine::Lien_No, 2001},
            {"INVNO", &TDetailLine::InvNo, 501},
            {"REP", &TDetailLine::Rep, 9},
            {"DATE", &TDetailLine::Date, day(2024, 3, 1)},
            {"MAILED", &TDetailLine::Mailed, day(2024, 3, 2)},
            {"PD_DATE", &TDetailLine::PD_Date, day(2024, 3, 3)},
            {"CUSCODE", &TDetailLine::CusCode, "ACME"},
            {"CONTROL", &TDetailLine::Control, "CTL-3"},
            {"CODE", &TDetailLine::Code, "P"},
            {"LIEN_FEE", &TDetailLine::Lien_Fee, cents(4000)},
            {"POSTAGE", &TDetailLine::Postage, cents(68)},
            {"CERT_FEE", &TDetailLine::Cert_Fee, cents(415)},
            {"ADD_FEE", &TDetailLine::Add_Fee, cents(1100)},
            {"OS_MVR", &TDetailLine::OS_Mvr, cents(1200)},
            {"ADD_KSR", &TDetailLine::Add_Ksr, cents(1400)},
            {"CANCEL", &TDetailLine::Cancel, cents(1300)},
            {"PAYMENT", &TDetailLine::Payment, cents(9900)},
            {"POSTED", &TDetailLine::Posted, true},
        },
        [](TDetail& d) { d.InsertNew(); }, [](TDetail& d, int recNo) { d.LoadByRecNo(recNo); });

    // The customer's columns that a load copies onto the invoice, from the customer's row.
    const RecordColumns<TInvoice> copies = {
        {"CUSCODE", &TInvoice::CusCode, "INV-C"},
        {"CNAME", &TInvoice::CustName, "Acme Towing"},
        {"ADDRESS", &TInvoice::CustAddress, "1 Main St"},
        {"CITY", &TInvoice::CustCity, "Fresno"},
        {"ZIP", &TInvoice::CustZip, "93721"},
        {"ATTN", &TInvoice::CustAttn, "Dana"},
        {"PHONE1", &TInvoice::CustPhone1, "559-555-0101"},
        {"PHONE2", &TInvoice::CustPhone2, "559-555-0102"},
        {"REP", &TInvoice::CustRep, "R7"},
    };
    // The customer row is written first, so the invoice load finds a row whose CUSCODE is INV-C
    // and can copy its values.
    PutRow(dm_->tbCustomers, copies);
    RoundTrip<TInvoice>(
        dm_->tbInvoices,
        {
            {"INVNO", &TInvoice::InvNo, 501},
            {"RECEIPT", &TInvoice::Receipt, 88},
            {"CUSTNO", &TInvoice::CustNo, 12},
            {"COM", &TInvoice::Com, 3},
            {"IDATE", &TInvoice::IDate, day(2024, 4, 1)},
            {"PDATE", &TInvoice::PDate, day(2024, 4, 30)},
            {"CUSCODE", &TInvoice::CusCode, "INV-C"},
            {"CUSREFER", &TInvoice::CusRefer, "PO 7781"},
            {"AMOUNT", &TInvoice::Amount, cents(9500)},
            {"NOTES", &TInvoice::Notes, "paid by check"},
        },
        [](TInvoice& i) { i.InsertNew(); },
        [&](TInvoice& i, int recNo) {
            // After the usual load, the values copied from the customer row are checked as well.
            i.LoadByRecNo(recNo);
            ExpectLoaded(i, copies);
        });
}

TEST_F(RecordColumnsTest, MailLogPage) {
    RoundTrip<TMailLog>(
        dm_->tbMailLog,
        {
            {"CERTNO", &TMailLog::CertNo, "9407111899223033005334"},
            {"PAGE", &TMailLog::Page, "2"},
            {"MAILDATE", &TMailLog::MailDate, day(2024, 3, 1)},
        },
        [](TMailLog& m) {
            // InsertNew takes the page image from the scratch file and removes it, so a three-byte
            // file is written just before each insert. The class test shows that a missing file
            // makes saving fail.
            std::ofstream(TMailLog::ScratchFile(), std::ios::binary) << "II*";
            // On failure, ASSERT_TRUE inside the lambda ends only the lambda; the test is still
            // marked failed.
            ASSERT_TRUE(m.InsertNew());
        },
        [](TMailLog& m, int recNo) { m.LoadByRecNo(recNo); });
}

// Every date column gets its own day, with LIEN on a leap day, so a date stored in the wrong
// column or changed on the way is noticed. The loader finds the row by order number 1001, not by
// the record number RoundTrip passes in.
TEST_F(RecordColumnsTest, Order) {
    // FDT after DATEIN, and a one-unit tow: no load rule changes a value. REG42 is written from
    // the VIN by a save, which the order test covers.
    const RecordColumns<TOrder> columns = {
        {"ORDER", &TOrder::Order, 1001},
        {"YEAR", &TOrder::Year, 2019},
        {"MILE", &TOrder::Mile, 80123},
        {"MILEAGE", &TOrder::Mileage, 456},
        {"DAYS", &TOrder::Days, 12},
        {"COMPANY", &TOrder::Company, 3},
        {"RLI", &TOrder::Rli, 2},
        {"RERUN", &TOrder::ReRun, 1},
        {"KSROFFSET", &TOrder::KsrOffSet, 5},
        {"AQKNO", &TOrder::AqkNo, 77},
        {"REP", &TOrder::Rep, 9},
        {"CONDITON", &TOrder::Conditon, 4},
        {"FDT", &TOrder::FDT, day(2024, 1, 6)},
        {"STATUSD", &TOrder::StatusD, day(2024, 1, 7)},
        {"DATE", &TOrder::Date, day(2024, 1, 8)},
        {"DATEIN", &TOrder::DateIn, day(2024, 1, 5)},
        {"EXP", &TOrder::Exp, day(2025, 6, 30)},
        {"BILLED", &TOrder::Billed, day(2024, 1, 9)},
        {"RELEASE", &TOrder::Release, day(2024, 1, 10)},
        {"EXPDATE", &TOrder::ExpDate, day(2024, 1, 11)},
        {"REPOD", &TOrder::RepoD, day(2024, 1, 12)},
        {"LIEN", &TOrder::Lien, day(2024, 2, 29)},
        {"REQUEST", &TOrder::Request, day(2024, 1, 13)},
        {"SALE", &TOrder::Sale, day(2024, 3, 14)},
        {"LEIN", &TOrder::Lein, day(2024, 1, 15)},
        {"APPDATE", &TOrder::AppDate, day(2024, 1, 16)},
        {"BUNDLED", &TOrder::Bundled, day(2024, 1, 17)},
        {"CLEAR", &TOrder::ClearDate, day(2024, 1, 18)},
        {"TYPE", &TOrder::Type, "A"},
        {"REQNO", &TOrder::ReqNo, "RQ-1"},
        {"HOLD", &TOrder::Hold, "SL"},
        {"TSTATUS", &TOrder::TStatus, "waiting"},
        {"LIC", &TOrder::Lic, "7ABC123"},
        {"STATE", &TOrder::State, "CA"},
        {"MAKE", &TOrder::Make, "HONDA"},
        {"MODEL", &TOrder::Model, "ACCORD"},
        {"BODY", &TOrder::Body, "4D"},
        {"VIN", &TOrder::Vin, "1HGCM82633A004352"},
        {"ENGNO", &TOrder::Engno, "E-99"},
        {"COLOR", &TOrder::Color, "BLUE"},
        {"INSTR", &TOrder::Instr, "hold for owner"},
        {"INSTR1", &TOrder::Instr1, "call first"},
        {"INSTR2", &TOrder::Instr2, "keys in office"},
        {"INSTR3", &TOrder::Instr3, "no start"},
        {"REPOT", &TOrder::RepoT, "3:15"},
        {"AGENCY", &TOrder::Agency, "CHP01"},
        {"CASENO", &TOrder::CaseNo, "CS-2024-1"},
        {"CUSTOMER", &TOrder::Customer, "ACME"},
        {"DMV1", &TOrder::DMV1, "D1"},
        {"DMV2", &TOrder::DMV2, "D2"},
        {"DMV3", &TOrder::DMV3, "D3"},
        {"TOWTYPE", &TOrder::TowType, "S"},
        {"COMMENTS", &TOrder::Comments, "second visit"},
        {"FACTS", &TOrder::Facts, "Towed from the lot\r\nby the owner's request"},
        {"REQTIME", &TOrder::ReqTime, "09:30"},
        {"ACCT", &TOrder::Acct, "AC-5"},
        {"REG42", &TOrder::Reg42, "004352", Way::kLoadOnly},
        {"RECON", &TOrder::ReCon, cents(2000)},
        {"STORERATE", &TOrder::StoreRate, cents(3550)},
        {"RATE", &TOrder::Rate, cents(4000)},
        {"TOWING", &TOrder::Towing, cents(15000)},
        {"LABOR", &TOrder::Labor, cents(6000)},
        {"OTHER1", &TOrder::Other1, cents(101)},
        {"OTHER2", &TOrder::Other2, cents(202)},
        {"OTHER3", &TOrder::Other3, cents(303)},
        {"LTTR", &TOrder::Lttr, true},
        {"FORM1", &TOrder::Form1, true},
        {"PUBLIC", &TOrder::Public, true},
        {"TITLE", &TOrder::Title, true},
        {"REGCARD", &TOrder::RegCard, true},
        {"VALIDATION", &TOrder::Validation, true},
        {"LIENSALE", &TOrder::LienSale, true},
        {"SALVAGE", &TOrder::Salvage, true},
        {"NONREPAIR", &TOrder::NonRepair, true},
        {"JUNK", &TOrder::Junk, true},
        {"BILLSALE", &TOrder::BillSale, true},
        {"BILLCERT", &TOrder::BillCert, true},
        {"LETTER", &TOrder::Letter, true},
    };
    // One order number: the load writes the inserted row again, with REG42.
    RoundTrip<TOrder>(
        dm_->tbSingleOrder, columns, [](TOrder& o) { ASSERT_TRUE(o.InsertNew()); },
        [](TOrder& o, int) { o.LoadByOrderNo(1001); }, false);
}

}  // namespace

}  // namespace record_columns_test
