// The Review tab's work: showing an order beside its DMV record, moving over the orders and over
// the order's DMV records, saving the boxes, and the VIN check.
#include "app/review/review_handlers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/dialogs/date_box.h"
#include "app/main/main_window_access.h"
#include "app/main/pages.h"
#include "app/orders/find_order_dlg.h"
#include "app/orders/order_form.h"
#include "app/orders/orders_tab.h"
#include "app/review/review_save.h"
#include "app/review/review_tab.h"
#include "app/unsaved_typing.h"
#include "app/vin.h"
#include "data/data_module.h"
#include "data/ksr.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "dmv/dmv_report_text.h"
#include "dmv/ksr_decoding.h"
#include "dmv/ksr_parties_view.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/settings_location.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

enum NavigatorButton { nbFirst, nbPrior, nbNext, nbLast };

// The state and steps of the tab; one for the window, owned by it.
class ReviewScreen : public QObject {
  public:
    explicit ReviewScreen(MainWindowAccess& frm)
        : QObject(frm.asWidget()), frm_(frm), tab_(*frm.tsReview) {}

    void ReFreshScreen();
    void GetDMVReport();
    void DoRecordsResearch();
    void moveOrders(NavigatorButton to);
    void DBNavigator1Click(NavigatorButton button);
    void btnRVSaveClick();
    void btnRVRerunClick();
    void btnRVFindClick();
    void btnRelVINCheckClick();
    void btnKSRClic();
    void btnRVCancelClick();
    // Before a run shows other orders on the tab: typing not saved there is asked about, as
    // the Orders tab asks before it shows another order. False when the save failed.
    bool settleTyping();

  private:
    TMyDataModule& dm() { return *frm_.DataModule; }
    // The report area needs the run's data module and DMV record object.
    void attach() { tab_.attach(dm(), *frm_.CurrentKsr); }
    void orderRefresh();
    void showOrderBoxes(const TOrder& order);
    // The boxes into the order they show, against the row as they showed it; false, said to
    // the user, when nothing was stored.
    bool storeBoxes();
    void showKsr();
    int shownOrder() const { return tab_.dbOrder->text().toInt(); }

    MainWindowAccess& frm_;
    TReviewTab& tab_;
    // ReviewKsrList is the window's KsrRecords.
    int ReviewKsrIndex = 0;
};

std::string text(const QLineEdit* box) { return ui::toAnsi(box->text()); }
void setText(QLineEdit* box, const std::string& value) { box->setText(ui::fromAnsi(value)); }
void setUpper(QLineEdit* box, const std::string& value) {
    box->setText(ui::fromAnsi(xbUpperCase(value)));
}

void ReviewScreen::showOrderBoxes(const TOrder& o) {
    tab_.ShownRow = o.loadedRow();
    tab_.UnsavedTyping = false;
    tab_.dbOrder->setText(QString::number(o.Order));
    setUpper(tab_.dbCusCode, o.Customer);
    setUpper(tab_.dbLienType, o.Hold);
    setUpper(tab_.dbControlNo, o.ReqNo);
    setUpper(tab_.dbVIN, o.Vin);
    setUpper(tab_.dbAuth, o.Agency);
    tab_.dbYear->setText(QString::number(o.Year));
    setUpper(tab_.dbMake, o.Make);
    setUpper(tab_.dbModel, Left(o.Model, 10));
    setUpper(tab_.dbLicNo, o.Lic);
    setUpper(tab_.dbState, o.State);
    setUpper(tab_.dbEngNo, o.Engno);
    setText(tab_.dbExpDate, InVal(o.Exp));
    setText(tab_.dbBody, o.Body);
    setUpper(tab_.dbComments, o.Comments);
}

