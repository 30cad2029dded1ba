#include <gtest/gtest.h>

#include "data/agency.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "platform/tests/support/short_date_format_guard.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"

namespace order_record_test {

using ui::MessageKind;
using ui::ScriptedUserDialogs;

namespace {

TDateTime day(int y, int m, int d) { return dates::EncodeDate(y, m, d); }

class OrderRecordTest : public ::testing::Test {
  protected:
    void SetUp() override { dm_ = ws_.openModule(); }

    // A new order with values in every kind of column; the dates not named stay unset.
    static TOrder newOrder(int number) {
        TOrder o;
        o.Clear();
        o.Order = number;
        o.Year = 2019;
        o.Mile = 80123;
        o.Hold = "SL";
        o.Lic = "7ABC123";
        o.Vin = "  1HGCM82633A004352 ";
        o.Make = "HONDA";
        o.Customer = "ACME";
        o.Agency = "CHP01";
        o.Facts = "Towed from the lot\r\nby the owner's request";
        o.Rate = Currency::fromUnits(355000);  // 35.50
        o.Towing = Currency::fromInt(150);
        o.Junk = true;
        o.BillCert = true;
        o.DateIn = day(2024, 1, 5);
        o.FDT = day(2024, 1, 1);
        o.Lien = day(2024, 2, 29);
        return o;
    }

    std::string stored(int recNo, const std::string& column) {
        return storedColumn(ws_.dataFolder(), "JOB.DBF", recNo, column);
    }

