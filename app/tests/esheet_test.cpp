// The quick-entry sheet: a new page, the customer stamp, posting rows as orders, and the
// rebuilt table.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "app/esheet/esheet_grid.h"
#include "app/esheet/esheet_sheet.h"
#include "app/esheet/esheet_tab.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/record_fields.h"
#include "platform/core/date_format.h"
#include "support/orders_desk.h"
#include "xb_dataset.h"

namespace esheet_test {

using ui::MessageKind;

namespace {

using Row = std::vector<std::pair<const char*, const char*>>;

// The desk with a new page whose first rows are `rows`.
void fillSheet(OrdersDesk& d, const std::vector<Row>& rows) {
    // Rows fill records 1, 2, and on in order, each in its own Edit and Post; an empty Row still
    // moves on, so its record keeps what the new page gave it.
    d.w.NewEsheets();
    TXbDataSet& sheet = d.w.dm().tbESheets;
    sheet.First();
    for (const Row& row : rows) {
        sheet.Edit();
        for (const auto& [column, value] : row) sheet.FieldByName(column).SetAsString(value);
        sheet.Post();
        sheet.Next();
    }
}

// Leaves the sheet's cursor on recNo, so later reads straight from the sheet see that record.
std::string sheetText(OrdersDesk& d, int recNo, const char* column) {
    TXbDataSet& sheet = d.w.dm().tbESheets;
    sheet.SetRecNo(recNo);
    return rec::text(sheet, column);
}

std::string orderText(OrdersDesk& d, int orderNo, const char* column) {
    return d.storedMemo(orderNo, column);
}

// ORDER of the first control record is the last order number handed out: after posts of 1006, 1008
// and 1009 it reads 1009.
int counter(OrdersDesk& d) {
    TXbDataSet& control = d.w.dm().tbControl;
    control.First();
    return rec::integer(control, "ORDER");
}

// Sets the name as if it were picked and calls the change handler by name, which stamps the
// customer code onto the rows.
void chooseCustomer(OrdersDesk& d, const QString& name) {
    d.w.tsESheet->cbCustName->setCurrentText(name);
    d.w.Handlers.call("cbCustNameChange");
}

TEST(ESheetRules, ExpiryAndFee) {
    struct Case {
        const char* exp;
        int year;  // 0: no date
    };
    // Two digits map to January 1: 00 to 89 fall in the 2000s and 90 to 99 in the 1900s, so 89
    // gives 2089 and 90 gives 1990; blanks give no date.
    for (const Case& c :
         {Case{"89", 2089}, Case{"90", 1990}, Case{"00", 2000}, Case{"05", 2005}, Case{"  ", 0}}) {
        SCOPED_TRACE(c.exp);
        EXPECT_EQ(esheet::ExpiryOf(c.exp), c.year ? dates::EncodeDate(c.year, 1, 1) : 0.0);
    }
    // One digit, a non-digit or four digits throw rather than guess a year.
    for (const char* bad : {"5", "9A", "2005"}) EXPECT_THROW(esheet::ExpiryOf(bad), std::exception);
    // Of the types tried, only SV and VV take the short fee.
    for (const char* type : {"SV", "VV"}) EXPECT_TRUE(esheet::IsShortFeeType(type));
    for (const char* type : {"SL", "LL", "LV", "VL", "TV", "TL", ""})
        EXPECT_FALSE(esheet::IsShortFeeType(type));
}

TEST(ESheet, PostingWritesAnOrderPerFilledRowAndBlanksTheRows) {
    OrdersDesk d;
    // 1007 is taken by an order written elsewhere: the sheet skips its number.
    TOrder taken;
    taken.Order = 1007;
    ASSERT_TRUE(taken.InsertNew());

    fillSheet(d, {{{"LIC", "7ABC123"},
                   {"STATE", "CA"},
                   {"YEAR", "05"},
                   {"MAKE", "HONDA"},
                   {"REFER", "R-1"},
                   {"TYPE", "SV"},
                   {"EXP", "89"},
                   {"PDAGENCY", "T"},
                   {"DATEIN", "11/02/2026"}},
                  {},  // nothing to post: kept as it is
                  {{"VIN", "1G1ZE5ST0EF123456"}, {"YEAR", "14"}, {"TYPE", "LL"}, {"EXP", "90"}},
                  {{"LIC", "PLATE4"}, {"YEAR", "99"}, {"EXP", "  "}, {"PDAGENCY", "n"}}});
    chooseCustomer(d, "BAY AREA TOWING");
    EXPECT_EQ(d.w.tsESheet->edRevAddress->text(), "1200 Harbor Way");
    for (int r = 1; r <= esheet::kRows; ++r) EXPECT_EQ(sheetText(d, r, "CUSCODE"), "BAYTOW");

    // Three, not four: the empty second row is passed over and uses no number.
    d.f.dialogs.expectMessage(MessageKind::Information, "3 Records Posted");
    d.w.Handlers.call("btnESSaveClick");

    EXPECT_EQ(counter(d), 1009);
    struct Expect {
        int order;
        const char *lic, *vin, *year, *exp, *agency, *hold, *fee, *color;
    };
    // Row 1 has PDAGENCY T and so agency PD, and type SV and so fee 70, with REFER copied to
    // COLOR; rows 3 and 4 get PPI, with 'n' counting as not T, and fee 100 for LL or no type.
    for (const Expect& e :
         {Expect{1006, "7ABC123", "", "5", "20890101", "PD", "SV", "70", "R-1"},
          Expect{1008, "", "1G1ZE5ST0EF123456", "14", "19900101", "PPI", "LL", "100", ""},
          Expect{1009, "PLATE4", "", "99", "", "PPI", "", "100", ""}}) {
        SCOPED_TRACE(e.order);
        EXPECT_EQ(orderText(d, e.order, "CUSTOMER"), "BAYTOW");
        EXPECT_EQ(orderText(d, e.order, "LIC"), e.lic);
        EXPECT_EQ(orderText(d, e.order, "VIN"), e.vin);
        // Compared as numbers, so a typed 05 matches a stored 5 whatever padding the column keeps.
        EXPECT_EQ(std::stoi(orderText(d, e.order, "YEAR")), std::stoi(e.year));
        EXPECT_EQ(orderText(d, e.order, "AGENCY"), e.agency);
        EXPECT_EQ(orderText(d, e.order, "HOLD"), e.hold);
        EXPECT_EQ(std::stod(orderText(d, e.order, "OTHER3")), std::stod(e.fee));
        EXPECT_EQ(orderText(d, e.order, "COLOR"), e.color);
        TXbDataSet& orders = d.w.dm().tbSingleOrder;
        // The date is read from the order's own record, so the cursor must be located on it first;
        // an empty date reads as 0 and compares as an empty string.
        ASSERT_TRUE(orders.Locate("ORDER", Variant(e.order), 0));
        const TDateTime exp = rec::date(orders, "EXP");
        EXPECT_EQ(exp == 0 ? std::string() : dates::FormatDateTime("yyyymmdd", exp), e.exp);
    }
    // Posted rows keep the possession date, charges, expiry and code; the empty row is as it was.
    EXPECT_EQ(sheetText(d, 1, "LIC"), "");
    // The police flag goes back to F once the row is posted.
    EXPECT_EQ(sheetText(d, 1, "PDAGENCY"), "F");
    EXPECT_EQ(sheetText(d, 1, "EXP"), "89");
    EXPECT_EQ(sheetText(d, 1, "CUSCODE"), "BAYTOW");
    d.w.dm().tbESheets.SetRecNo(1);
    EXPECT_EQ(dates::FormatDateTime("yyyymmdd", rec::date(d.w.dm().tbESheets, "DATEIN")),
              "20261102");
    EXPECT_EQ(sheetText(d, 3, "VIN"), "");
    EXPECT_EQ(sheetText(d, 3, "TYPE"), "");

    // A second save has nothing to post and says nothing.
    d.w.Handlers.call("btnESSaveClick");
    // No message is expected here, and the counter stays at 1009.
    EXPECT_EQ(counter(d), 1009);
}

TEST(ESheet, ARowThatCannotBeReadStopsThePostAndUsesNoNumber) {
    OrdersDesk d;
    fillSheet(d, {{{"LIC", "ONE"}, {"YEAR", "10"}},
                  {{"LIC", "TWO"}},  // no year
                  {{"LIC", "THREE"}, {"YEAR", "12"}}});
    chooseCustomer(d, "BAY AREA TOWING");
    // Row 2 has no year, and reading it as a number raises this error.
    d.f.dialogs.expectMessage(MessageKind::Error, "'' is not a valid integer value");
    d.w.Handlers.call("btnESSaveClick");
    // Row 1 was already posted as 1006 and stays posted; rows 2 and 3 keep their text and take no
    // number.
    EXPECT_EQ(counter(d), 1006);
    EXPECT_EQ(orderText(d, 1006, "LIC"), "ONE");
    EXPECT_EQ(sheetText(d, 1, "LIC"), "");
    EXPECT_EQ(sheetText(d, 2, "LIC"), "TWO");
    EXPECT_EQ(sheetText(d, 3, "LIC"), "THREE");

    // An unknown customer name posts nothing and says nothing.
    d.w.tsESheet->cbCustName->setCurrentText("NOBODY");
    d.w.Handlers.call("btnESSaveClick");
    EXPECT_EQ(counter(d), 1006);
}

TEST(ESheet, TheCustomerStampStartsAtTheCurrentRowAndKeepsTheRowsAbove) {
    OrdersDesk d;
    fillSheet(d, {{{"LIC", "ONE"}}, {{"LIC", "TWO"}}, {{"LIC", "THREE"}}});
    chooseCustomer(d, "BAY AREA TOWING");
    // Row 1 was typed with a charge of its own.
    TXbDataSet& sheet = d.w.dm().tbESheets;
    // Row 1 gets a towing charge typed after the first stamp, which the second stamp must leave
    // alone.
    sheet.SetRecNo(1);
    sheet.Edit();
    rec::putMoney(sheet, "TOWING", Currency::fromDouble(12.5));
    sheet.Post();
    // The stamp starts at the focused row, here record 2.
    d.w.tsESheet->focusRecNo(2);
    chooseCustomer(d, "O'BRIEN \"TOW\"");
    EXPECT_EQ(sheetText(d, 1, "CUSCODE"), "BAYTOW");
    // The sheet is still on record 1, where the sheetText call above left it.
    EXPECT_EQ(rec::money(sheet, "TOWING"), Currency::fromDouble(12.5));
    // Every row from the focused one to the last gets the second customer's code.
    for (int r = 2; r <= esheet::kRows; ++r) EXPECT_EQ(sheetText(d, r, "CUSCODE"), "O'B\"1") << r;
    EXPECT_EQ(d.w.tsESheet->focusedRecNo(), 2);
}

TEST(ESheet, NewPageAndRebuild) {
    OrdersDesk d;
    fillSheet(d, {{{"LIC", "ONE"}, {"YEAR", "10"}}, {{"VIN", "X"}, {"EXP", "12"}}});
    d.w.Handlers.call("btnESAddClick");
    TXbDataSet& sheet = d.w.dm().tbESheets;
    // A new page holds kRows records, numbered from 1 upward in RECNO, with the typed columns
    // empty.
    EXPECT_EQ(sheet.RecordCount(), esheet::kRows);
    for (int r = 1; r <= esheet::kRows; ++r) {
        EXPECT_EQ(sheetText(d, r, "RECNO"), std::to_string(r));
        for (const char* column : {"LIC", "VIN", "EXP", "CUSCODE"})
            EXPECT_EQ(sheetText(d, r, column), "");
    }
    // The grid's model follows the page, one view row per record.
    EXPECT_EQ(d.w.tsESheet->sheetModel->rowCount(), esheet::kRows);

    // The rebuild asks first; No keeps the page.
    const QString rebuild = "Create a new eSheet Table?  Every row on the sheet will be emptied.";
    d.f.dialogs.expectQuestion(rebuild, false);
    d.w.Handlers.call("CreateNeweSheetTable1Click");
    EXPECT_EQ(sheet.RecordCount(), esheet::kRows);
    d.f.dialogs.expectQuestion(rebuild, true);
    d.f.dialogs.expectMessage(MessageKind::Information, "The eSheet Table has been Rebuilt!");
    d.w.Handlers.call("CreateNeweSheetTable1Click");
    EXPECT_TRUE(sheet.Active());
    EXPECT_EQ(sheet.RecordCount(), 0);
    EXPECT_EQ(d.w.tsESheet->sheetModel->rowCount(), 0);
}

// Another program with the quick-entry sheet file open (shared) until it goes.
class SheetHolder {
  public:
    // Two pipes: the child writes one byte on ready once its open has succeeded or failed, then
    // blocks reading release until the parent closes its write end.
    explicit SheetHolder(const std::string& file) {
        int ready[2];
        // If a pipe cannot be made, no child starts and holding stays false.
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
        child_ = ::fork();
        // The child closes the pipe ends it does not use and leaves with _exit, so none of the
        // parent's atexit handlers or static destructors run in the copy.
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            // Its own open of the file, kept until released: the copies of the parent's
            // handles that a fork leaves here are not another program's.
            char ok = 'n';
            TXbDataSet ds;
            try {
                // The folder is everything up to and including the last slash; the table name is
                // what follows it.
                ds.SetDatabaseName(file.substr(0, file.rfind('/') + 1));
                ds.SetTableName(file.substr(file.rfind('/') + 1));
                ds.Open();
                ok = 'y';
            } catch (...) {
            }
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(release_[0], &c, 1);  // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char c = 'n';
        // A child that dies before writing gives a read of 0, so holding is true only for a 'y'.
        holding_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    // Closing the write end ends the child's read, and waitpid then reaps it, so the file is
    // released before the destructor returns.
    ~SheetHolder() {
        ::close(release_[1]);
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
    }
    bool holding() const { return holding_; }

  private:
    pid_t child_ = -1;
    int release_[2] = {-1, -1};
    bool holding_ = false;
};

TEST(ESheet, NewPageWhileAnotherProgramHoldsTheSheetChangesNothingAndSaysSo) {
    OrdersDesk d;
    fillSheet(d, {{{"LIC", "ONE"}}});
    TXbDataSet& sheet = d.w.dm().tbESheets;
    const std::string file = sheet.ResolveFolder() + sheet.TableName();
    // Shared, as the start-up opens it: the other program gets in.
    sheet.Close();
    sheet.SetExclusive(false);
    sheet.Open();
    {
        SheetHolder other(file);
        ASSERT_TRUE(other.holding());
        d.f.dialogs.expectMessage(
            MessageKind::Error,
            QString::fromStdString("The eSheet Table is open in another program, so no new page "
                                   "was started. Close it there and press New Page again."
                                   "\r\n\r\nAccess denied to file " +
                                   file));
        // New Page needs the file to itself; refused, it reports the open error and leaves the
        // sheet open shared with row 1 untouched.
        d.w.Handlers.call("btnESAddClick");
        EXPECT_TRUE(sheet.Active());
        EXPECT_FALSE(sheet.Exclusive());
        EXPECT_EQ(sheetText(d, 1, "LIC"), "ONE");
    }
    // Once the other program has gone, New Page works.
    d.w.Handlers.call("btnESAddClick");
    // The holder's destructor at the closing brace released the file, so this New Page empties row
    // 1.
    EXPECT_EQ(sheetText(d, 1, "LIC"), "");
    EXPECT_EQ(sheet.RecordCount(), esheet::kRows);
}

TEST(ESheet, TheGridWritesTypedCellsToTheRow) {
    OrdersDesk d;
    d.w.NewEsheets();
    ESheetModel& model = *d.w.tsESheet->sheetModel;
    // A view row, mapped back to its record by recNoOf rather than assumed to match it.
    const int row = 1;
    ASSERT_TRUE(model.setData(model.index(row, model.columnOf("LIC")), "abc12", Qt::EditRole));
    ASSERT_TRUE(model.setData(model.index(row, model.columnOf("TOWING")), 125.5, Qt::EditRole));
    ASSERT_TRUE(model.setData(model.index(row, model.columnOf("PDAGENCY")),
                              static_cast<int>(Qt::Checked), Qt::CheckStateRole));
    // An empty date is accepted and clears the cell, which then shows nothing.
    ASSERT_TRUE(model.setData(model.index(row, model.columnOf("DATEIN")), "", Qt::EditRole));
    const int recNo = model.recNoOf(row);
    // Typed text is stored in upper case, and a checked box is stored as T.
    EXPECT_EQ(sheetText(d, recNo, "LIC"), "ABC12");
    EXPECT_EQ(sheetText(d, recNo, "PDAGENCY"), "T");
    EXPECT_EQ(model.data(model.index(row, model.columnOf("TOWING")), Qt::DisplayRole), "$125.50");
    EXPECT_EQ(model.data(model.index(row, model.columnOf("DATEIN")), Qt::DisplayRole), "");
}

TEST(ESheet, TheGridShowsTheLargestChargesAndEveryCaptionWhole) {
    OrdersDesk d;
    // The widest charges these two money columns are meant to show.
    fillSheet(d, {{{"TOWING", "99999.99"}, {"RATE", "99.99"}}});
    QTableView& grid = *d.w.tsESheet->cxGrid2DBTableView1;
    ESheetModel& model = *d.w.tsESheet->sheetModel;
    // The cell's text margins on both sides.
    const int margins = 8;
    for (const char* column : {"TOWING", "RATE"}) {
        const int c = model.columnOf(column);
        const QString shown = model.data(model.index(0, c), Qt::DisplayRole).toString();
        // The shown text plus both margins must fit in the column's width in the grid's font.
        EXPECT_LE(grid.fontMetrics().horizontalAdvance(shown) + margins, grid.columnWidth(c))
            << column << " shows " << shown.toStdString();
    }
    for (int c = 0; c < model.columnCount(); ++c) {
        // Hidden columns are skipped; each shown caption must fit in the header's font.
        if (grid.isColumnHidden(c)) continue;
        const QString caption = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_LE(grid.horizontalHeader()->fontMetrics().horizontalAdvance(caption) + margins,
                  grid.columnWidth(c))
            << caption.toStdString();
    }
}

}  // namespace

}  // namespace esheet_test