void ReviewScreen::ReFreshScreen() {
    attach();
    static_cast<QPlainTextEdit*>(tab_.memo(2))->clear();
    static_cast<QPlainTextEdit*>(tab_.memo(3))->clear();
    TOrder& order = *frm_.CurrentOrder;
    // Typing not saved stays while the order to show is its row, unchanged since the boxes were
    // filled; before another row (or that row as written since) takes the boxes, it is settled.
    if (tab_.UnsavedTyping && !tab_.ShownRow.sameAs(order.loadedRow())) {
        const int next = order.Order;
        // Typing that could not be stored keeps its own order on screen.
        order.LoadByOrderNo(settleTyping() ? next : shownOrder());
    }
    frm_.ShownOrderNo = order.Order;
    if (!tab_.UnsavedTyping) showOrderBoxes(order);
    frm_.Handlers.call("FillCustomer");
    frm_.UpdateMoney();
    for (ReviewLamp lamp : {lampVIN, lampVLT, lampDOJ}) tab_.setLamp(lamp, LampColour::Green);
    try {
        frm_.GetRLIDetail();
    } catch (const std::exception&) {
        ui::information("Problem with KSR File.");
    }
    frm_.SaveEnvironment(order.Order);
}

void ReviewScreen::showKsr() {
    tab_.setReportText(GetReportText(*frm_.CurrentKsr));
    DoRecordsResearch();
}

void ReviewScreen::GetDMVReport() {
    attach();
    tab_.setReportText("");
    frm_.KsrRecords.clear();
    ReviewKsrIndex = 0;
    TKsr& ksr = *frm_.CurrentKsr;
    TXbDataSet& ksrs = dm().tbKSRs;
    try {
        // The order's DMV records in tag ORDER order: the key is the order number's text.
        ksr.SetIndex("ORDER");
        const std::string key = xbTrimSpaces(text(tab_.dbOrder));
        if (!key.empty()) {
            ksrs.ApplyKeyRangeWithOptions(key, key, true, true, false);
            for (; !ksrs.Eof(); ksrs.Next())
                frm_.KsrRecords.push_back(std::to_string(ksrs.RecNo()));
            ksrs.ApplyKeyRange("", "");
        }
        // The record of the order's control number, of this order and no other.
        if (loadKsrRow(dm(), ksr, text(tab_.dbControlNo), shownOrder())) showKsr();
    } catch (...) {
        ksrs.ApplyKeyRange("", "");
        ksr.SetIndex("ORDER");
        throw;
    }
    ksr.SetIndex("ORDER");
}

void ReviewScreen::DoRecordsResearch() {
    tab_.setLamps(::DoRecordsResearch(frm_.CurrentKsr->ReportText, tab_.boxes()));
    if (tab_.decodedViewShown()) tab_.reportView()->ShowKsrParties();
}

void ReviewScreen::orderRefresh() {
    TXbDataSet& orders = dm().tbOrders;
    if (orders.IsEmpty()) return;
    frm_.ShownOrderNo = orders.FieldByName("ORDER").AsInteger();
    frm_.CurrentOrder->LoadByOrderNo(frm_.ShownOrderNo);
    // ReFreshScreen shows the order on the Customers and Orders tabs too.
    ReFreshScreen();
    GetDMVReport();
}

void ReviewScreen::moveOrders(NavigatorButton to) {
    TXbDataSet& orders = dm().tbOrders;
    if (to == nbFirst) {
        orders.First();
    } else if (to == nbLast) {
        orders.Last();
    } else {
        orders.Locate("ORDER", Variant(frm_.ShownOrderNo), 0);
        if (to == nbPrior)
            orders.Prior();
        else
            orders.Next();
    }
    orderRefresh();
}

void ReviewScreen::DBNavigator1Click(NavigatorButton button) {
    std::vector<std::string>& list = frm_.KsrRecords;
    if (list.empty()) return;
    const int last = static_cast<int>(list.size()) - 1;
    switch (button) {
        case nbFirst:
            ReviewKsrIndex = 0;
            break;
        case nbPrior:
            ReviewKsrIndex = std::max(ReviewKsrIndex - 1, 0);
            break;
        case nbNext:
            ReviewKsrIndex = std::min(ReviewKsrIndex + 1, last);
            break;
        case nbLast:
            ReviewKsrIndex = last;
            break;
    }
    TKsr& ksr = *frm_.CurrentKsr;
    ksr.LoadByRecNo(std::stoi(list[static_cast<size_t>(ReviewKsrIndex)]));
    // A listed row that now belongs to another order leaves the text shown.
    if (ksr.Order == shownOrder()) showKsr();
}