    ShortDateFormatGuard dates_{"mm/dd/yyyy"};
    DataFolderFixture ws_;
    ScriptedUserDialogs user_;
    std::unique_ptr<TMyDataModule> dm_;
};

TEST_F(OrderRecordTest, InsertSaveAndLoadRoundTrip) {
    TOrder o = newOrder(1001);
    ASSERT_TRUE(o.InsertNew());
    EXPECT_EQ(stored(1, "ORDER"), std::string(10 - 4, ' ') + "1001");
    // The six-character VIN search finds a new order only after its first save.
    EXPECT_EQ(stored(1, "REG42"), std::string(10, ' '));
    // Dates are written as text, so an unset one is the date 30 December 1899.
    EXPECT_EQ(stored(1, "SALE"), "18991230");
    EXPECT_EQ(stored(1, "LIEN"), "20240229");

    TOrder loaded;
    loaded.LoadByOrderNo(1001);
    EXPECT_EQ(loaded.RecNo, 1);
    EXPECT_EQ(loaded.Order, 1001);
    EXPECT_EQ(loaded.Year, 2019);
    EXPECT_EQ(loaded.Mile, 80123);
    EXPECT_EQ(loaded.Company, 1);
    EXPECT_EQ(loaded.Hold, "SL");
    EXPECT_EQ(loaded.Vin, "1HGCM82633A004352");  // trimmed on load
    EXPECT_EQ(loaded.Facts, "Towed from the lot\r\nby the owner's request");
    EXPECT_EQ(loaded.Rate, Currency::fromUnits(355000));
    EXPECT_EQ(loaded.Towing, Currency::fromInt(150));
    EXPECT_TRUE(loaded.Junk);
    EXPECT_TRUE(loaded.BillCert);
    EXPECT_FALSE(loaded.Title);
    EXPECT_EQ(loaded.Lien, day(2024, 2, 29));
    EXPECT_EQ(loaded.Sale, 0.0);
    // A stored date before the vehicle came in starts storage on the day it came in.
    EXPECT_EQ(loaded.FDT, day(2024, 1, 5));
    EXPECT_EQ(stored(1, "FDT"), "20240101");

    loaded.Comments = "second visit";
    ASSERT_TRUE(loaded.Save(1001));
    EXPECT_EQ(stored(1, "FDT"), "20240105");
    EXPECT_EQ(stored(1, "REG42"), "004352    ");
    EXPECT_EQ(stored(1, "COMMENTS").substr(0, 12), "second visit");

    loaded.Vin = "AB12";
    ASSERT_TRUE(loaded.Save(1001));
    EXPECT_EQ(stored(1, "REG42"), "AB12      ");
}

TEST_F(OrderRecordTest, NumbersThatAreTakenOrMissingWriteNothingAndSaySo) {
    ASSERT_TRUE(newOrder(1001).InsertNew());
    TOrder again = newOrder(1001);
    again.Make = "OTHER";
    EXPECT_FALSE(again.InsertNew());
    EXPECT_EQ(dm_->tbSingleOrder.RecordCount(), 1);
    EXPECT_FALSE(again.Save(4040));
    EXPECT_EQ(stored(1, "MAKE").substr(0, 5), "HONDA");

    // A number no row has loads the row the dataset stands on (the start-up relies on it).
    TOrder shown;
    shown.LoadByOrderNo(4040);
    EXPECT_EQ(shown.Order, 1001);
    ASSERT_TRUE(newOrder(1002).InsertNew());
    shown.LoadByOrderNo(1002);
    shown.LoadByOrderNo(4040);
    EXPECT_EQ(shown.Order, 1002);
    EXPECT_EQ(shown.RecNo, 2);

    // A cleared order is a new one: it names no row.
    shown.Clear();
    EXPECT_EQ(shown.RecNo, 0);
    EXPECT_EQ(shown.Order, 0);
    EXPECT_EQ(shown.Company, 1);
}

TEST_F(OrderRecordTest, CustomerAndAgencyCopies) {
    TCustomer c;
    c.CusCode = "ACME";
    c.CName = "Acme Towing";
    c.City = "Fresno";
    c.SaleTime = "10:00 AM";
    c.Long = Currency::fromInt(125);
    c.Short = Currency::fromInt(40);
    c.Disposal = Currency::fromInt(30);
    c.UseNotice = true;
    c.BlockType = 2;
    c.InsertNew();
    TAgency a;
    a.Agency = "CHP01";
    a.PName = "Highway Patrol";
    a.PCity = "Fresno";
    a.InsertNew();
    dm_->tbDefaults.Edit();
    dm_->tbDefaults.FieldByName("TIME").SetAsString("9:00 AM");
    dm_->tbDefaults.Post();

    ASSERT_TRUE(newOrder(1001).InsertNew());
    TOrder other = newOrder(1002);
    other.Customer = "";
    other.Agency = "PD";
    ASSERT_TRUE(other.InsertNew());

    TOrder o;
    o.LoadByOrderNo(1001);
    EXPECT_EQ(o.CustName, "Acme Towing");
    EXPECT_EQ(o.CustCity, "Fresno");
    EXPECT_EQ(o.CustSaleTime, "10:00 AM");
    EXPECT_EQ(o.CustBlockStr, "2000000000");
    EXPECT_TRUE(o.CustUseNotice);
    EXPECT_EQ(o.PName, "Highway Patrol");
    // The customers dataset keeps its own order and stands on the order's customer.
    EXPECT_EQ(dm_->tbCustomers.IndexName(), "CNAME");
    EXPECT_EQ(dm_->tbCustomers.FieldByName("CUSCODE").AsString(), "ACME");

    struct FeeCase {
        const char* hold;
        Currency fee;
    };
    const FeeCase fees[] = {
        {"SL", Currency::fromInt(40)},
        {"NV", Currency::fromInt(40)},
        {"VL", Currency::fromInt(30)},
        {"LV", Currency::fromUnits(625000)},
        {"RB", Currency::fromUnits(625000)},
        {"TL", Currency()},
        {"CB", Currency()},
        {"HH", Currency()},
        {"AK", Currency()},
        {"", Currency()},
    };
    for (const FeeCase& f : fees) {
        o.Hold = f.hold;
        EXPECT_EQ(o.LienFee(), f.fee) << f.hold;
    }
    // The fee is the order's own customer's, never that of the row the cursor stands on.
    o.Hold = "SL";
    o.Customer = "NOSUCH";
    EXPECT_EQ(o.LienFee(), Currency());
    o.Customer = "";
    EXPECT_EQ(o.LienFee(), Currency());

    // Blank customer, unknown agency: empty copies, whatever the order before had; the sale
    // time is the company's default.
    o.LoadByOrderNo(1002);
    EXPECT_EQ(o.CustName, "");
    EXPECT_EQ(o.CustCity, "");
    EXPECT_FALSE(o.CustUseNotice);
    EXPECT_EQ(o.CustSaleTime, "9:00 AM");
    EXPECT_EQ(o.PName, "");
    EXPECT_EQ(o.PCity, "");
}

TEST_F(OrderRecordTest, SecondUnitOfATwoUnitTow) {
    TOrder first = newOrder(1001);
    first.TowType = "T";
    ASSERT_TRUE(first.InsertNew());
    // Entered before the trailer: the second unit is the next order by number, not by entry.
    TOrder later = newOrder(1003);
    later.Lic = "9LATER9";
    ASSERT_TRUE(later.InsertNew());
    TOrder trailer = newOrder(1002);
    trailer.Lic = "4TRL921";
    trailer.Make = " UTILITY";
    trailer.Year = 2011;
    trailer.Exp = day(2025, 6, 30);
    trailer.ReqNo = "Q1234567";
    trailer.TowType = "T";
    ASSERT_TRUE(trailer.InsertNew());

    TOrder o;
    o.LoadByOrderNo(1001);
    EXPECT_EQ(o.Lic2, "4TRL921");
    EXPECT_EQ(o.Make2, "UTILITY");
    EXPECT_EQ(o.Year2, 2011);
    EXPECT_EQ(o.Exp2, day(2025, 6, 30));
    EXPECT_EQ(o.ReqNo2, "Q1234567");
    EXPECT_EQ(dm_->tbSingleOrder.FieldByName("ORDER").AsInteger(), 1001);

    // The last order has no next row: no second unit, and the cursor stays on the order.
    later.TowType = "T";
    ASSERT_TRUE(later.Save(1003));
    o.LoadByOrderNo(1003);
    EXPECT_EQ(o.Lic2, "");
    EXPECT_EQ(o.Year2, 0);
    EXPECT_EQ(dm_->tbSingleOrder.FieldByName("ORDER").AsInteger(), 1003);
}

TEST_F(OrderRecordTest, ARowHeldElsewhereFailsTheSaveAndWritesNothing) {
    ASSERT_TRUE(newOrder(1001).InsertNew());
    // The browse dataset is another open of JOB.DBF, as another workstation's would be.
    dm_->tbOrders.Refresh();
    dm_->tbOrders.First();
    dm_->tbOrders.Edit();
    TOrder o = newOrder(1001);
    o.Make = "TOYOTA";
    EXPECT_ANY_THROW((void)o.Save(1001));
    dm_->tbOrders.Cancel();
    EXPECT_EQ(stored(1, "MAKE").substr(0, 5), "HONDA");
    EXPECT_EQ(dm_->tbSingleOrder.State(), dsBrowse);
}

TEST_F(OrderRecordTest, ALoadThatFailsSaysSoAndKeepsWhatItRead) {
    ASSERT_TRUE(newOrder(1001).InsertNew());
    dm_->tbCustomers.Close();
    user_.expectMessage(MessageKind::Information, "Unable to Load Record");
    TOrder o;
    o.LoadByOrderNo(1001);
    EXPECT_EQ(o.Order, 1001);
    EXPECT_EQ(o.Make, "HONDA");
}

TEST_F(OrderRecordTest, BrowseFilterAndTag) {
    ASSERT_TRUE(newOrder(1001).InsertNew());
    TOrder late = newOrder(1002);
    late.Sale = day(2024, 3, 15);
    ASSERT_TRUE(late.InsertNew());
    dm_->tbOrders.Refresh();

    TOrder o;
    o.SetIndex("JB");
    o.SetFilter("EMPTY(SALE) OR LEFT(DTOS(SALE),4) = '1899'");
    o.FilterOn();
    dm_->tbOrders.First();
    EXPECT_EQ(dm_->tbOrders.FieldByName("ORDER").AsInteger(), 1001);
    dm_->tbOrders.Next();
    EXPECT_TRUE(dm_->tbOrders.Eof());
    o.FilterOff();
    dm_->tbOrders.Last();
    EXPECT_EQ(dm_->tbOrders.FieldByName("ORDER").AsInteger(), 1002);
}

}  // namespace

}  // namespace order_record_test
