// The Orders tab through its own handlers, on a made data folder: showing, editing, saving,
// moving, filtering and the buttons that lead elsewhere; every save read back from the file.
#include "app/orders/orders_tab.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "app/customers/customers_tab.h"
#include "app/main/frm_main.h"
#include "app/main/pages.h"
#include "app/ms_currency_edit.h"
#include "app/ms_page_control.h"
#include "app/ms_status_bar.h"
#include "app/orders/order_form.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/dataset_settings.h"
#include "data/order.h"
#include "data/rli.h"
#include "platform/core/exception.h"
#include "platform/print/recording_backend.h"
#include "support/orders_desk.h"
#include "xb_dataset.h"

namespace orders_tab_test {

namespace {

using ui::MessageKind;

std::string today() { return dates::FormatDateTime("yyyymmdd", dates::Today()); }

TEST(OrdersTab, ShowsEveryBoxOfTheOrderItsCustomerAndItsParties) {
    OrdersDesk d;
    const std::pair<const char*, const char*> boxes[] = {
        {"edOrderNo", "1001"},
        {"edOrdDate", "11/01/2026"},
        {"edPossDate", "10/30/2026"},
        {"edStored", "10/31/2026"},
        {"edRequest", "11/02/2026"},
        {"edDateMailed", ""},  // never set: stored as 1899
        {"edRefer", "T-88231"},
        {"edCustomer", "BAYTOW"},
        {"edCName", "Bay Area Towing"},
        {"edCity", "Oakland"},
        {"edBar", "ARD-20417"},
        {"edLienType", "SV"},
        {"edMake", "TOYOTA"},
        {"edYear", "2015"},
        {"edOdometer", "88123"},
        {"edControlNo", "K123"},
        {"edNoKSRs", "1"},
        // The stored count of parties, not 0.
        {"edNoRLIs", "3"},
        {"edTowedFrom1", "400 MARKET ST"},
        {"edEnteredBy", "DANA"},
    };
    for (const auto& [name, text] : boxes) {
        EXPECT_EQ(d.shown(name), text) << name;
        // A long text shows its start, not its tail.
        EXPECT_EQ(d.box(name)->cursorPosition(), 0) << name;
    }
    EXPECT_DOUBLE_EQ(d.tab.moneyBox("dbTowing")->Value(), 125.5);
    EXPECT_DOUBLE_EQ(d.tab.moneyBox("dbRate")->Value(), 45);
    // The customer's short-lien fee for an SV order.
    EXPECT_DOUBLE_EQ(d.tab.moneyBox("edOrdFee")->Value(), 85);
    EXPECT_FALSE(d.tab.checkBox("cbNoEng")->isChecked());
    EXPECT_EQ(d.tab.edNotes->toPlainText(), "Keys in office\nLeft rear damage");
    EXPECT_EQ(d.tab.dbgRLI->model()->rowCount(), 3);
    EXPECT_FALSE(d.w.OrderChanged);
    // Every control that a save stores marks the order edited, so moving on asks first.
    const std::function<void()> edits[] = {
        [&] {
            // The box has no focus: the caret stands at the start, where a sign may go.
            d.tab.moneyBox("dbTowing")->selectAll();
            QTest::keyClicks(d.tab.moneyBox("dbTowing"), "-");
        },
        [&] { d.tab.edNotes->appendPlainText("Owner called"); },
        [&] { d.tab.checkBox("ckNoDMV")->setChecked(true); },
        [&] { d.type("edReqTime", "10:15"); },
    };
    for (size_t i = 0; i < std::size(edits); ++i) {
        d.w.UpdateMoney();
        ASSERT_FALSE(d.w.OrderChanged);
        edits[i]();
        EXPECT_TRUE(d.w.OrderChanged) << "edit " << i;
    }
    // The party grid is a range of the parties' dataset, not a copy of the table.
    EXPECT_EQ(d.tab.dsRLI.DataSet(), &d.w.DataModule->tbSingleRLIs);
}

TEST(OrdersTab, ADayOfWorkSavesEditsAndMovesThroughTheOrders) {
    OrdersDesk d;
    // Typed text turns into capitals except in the boxes that keep it.
    d.type("edMake", "ford");
    d.type("edVessel", "22 ft");
    d.type("edOrdDate", "11/03/2026");
    EXPECT_EQ(d.shown("edMake"), "FORD");
    EXPECT_EQ(d.shown("edVessel"), "22 ft");
    EXPECT_TRUE(d.w.OrderChanged);
    d.tab.moneyBox("dbLabor")->setValue(310.75);
    d.tab.checkBox("cbNoEng")->setChecked(true);
    d.tab.edNotes->setPlainText("Called owner");
    d.click("btnOrdSave");
    EXPECT_EQ(d.w.msStatusBar1->ModePane->Caption(), "Record Saved!");
    EXPECT_EQ(d.w.msStatusBar1->StatusPanel->Caption().toStdString(), d.w.VersionLine);
    EXPECT_FALSE(d.w.OrderChanged);
    const std::pair<const char*, std::string> saved[] = {
        {"MAKE", "FORD"},    {"TSTATUS", "22 ft"},     {"DATE", "20261103"}, {"LABOR", "310.75"},
        {"TYPE", "Y"},       {"CASENO", "Supervisor"}, {"RLI", "3"},         {"MODEL", "CAMRY"},
        {"REG42", "123456"}, {"FDT", "20261031"},      {"LIEN", "18991230"},
    };
    for (const auto& [column, value] : saved) {
        const std::string raw = d.stored(1, column);
        EXPECT_EQ(raw.substr(raw.find_first_not_of(' ')), value) << column;
    }
    EXPECT_EQ(d.storedMemo(1001, "FACTS"), "Called owner");
    EXPECT_EQ(d.shown("edLastEditedBy"), "Supervisor");

    // Moving on with edits asks first; No drops them.
    d.type("edModel", "corolla");
    d.f.dialogs.expectQuestion("Save Changes?", false);
    d.click("btnOrdNext");
    EXPECT_EQ(d.shown("edOrderNo"), "1002");
    EXPECT_EQ(d.w.ShownOrderNo, 1002);
    EXPECT_EQ(d.stored(1, "MODEL"), "CAMRY");
    // Yes stores them before the move.
    d.type("edModel", "f150");
    d.f.dialogs.expectQuestion("Save Changes?", true);
    d.click("btnOrdPrior");
    EXPECT_EQ(d.shown("edOrderNo"), "1001");
    EXPECT_EQ(d.stored(2, "MODEL"), "F150");
    EXPECT_EQ(d.stored(1, "MODEL"), "CAMRY");

    // The ends of the table keep their order.
    const std::pair<const char*, const char*> moves[] = {
        {"btnOrdPrior", "1001"}, {"btnOrdLast", "1005"},  {"btnOrdNext", "1005"},
        {"btnOrdPrior", "1004"}, {"btnOrdFirst", "1001"},
    };
    for (const auto& [button, order] : moves) {
        d.click(button);
        EXPECT_EQ(d.shown("edOrderNo"), order) << button;
    }
    // Cancel shows the order as last loaded.
    d.type("edMake", "junk");
    d.click("btnOrdCancel");
    EXPECT_EQ(d.shown("edMake"), "FORD");
    EXPECT_FALSE(d.w.OrderChanged);
}

TEST(OrdersTab, ADateOrNumberProblemStopsTheSaveBeforeAnythingIsWritten) {
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"edOrdDate", "13/45/2026",
         "There is a Date Problem in box \"Date\".\r\nPlease Review the Date Fields."},
        {"edStored", "10/31", nullptr},  // a missing year is this year's date: no problem
        {"edBilled", "02/30/2026",
         "There is a Date Problem in box \"Billed\".\r\nPlease Review the Date Fields."},
        // A number box takes digits and a minus only; a minus alone is no number.
        {"edYear", "-",
         "There is a Number Problem in box \"YR\".\r\nPlease Review the Number Fields."},
        {"edLastError", "-",
         "There is a Number Problem in box \"Last.Er\".\r\nPlease Review the Number Fields."},
        // A code that no filter literal can hold is refused as the filters would refuse it.
        {"edCustomer", "A\"B'C]",
         "The text A\"B'C] holds every quote character (\" ' ]) and cannot be used in an "
         "expression"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        OrdersDesk d;
        d.type("edMake", "ford");
        d.type(c.box, c.text);
        if (c.message) d.f.dialogs.expectMessage(MessageKind::Error, c.message);
        d.click("btnOrdSave");
        EXPECT_EQ(d.stored(1, "MAKE"), c.message ? "TOYOTA" : "FORD");
        if (!c.message) continue;
        EXPECT_EQ(d.stored(1, "CASENO"), "");
        EXPECT_EQ(d.stored(1, "DATE"), "20261101");
        // The boxes keep what was typed, still unsaved, and no success is shown.
        EXPECT_EQ(d.shown(c.box), QString(c.text).toUpper());
        EXPECT_EQ(d.shown("edMake"), "FORD");
        // The focus waits in the box to mend.
        EXPECT_EQ(d.box(c.box)->window()->focusWidget(), d.box(c.box));
        EXPECT_TRUE(d.w.OrderChanged);
        EXPECT_NE(d.w.msStatusBar1->ModePane->Caption(), "Record Saved!");
        EXPECT_EQ(d.w.CurrentOrder->Make, "TOYOTA");
        // Moving on asks again and, when the save fails again, stays.
        d.f.dialogs.expectQuestion("Save Changes?", true);
        d.f.dialogs.expectMessage(MessageKind::Error, c.message);
        d.click("btnOrdNext");
        EXPECT_EQ(d.shown("edOrderNo"), "1001");
    }
}

TEST(OrdersTab, NumberBoxesTakeOnlyWhatANumberHolds) {
    OrdersDesk d;
    const std::pair<const char*, const char*> typed[] = {
        {"edYear", "20X1"}, {"edOdometer", "12,5a00"}, {"edReDo", "-3x"}, {"edNoKSRs", "4.5"}};
    const char* const kept[] = {"201", "12500", "-3", "45"};
    for (size_t i = 0; i < std::size(typed); ++i) {
        d.type(typed[i].first, typed[i].second);
        EXPECT_EQ(d.shown(typed[i].first), kept[i]) << typed[i].first;
    }
    // Text boxes take letters as before.
    d.type("edMake", "ford");
    EXPECT_EQ(d.shown("edMake"), "FORD");
}

TEST(OrdersTab, EmptyDateBoxesSaveAsUnsetDates) {
    struct Case {
        const char *ordDate, *possession, *stored;
        std::string DATE, DATEIN, FDT;
    } cases[] = {
        {"11/01/2026", "", "", "20261101", "18991230", "18991230"},
        {"11/01/2026", "10/05/2026", "", "20261101", "20261005", "20261005"},
        {"", "10/05/2026", "10/07/2026", today(), "20261005", "20261007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ordDate) + "|" + c.possession + "|" + c.stored);
        OrdersDesk d;
        d.type("edOrdDate", c.ordDate);
        d.type("edPossDate", c.possession);
        d.type("edStored", c.stored);
        d.type("edRequest", "");
        d.click("btnOrdSave");
        EXPECT_EQ(d.stored(1, "DATE"), c.DATE);
        EXPECT_EQ(d.stored(1, "DATEIN"), c.DATEIN);
        EXPECT_EQ(d.stored(1, "FDT"), c.FDT);
        EXPECT_EQ(d.stored(1, "REQUEST"), "18991230");
        EXPECT_EQ(d.shown("edRequest"), "");
    }
}

TEST(OrdersTab, EmptyNumberBoxesSaveAsZero) {
    OrdersDesk d;
    const std::pair<const char*, const char*> boxes[] = {
        {"edYear", "YEAR"},  {"edOdometer", "MILE"}, {"edNoKSRs", "RERUN"},
        {"edNoRLIs", "RLI"}, {"edReDo", "DAYS"},     {"edLastError", "KSROFFSET"}};
    for (const auto& [box, column] : boxes) d.type(box, "");
    d.click("btnOrdSave");
    EXPECT_FALSE(d.w.OrderChanged);
    for (const auto& [box, column] : boxes) {
        std::string stored = d.stored(1, column);
        stored.erase(0, stored.find_first_not_of(' '));
        EXPECT_EQ(stored, "0") << column;
    }
}

TEST(OrdersTab, RerunAndResetEmptyTheirBoxesForTheNextSave) {
    OrdersDesk d;
    d.w.CurrentOrder->LoadByOrderNo(1002);
    d.w.UpdateMoney();
    ASSERT_TRUE(d.tab.cbPrinted->isChecked());
    d.type("edDMVVIN", "9407111899562312345678");
    d.type("edSaleDate", "12/20/2026");
    d.w.Handlers.call("btnOrdReRunClick");
    d.w.Handlers.call("btnOrdResetClick");
    for (const char* name : {"edRequest", "edControlNo", "edDateMailed", "edDMVVIN", "edSaleDate"})
        EXPECT_EQ(d.shown(name), "") << name;
    EXPECT_FALSE(d.tab.cbPrinted->isChecked());
    EXPECT_EQ(d.stored(2, "FORM1"), "T");  // nothing is stored before the save
    d.click("btnOrdSave");
    // REQUEST and SALE were unset when loaded and are unset again: the save leaves their blank
    // columns alone; LIEN had a date and is stored unset.
    const std::pair<const char*, const char*> saved[] = {
        {"REQNO", ""}, {"REQUEST", ""}, {"LIEN", "18991230"},
        {"DMV2", ""},  {"SALE", ""},    {"FORM1", "F"},
    };
    for (const auto& [column, value] : saved) EXPECT_EQ(d.stored(2, column), value) << column;
}

TEST(OrdersTab, EachFilterShowsItsOrdersAndAnEmptyOneGoesBackToAll) {
    OrdersDesk d;
    TXbDataSet& orders = d.w.DataModule->tbOrders;
    // The first order each filter lets through; 0: none, so all orders again.
    const std::pair<int, int> firsts[] = {
        {1, 1004},  // a request date never set (1899) counts as empty
        {2, 1001},  // so does a mailing date never set
        {3, 1002}, {4, 1002}, {5, 1003},  {6, 0},    {7, 1001},
        {8, 0},    {9, 1004}, {10, 1005}, {0, 1001},
    };
    for (const auto& [index, first] : firsts) {
        SCOPED_TRACE(index);
        if (!first) d.f.dialogs.expectMessage(MessageKind::Information, "No Records are Available");
        d.tab.setFilterIndex(index);
        EXPECT_EQ(orders.FieldByName("ORDER").AsInteger(), first ? first : 1001);
        EXPECT_EQ(d.tab.filterIndex(), first ? index : 0);
        EXPECT_EQ(orders.Filtered(), first && index != 0);
        // The order on screen stays.
        EXPECT_EQ(d.shown("edOrderNo"), "1001");
    }
    // Under a filter the moves go through its orders only, from the order on screen.
    d.tab.setFilterIndex(2);
    for (int i = 0; i < 2; ++i) {
        d.click("btnOrdNext");
        EXPECT_EQ(d.shown("edOrderNo"), "1005");
    }
    d.tab.setFilterIndex(9);
    d.click("btnOrdLast");
    EXPECT_EQ(d.shown("edOrderNo"), "1004");
    d.w.Handlers.call("RtnAll");
    EXPECT_EQ(d.tab.filterIndex(), 0);
    EXPECT_FALSE(orders.Filtered());
    EXPECT_EQ(orders.Filter(), "");
    d.click("btnOrdPrior");
    EXPECT_EQ(d.shown("edOrderNo"), "1003");
}

TEST(OrdersTab, IndexPaneCustomerPartiesAndCounts) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    w.DataModule->tbOrders.SetIndexName("CUSTJB");
    d.tab.plIndex->click();
    EXPECT_EQ(d.tab.plIndex->text(), "Index : JB");
    EXPECT_EQ(w.DataModule->tbOrders.IndexName(), "JB");

    // Edit Customer finds the order's customer and shows the Customers tab.
    std::string filled;
    w.Handlers.bind("FillCustomer",
                    [&] { filled = w.DataModule->tbCustomers.FieldByName("CUSCODE").AsString(); });
    w.DataModule->tbCustomers.Last();
    d.type("edModel", "corolla");
    d.f.dialogs.expectQuestion("Save Changes?", true);
    d.click("btnEditCustomer");
    EXPECT_EQ(filled, "BAYTOW");
    EXPECT_EQ(d.stored(1, "MODEL"), "COROLLA");
    EXPECT_EQ(w.PageControl->currentIndex(), pgCustomers);
    w.showPage(pgOrders);
    w.AccessLevel = 5;
    w.SetAccessLevels();
    filled.clear();
    d.f.dialogs.expectMessage(MessageKind::Information, "You cannot View or Edit Customers");
    d.click("btnEditCustomer");
    EXPECT_EQ(filled, "");
    EXPECT_EQ(w.PageControl->currentIndex(), pgOrders);

    // Add Interested Party hands the party editor the next record number.
    std::vector<int> edited;
    w.EditRLI = [&](int recNo) { edited.push_back(recNo); };
    d.click("btnAddRLI");
    EXPECT_EQ(edited, std::vector<int>{5});
    EXPECT_TRUE(w.AddingParty);
    EXPECT_EQ(w.CurrentRli->Order, 1001);
    EXPECT_EQ(w.CurrentRli->RecNo, 5);

    // The #KSR box counts the order's DMV records on a double click.
    QTest::mouseDClick(d.box("edNoKSRs"), Qt::LeftButton);
    EXPECT_EQ(d.shown("edNoKSRs"), "2");
    // Without an order number both stop at the number conversion.
    w.AddingParty = false;
    d.box("edOrderNo")->clear();
    d.f.dialogs.expectMessage(MessageKind::Error, "'' is not a valid integer value");
    d.click("btnAddRLI");
    d.f.dialogs.expectMessage(MessageKind::Error, "'' is not a valid integer value");
    w.Handlers.call("edNoKSRsDblClick");
    EXPECT_EQ(edited.size(), 1u);
    EXPECT_FALSE(w.AddingParty);
    EXPECT_EQ(d.shown("edNoKSRs"), "2");

    // Customer counts, whatever quotes a code holds; the browse keeps its filter and row.
    d.tab.setFilterIndex(7);
    const std::pair<const char*, int> counts[] = {
        {"BAYTOW", 3}, {"O'B\"1", 1}, {"NOBODY", 0}, {"", 0}, {"BAY", 0}};
    for (const auto& [code, count] : counts) EXPECT_EQ(w.GetCustomerCounts(code), count) << code;
    EXPECT_TRUE(w.DataModule->tbOrders.Filtered());
    EXPECT_EQ(w.DataModule->tbOrders.FieldByName("ORDER").AsInteger(), 1001);
    EXPECT_EQ(w.DataModule->tbOrders.IndexName(), "JB");
    // The Customers tab's Update Counts puts the count of the code its CusCode box shows into
    // its box.
    QLineEdit* counted = w.tsCustomers->edCounts;
    w.tsCustomers->edCusCode->setText("BAYTOW");
    w.Handlers.call("btnCusUptCountsClick");
    EXPECT_EQ(counted->text(), "3");
}

// Esc pressed in the Orders tab's Make box, as the user does.
void pressEscape(OrdersDesk& d) {
    QApplication::setActiveWindow(&d.w);
    d.box("edMake")->setFocus();
    QTest::keyClick(d.box("edMake"), Qt::Key_Escape);
}

// Every way off the Orders tab, by code or by the window's close box, settles the edits first.
TEST(OrdersTab, EveryWayOffTheTabAsksAboutUnsavedEdits) {
    struct Case {
        const char* way;
        std::function<void(OrdersDesk&)> leave;
    } cases[] = {
        {"Review DMV Printout", [](OrdersDesk& d) { d.w.Handlers.call("btnKSRClic"); }},
        {"Bil of Sales", [](OrdersDesk& d) { d.w.menuItem("BilofSales1")->trigger(); }},
        {"close box", [](OrdersDesk& d) { d.w.close(); }},
        {"Esc", [](OrdersDesk& d) { pressEscape(d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        OrdersDesk d;
        d.w.show();
        // Yes with a save that fails stays on the order with the edits.
        d.type("edMake", "ford");
        d.type("edYear", "-");
        d.f.dialogs.expectQuestion("Save Changes?", true);
        d.f.dialogs.expectMessage(
            MessageKind::Error,
            "There is a Number Problem in box \"YR\".\r\nPlease Review the Number Fields.");
        c.leave(d);
        EXPECT_EQ(d.w.PageControl->currentIndex(), pgOrders);
        EXPECT_TRUE(d.w.isVisible());
        EXPECT_EQ(d.shown("edMake"), "FORD");
        // Yes with a sound save writes the edits, then the way is taken.
        d.type("edYear", "2016");
        d.f.dialogs.expectQuestion("Save Changes?", true);
        c.leave(d);
        EXPECT_EQ(d.f.dialogs.pending(), 0);
        EXPECT_EQ(d.stored(1, "MAKE"), "FORD");
        EXPECT_FALSE(d.w.OrderChanged);
    }
}

// Esc answered No drops the edits, as Cancel does.
TEST(OrdersTab, EscAnsweredNoDropsTheEdits) {
    OrdersDesk d;
    d.w.show();
    d.type("edMake", "ford");
    d.f.dialogs.expectQuestion("Save Changes?", false);
    pressEscape(d);
    EXPECT_EQ(d.shown("edMake"), "TOYOTA");
    EXPECT_EQ(d.stored(1, "MAKE"), "TOYOTA");
    EXPECT_FALSE(d.w.OrderChanged);
    // Nothing edited: nothing asked.
    pressEscape(d);
    EXPECT_EQ(d.f.dialogs.pending(), 0);
}

// What is pasted into a text box keeps no control characters, but the words they parted stay
// apart; the order saves without them.
TEST(OrdersTab, PastedControlCharactersAreNotStored) {
    OrdersDesk d;
    QLineEdit* comments = d.box("edComments");
    comments->setFocus();
    comments->clear();
    QApplication::clipboard()->setText(QString("GATE\tCODE\r\n4411 \x07OK\x07"));
    comments->paste();
    EXPECT_EQ(comments->text(), "GATE CODE 4411 OK");
    EXPECT_EQ(comments->cursorPosition(), comments->text().size());
    d.click("btnOrdSave");
    EXPECT_EQ(d.stored(1, "COMMENTS"), "GATE CODE 4411 OK");
}

// A value too big for its column is named by the box's caption, and nothing is written.
TEST(OrdersTab, AValueTooBigNamesItsBox) {
    OrdersDesk d;
    const std::string before = d.stored(1, "LABOR");
    TmsCurrencyEdit* labor = d.tab.moneyBox("dbLabor");
    labor->selectAll();
    QTest::keyClicks(labor, "123456789012");
    d.type("edMake", "ford");
    d.f.dialogs.expectMessage(MessageKind::Error,
                              "numeric value too big in box \"Repairs\" - 123456789012.00");
    d.click("btnOrdSave");
    EXPECT_DOUBLE_EQ(labor->Value(), 123456789012.0);
    EXPECT_EQ(d.stored(1, "LABOR"), before);
    EXPECT_EQ(d.stored(1, "MAKE"), "TOYOTA");
}

// Leaving a new order by code ends its adding state: the order shown next saves as itself.
TEST(OrdersTab, ReviewDmvPrintoutEndsAnAddLeftUnsaved) {
    OrdersDesk d;
    d.w.AddingOrder = true;
    d.w.ClearOrders();
    d.type("edMake", "honda");
    d.f.dialogs.expectQuestion("Save Changes?", false);
    d.w.Handlers.call("btnKSRClic");
    EXPECT_FALSE(d.w.AddingOrder);
    EXPECT_EQ(d.w.PageControl->currentIndex(), pgReview);
    d.w.PageControl->setCurrentIndex(pgOrders);
    EXPECT_EQ(d.shown("edOrderNo"), "1001");
    d.type("edModel", "corolla");
    d.click("btnOrdSave");
    EXPECT_EQ(d.stored(1, "MODEL"), "COROLLA");
    EXPECT_EQ(d.rowCount(), 5);
}

TEST(OrdersTab, CancelAndMovingOnEndAnOrderBeingAdded) {
    OrdersDesk d;
    for (const char* button : {"btnOrdCancel", "btnOrdNext"}) {
        d.w.AddingOrder = true;
        d.click(button);
        EXPECT_FALSE(d.w.AddingOrder) << button;
    }
    // A new order's save appends it once; a second append of the number is refused.
    d.w.AddingOrder = true;
    d.box("edOrderNo")->setText("1006");
    d.type("edMake", "honda");
    d.click("btnOrdSave");
    EXPECT_FALSE(d.w.AddingOrder);
    EXPECT_EQ(d.stored(6, "MAKE"), "HONDA");
    EXPECT_EQ(d.stored(6, "ORDER").substr(d.stored(6, "ORDER").find_first_not_of(' ')), "1006");
    d.w.AddingOrder = true;
    d.f.dialogs.expectMessage(MessageKind::Error,
                              "Order 1006 already exists. The new order was not saved.");
    d.click("btnOrdSave");
    EXPECT_TRUE(d.w.OrderChanged);
    EXPECT_EQ(d.rowCount(), 6);
}

// Typing stops at the column's width; a new order whose save fails keeps every box as typed,
// its customer block too.
TEST(OrdersTab, TextBoxesTakeNoMoreThanTheirColumnAndAFailedSaveKeepsEveryBox) {
    OrdersDesk d;
    const int width = d.w.dm().tbSingleOrder.FieldByName("INSTR2").Size();
    d.type("edTowedFrom2", QString(width + 5, 'x'));
    EXPECT_EQ(d.shown("edTowedFrom2"), QString(width, 'X'));

    const QString customer = d.shown("edCName");
    ASSERT_FALSE(customer.isEmpty());
    d.w.AddingOrder = true;
    d.box("edOrderNo")->setText("1003");  // taken meanwhile
    d.type("edMake", "honda");
    d.f.dialogs.expectMessage(MessageKind::Error,
                              "Order 1003 already exists. The new order was not saved.");
    d.click("btnOrdSave");
    EXPECT_TRUE(d.w.OrderChanged);
    EXPECT_EQ(d.shown("edOrderNo"), "1003");
    EXPECT_EQ(d.shown("edMake"), "HONDA");
    EXPECT_EQ(d.shown("edTowedFrom2"), QString(width, 'X'));
    EXPECT_EQ(d.shown("edCName"), customer);
}

TEST(OrdersTab, ZeroOrderNumberIsNotSaved) {
    OrdersDesk d;
    d.box("edOrderNo")->setText("0");
    d.type("edMake", "ford");
    d.f.dialogs.expectMessage(MessageKind::Information,
                              "Unable to Save Record with 0 Record Number.");
    d.click("btnOrdSave");
    EXPECT_NE(d.w.msStatusBar1->ModePane->Caption(), "Record Saved!");
    for (int rec = 1; rec <= 5; ++rec) EXPECT_NE(d.stored(rec, "MAKE"), "FORD");
}

TEST(OrdersTab, UpdateLienRecordStoresTheCurrentOrderUnderItsNumber) {
    OrdersDesk d;
    d.w.CurrentOrder->Lien = dates::EncodeDate(2026, 12, 4);
    d.w.UpdateLienRecord("1001");
    EXPECT_EQ(d.stored(1, "LIEN"), "20261204");
    d.w.CurrentOrder->Lien = dates::EncodeDate(2026, 12, 5);
    d.w.UpdateLienRecord("9999");  // no row: nothing
    for (int rec = 1; rec <= 5; ++rec) EXPECT_NE(d.stored(rec, "LIEN"), "20261205");
    EXPECT_THROW(d.w.UpdateLienRecord("10x"), EConvertError);
}

TEST(OrdersTab, EnterInAOneLineBoxAndCtrlPPrintTheOrder) {
    OrdersDesk d;
    d.w.show();
    QApplication::setActiveWindow(&d.w);
    for (const char* box : {"edMake", "dbTowing"}) {
        d.recorder->clear();
        QWidget* edit = d.tab.findChild<QWidget*>(box);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(d.recorder->lines().front(),
                  "begin \"Telvora Order Debug Report\" portrait simplex copies 1")
            << box;
    }
    // The notes memo takes Enter as a new line.
    d.recorder->clear();
    d.tab.edNotes->setFocus();
    QTest::keyClick(d.tab.edNotes, Qt::Key_Return);
    EXPECT_TRUE(d.recorder->lines().empty());
    d.box("edModel")->setFocus();
    QTest::keyClick(d.box("edModel"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(d.recorder->lines().empty());
}

// Another workstation holds the order's record lock: the save shows the engine's message and
// changes nothing, the edits stay unsaved; once released, the save goes through.
TEST(OrdersTab, ASaveWaitsForTheRowAnotherWorkstationHolds) {
    OrdersDesk d;
    int locked[2], release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    const std::string folder = d.f.ws.dataFolder();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 1;
        try {
            TXbDataSet other;
            other.SetDatabaseName(folder);
            other.SetTableName("JOB.DBF");
            // As the program opens it on another workstation.
            const datadict::DatasetDef& def = *datadict::findDataset("tbSingleOrder");
            other.SetIndexFiles({def.indexFile});
            other.SetLockProtocol(def.lockProtocol);
            other.Open();
            other.Locate("ORDER", Variant(1001), 0);
            other.Edit();  // the record lock
            char go = 1;
            if (write(locked[1], &go, 1) == 1 && read(release[0], &go, 1) == 1) status = 0;
            other.Cancel();
            other.Close();
        } catch (...) {
        }
        _exit(status);
    }
    char byte = 0;
    ASSERT_EQ(read(locked[0], &byte, 1), 1);
    d.type("edMake", "ford");
    d.f.dialogs.expectMessage(MessageKind::Error, "Record is locked by another user");
    d.click("btnOrdSave");
    EXPECT_EQ(d.stored(1, "MAKE"), "TOYOTA");
    EXPECT_EQ(d.stored(1, "CASENO"), "");
    EXPECT_EQ(d.shown("edMake"), "FORD");
    EXPECT_TRUE(d.w.OrderChanged);
    EXPECT_NE(d.w.msStatusBar1->ModePane->Caption(), "Record Saved!");

    ASSERT_EQ(write(release[1], &byte, 1), 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    d.click("btnOrdSave");
    EXPECT_EQ(d.stored(1, "MAKE"), "FORD");
    EXPECT_FALSE(d.w.OrderChanged);
    EXPECT_EQ(d.w.msStatusBar1->ModePane->Caption(), "Record Saved!");
    for (int fd : {locked[0], locked[1], release[0], release[1]}) close(fd);
}

}  // namespace

}  // namespace orders_tab_test