bool ReviewScreen::storeBoxes() {
    if (!TDateBox::checkShown(&tab_, true)) return false;
    const ReviewValues v{text(tab_.dbCusCode), text(tab_.dbLicNo),     text(tab_.dbYear),
                         text(tab_.dbMake),    text(tab_.dbModel),     text(tab_.dbLienType),
                         text(tab_.dbVIN),     text(tab_.dbControlNo), text(tab_.dbEngNo),
                         text(tab_.dbAuth),    text(tab_.dbComments),  text(tab_.dbBody),
                         text(tab_.dbState),   text(tab_.dbExpDate)};
    if (!SaveReview(*frm_.CurrentOrder, tab_.ShownRow, shownOrder(), v)) {
        ui::error(ui::fromAnsi(orderNotFoundText(shownOrder())));
        return false;
    }
    tab_.UnsavedTyping = false;
    return true;
}

bool ReviewScreen::settleTyping() {
    if (!tab_.UnsavedTyping) return true;
    const bool settled = askToSaveTyping([this] {
        try {
            return storeBoxes();
        } catch (const std::exception& e) {
            ui::error(ui::fromAnsi(e.what()));
            return false;
        }
    });
    if (settled) tab_.UnsavedTyping = false;
    return settled;
}

void ReviewScreen::btnRVSaveClick() { (void)storeBoxes(); }

void ReviewScreen::btnRVCancelClick() {
    tab_.UnsavedTyping = false;
    ReFreshScreen();
    GetDMVReport();
}

void ReviewScreen::btnRVRerunClick() {
    TOrder& order = *frm_.CurrentOrder;
    order.Request = 0;
    order.ReqNo.clear();
    (void)order.Save(shownOrder(), frm_.ShownOrderRow);
    ReFreshScreen();
}

void ReviewScreen::btnRVFindClick() {
    TXbDataSet& orders = dm().tbOrders;
    TFindOrderDlg find(orders, frm_.asWidget());
    ui::runDialog(find);
    if (!find.Found) return;
    frm_.tsOrders->showIndex(orders.IndexName());
    frm_.ShownOrderNo = orders.FieldByName("ORDER").AsInteger();
    frm_.CurrentOrder->LoadByOrderNo(frm_.ShownOrderNo);
    frm_.GetCustomer();
    frm_.UpdateMoney();
    ReFreshScreen();
    GetDMVReport();
}

void ReviewScreen::btnRelVINCheckClick() {
    const QString typed = tab_.dbVIN->text();
    if (typed.trimmed().size() != 17) return;
    TVIN vin;
    vin.readSettings(TIniFile(paths::settingsFile()));
    vin.Vin = ui::toAnsi(typed);
    vin.ModYear.clear(), vin.Make.clear(), vin.Model.clear(), vin.Body.clear();
    vin.VinCheck();
    if (vin.Valid == 1) {
        if (!ui::askYesNo(ui::fromAnsi("VIN Error.  \n\rSuggested VIN: " + vin.SVIN +
                                       "\n\rDo You Want to Import Data Anyway?")))
            return;
        setText(tab_.dbVIN, vin.Vin);
        setText(tab_.dbMake, Left(vin.Make, 5));
    } else {
        if (!ui::askYesNo("VIN Check Successful.  Do You Want to Import Data?")) return;
        setText(tab_.dbMake, vin.Make);
    }
    setText(tab_.dbYear, vin.ModYear);
    setText(tab_.dbModel, vin.Model);
    setText(tab_.dbBody, vin.Body);
    // Imported at the user's word: not saved yet, as if typed.
    tab_.UnsavedTyping = true;
}

void ReviewScreen::btnKSRClic() {
    if (!frm_.showPage(pgReview)) return;
    frm_.CurrentOrder->SetIndex("JB");
    for (ReviewLamp lamp : {lampVIN, lampVLT, lampDOJ}) tab_.setLamp(lamp, LampColour::Green);
    try {
        // The order's first DMV record, by its order number.
        TKsr& ksr = *frm_.CurrentKsr;
        TXbDataSet& ksrs = dm().tbKSRs;
        ksr.SetIndex("ORDER");
        ksr.Order = frm_.CurrentOrder->Order;
        const std::string key = std::to_string(ksr.Order);
        ksrs.ApplyKeyRangeWithOptions(key, key, true, true, false);
        if (!ksrs.Eof()) ksr.LoadByRecNo(ksrs.RecNo());
        ksr.RangeOnOrder();
    } catch (const std::exception&) {
        // The tab shows the order all the same.
    }
    ReFreshScreen();
    GetDMVReport();
}

// Runs `work`; an error it raises is shown with its own message.
template <class Work>
void reporting(Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
    }
}

}  // namespace

void bindReviewHandlers(MainWindowAccess& frm) {
    auto* screen = new ReviewScreen(frm);
    TReviewTab& tab = *frm.tsReview;
    HandlerTable& h = frm.Handlers;
    auto bind = [&](const char* name, auto work) {
        h.bind(name, [screen, work] { reporting([&] { (screen->*work)(); }); });
    };
    bind("ReFreshScreen", &ReviewScreen::ReFreshScreen);
    bind("GetDMVReport", &ReviewScreen::GetDMVReport);
    bind("DoRecordsResearch", &ReviewScreen::DoRecordsResearch);
    bind("btnRVSaveClick", &ReviewScreen::btnRVSaveClick);
    bind("btnRVRerunClick", &ReviewScreen::btnRVRerunClick);
    bind("btnRVFindClick", &ReviewScreen::btnRVFindClick);
    bind("btnRelVINCheckClick", &ReviewScreen::btnRelVINCheckClick);
    bind("btnKSRClic", &ReviewScreen::btnKSRClic);
    const std::pair<const char*, NavigatorButton> moves[] = {{"btnRvFirstClick", nbFirst},
                                                             {"btnRvPriorClick", nbPrior},
                                                             {"btnRvNextClick", nbNext},
                                                             {"btnRVLastClick", nbLast}};
    for (auto [name, to] : moves)
        h.bind(name, [screen, to = to] { reporting([&] { screen->moveOrders(to); }); });
    // A run that prints order after order ends on an error of these: it gets it unreported.
    h.bind("RefreshReviewRaising", [screen] {
        screen->ReFreshScreen();
        screen->GetDMVReport();
    });
    bind("btnRVCancelClick", &ReviewScreen::btnRVCancelClick);
    // A run that shows other orders on the tab settles its typing first; the typing is still
    // marked unsaved after it when the save failed.
    h.bind("SettleReviewEdits", [screen] { (void)screen->settleTyping(); });
    for (int i = 0; i < 4; ++i)
        QObject::connect(
            tab.navigatorButtons[size_t(i)], &QToolButton::clicked, screen,
            [screen, i] { reporting([&] { screen->DBNavigator1Click(NavigatorButton(i)); }); });

    const std::pair<QToolButton*, const char*> buttons[] = {
        {tab.btnRvFirst, "btnRvFirstClick"},   {tab.btnRvPrior, "btnRvPriorClick"},
        {tab.btnRvNext, "btnRvNextClick"},     {tab.btnRVLast, "btnRVLastClick"},
        {tab.btnRVCancel, "btnRVCancelClick"}, {tab.btnRVSave, "btnRVSaveClick"},
        {tab.btnRVRerun, "btnRVRerunClick"},   {tab.btnRVFind, "btnRVFindClick"},
        {tab.btnRVPrint, "btnRVPrintClick"},   {tab.btnRelVINCheck, "btnRelVINCheckClick"},
        {tab.BitBtn4, "BitBtn4Click"},         {tab.BitBtn5, "BitBtn5Click"}};
    for (auto [control, name] : buttons)
        QObject::connect(control, &QToolButton::clicked, screen,
                         [&h, name = name] { h.call(name); });
    QObject::connect(tab.btnRVClose, &QToolButton::clicked, frm.asWidget(),
                     [&frm] { frm.asWidget()->close(); });
    // Enter in a box prints, as the tab's default button.
    for (QLineEdit* box : tab.findChildren<QLineEdit*>())
        QObject::connect(box, &QLineEdit::returnPressed, screen,
                         [&h] { h.call("btnRVPrintClick"); });
}
