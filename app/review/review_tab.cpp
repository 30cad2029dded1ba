/*
 * Builds the Review tab: a button bar, a grid of order boxes, a grid of coloured lamps for the DMV
 * record check, a fixed-size report area in a scroll area, a four-button navigator and a parties
 * grid. The report view is not made with the tab; attach makes it once. Until then memo gives
 * null, setReportText does nothing, reportText is empty and decodedViewShown is false. Each lamp's
 * colour is kept in colours_ beside its label in lamps_, both indexed by ReviewLamp, and setLamp
 * keeps the two in step. The parties grid shows its model through a proxy sorted by NAME, so a
 * view row is mapped back to the source row before its record number is read.
 */
#include "app/review/review_tab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "app/dialogs/date_box.h"
#include "app/number_box.h"
#include "app/party_grid.h"
#include "app/unsaved_typing.h"
#include "dmv/ksr_parties_view.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/column_limit.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/named.h"
#include "platform/ui/upper_case.h"

namespace {

// An 18 by 18 transparent picture holding a circle filled with the colour and outlined in a darker
// shade. The circle is drawn 16 wide at offset 1, so its antialiased edge stays inside the
// picture.
QPixmap lampPicture(const QColor& colour) {
    QPixmap picture(18, 18);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    p.drawEllipse(1, 1, 16, 16);
    return picture;
}

// Captions of the lamps, by ReviewLamp.
constexpr const char* kLampCaptions[kReviewLampCount] = {
    "VIN:", "VLT:",  "DOJ:", "Year:", "Make:", "Body:", "ExpDt:",
    "Lic:", "CAdd:", "Mil:", "Tip:",  "Eng:",  "Oth:"};

// The report area's size: Memo1 fills it; the decoded view puts Memo2 at its fixed top.
constexpr int kReportWidth = 560, kMemoHeight = 600;
// Wide enough for a whole VIN.
constexpr int kBoxWidth = 170;

// A flat tool button with a tooltip and the style's standard icon. When text is given, the caption
// shows beside the icon; otherwise the button shows the icon alone.
QToolButton* button(QWidget* owner, const char* name, const char* hint, QStyle::StandardPixmap icon,
                    const char* text = nullptr) {
    auto* b = ui::named(new QToolButton(owner), name);
    b->setToolTip(hint);
    if (text) {
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    b->setIcon(owner->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

}  // namespace

// The three lamp pictures are made once here. setLamp tells them apart by their cache keys.
TReviewTab::TReviewTab(QWidget* owner)
    : QWidget(owner),
      iGreen(lampPicture(QColor(0, 170, 0))),
      iRed(lampPicture(QColor(210, 0, 0))),
      iYellow(lampPicture(QColor(230, 200, 0))) {
    setObjectName("tsReview");
    using SP = QStyle::StandardPixmap;

    buttonBar_ = new QWidget(this);
    auto* bar = new QHBoxLayout(buttonBar_);
    bar->setContentsMargins(0, 0, 0, 0);
    btnRvFirst = button(buttonBar_, "btnRvFirst", "First Record", SP::SP_MediaSkipBackward);
    btnRvPrior = button(buttonBar_, "btnRvPrior", "Prior Record", SP::SP_MediaSeekBackward);
    btnRvNext = button(buttonBar_, "btnRvNext", "Next Record", SP::SP_MediaSeekForward);
    btnRVLast = button(buttonBar_, "btnRVLast", "Last Record", SP::SP_MediaSkipForward);
    btnRVDelete = button(buttonBar_, "btnRVDelete", "Delete Record", SP::SP_TrashIcon);
    btnRVCancel = button(buttonBar_, "btnRVCancel", "Cancel Changes", SP::SP_DialogCancelButton);
    btnRVSave = button(buttonBar_, "btnRVSave", "Save Record", SP::SP_DialogSaveButton);
    btnRVRerun = button(buttonBar_, "btnRVRerun", "Rerun KSR", SP::SP_BrowserReload, "Rerun KSR");
    btnRVFind = button(buttonBar_, "btnRVFind", "Find Record", SP::SP_FileDialogContentsView);
    btnRVPrint = button(buttonBar_, "btnRVPrint", "Print", SP::SP_FileIcon);
    btnRelVINCheck =
        button(buttonBar_, "btnRelVINCheck", "Check VIN", SP::SP_DialogApplyButton, "Check VIN");
    btnRVClose = button(buttonBar_, "btnRVClose", "Close", SP::SP_DialogCloseButton, "Close");
    // Close is left out of this list: after the stretch it sits at the right end of the bar.
    for (QToolButton* b : {btnRvFirst, btnRvPrior, btnRvNext, btnRVLast, btnRVDelete, btnRVCancel,
                           btnRVSave, btnRVRerun, btnRVFind, btnRVPrint, btnRelVINCheck})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(btnRVClose);

    auto* order = new QGroupBox("Order", this);
    auto* form = new QGridLayout(order);
    auto place = [&](QLineEdit* edit, const char* caption) {
        edit->setMinimumWidth(kBoxWidth);
        const int row = form->rowCount();
        form->addWidget(new QLabel(caption, order), row, 0, Qt::AlignRight);
        form->addWidget(edit, row, 1);
        return edit;
    };
    auto box = [&](const char* name, const char* caption, bool upper = true, int maxLength = 0) {
        return place(upper ? ui::upperCaseEdit(order, name, maxLength)
                           : ui::named(new QLineEdit(order), name),
                     caption);
    };
    // Order, year and body keep the case they are typed in; the other boxes are upper-case. Order
    // is read-only because it identifies the row being shown.
    dbOrder = box("dbOrder", "Or #:", false);
    dbOrder->setReadOnly(true);
    dbCusCode = box("dbCusCode", "Cus:");
    dbLienType = box("dbLienType", "LT:");
    dbControlNo = box("dbControlNo", "Cntrl#:");
    dbVIN = box("dbVIN", "VIN:");
    dbAuth = box("dbAuth", "Auth:");
    dbYear = box("dbYear", "YR:", false);
    // The year box takes whole numbers only; SaveReview still rejects a value outside int.
    takeWholeNumbers(dbYear);
    dbMake = box("dbMake", "Make:");
    // Model takes at most 10 characters.
    dbModel = box("dbModel", "Model:", true, 10);
    dbLicNo = box("dbLicNo", "Lic#:");
    dbState = box("dbState", "St:");
    dbEngNo = box("dbEngNo", "Eng#:");
    // The expiry box is a date box, not an upper-case edit. Placing it through place gives it the
    // same width and caption row as the other boxes.
    dbExpDate = ui::named(new TDateBox(order, false), "dbExpDate");
    place(dbExpDate, "Exp:");
    dbBody = box("dbBody", "Body:", false);
    dbComments = box("dbComments", "Comments:");

    auto* lampsBox = new QGroupBox("DMV Record Check", this);
    auto* lampGrid = new QGridLayout(lampsBox);
    // The lamps go three to a row. Lamp i sits in row i/3, its caption in column (i%3)*2 and the
    // lamp one column to the right. For example, lamp 7 ("Lic:") is in row 2, with its caption in
    // column 2 and the lamp in column 3.
    for (int i = 0; i < kReviewLampCount; ++i) {
        auto* lamp = ui::named(new QLabel(lampsBox), reviewLampNames()[i]);
        lamp->setPixmap(iGreen);
        // A lamp of fixed size changes without laying out the tab again.
        lamp->setFixedSize(iGreen.size());
        // Both vectors grow together, so entry i of each belongs to lamp i.
        lamps_.push_back(lamp);
        colours_.push_back(LampColour::Green);
        lampGrid->addWidget(new QLabel(kLampCaptions[i], lampsBox), i / 3, (i % 3) * 2,
                            Qt::AlignRight);
        lampGrid->addWidget(lamp, i / 3, (i % 3) * 2 + 1);
    }

    // The report area gets its memos when the window has started (attach).
    reportArea_ = new QWidget(this);
    // The area is 560 wide and KsrPartiesView::kPartiesTop plus 300 high.
    reportArea_->setFixedSize(kReportWidth, KsrPartiesView::kPartiesTop + kMemoHeight / 2);

    DBNavigator1 = ui::named(new QWidget(this), "DBNavigator1");
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, SP> navigator[] = {{"First", SP::SP_MediaSkipBackward},
                                                    {"Prior", SP::SP_MediaSeekBackward},
                                                    {"Next", SP::SP_MediaSeekForward},
                                                    {"Last", SP::SP_MediaSkipForward}};
    // Each button is named "DBNavigator1" plus its caption, for example "DBNavigator1Next". Index
    // 0 to 3 runs First, Prior, Next, Last, the order in which the handlers turn an index into a
    // navigator step.
    for (size_t i = 0; i < navigatorButtons.size(); ++i) {
        const std::string name = std::string("DBNavigator1") + navigator[i].first;
        navigatorButtons[i] =
            button(DBNavigator1, name.c_str(), navigator[i].first, navigator[i].second);
        nav->addWidget(navigatorButtons[i]);
    }
    nav->addStretch();

    // Sorting is done by the proxy, so the grid's row numbers are proxy rows, not rows of
    // rliModel_.
    rliModel_ = new DataSetModel(partyGridColumns(), this);
    rliSorted_ = new QSortFilterProxyModel(this);
    rliSorted_->setSourceModel(rliModel_);
    rliSorted_->sort(rliModel_->columnOf("NAME"));
    dlgRevRPI = ui::named(new QTableView(this), "dlgRevRPI");
    dlgRevRPI->setModel(rliSorted_);
    dlgRevRPI->setSelectionBehavior(QAbstractItemView::SelectRows);
    dlgRevRPI->setSelectionMode(QAbstractItemView::SingleSelection);
    dlgRevRPI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dlgRevRPI->horizontalHeader()->setStretchLastSection(true);
    dlgRevRPI->verticalHeader()->hide();
    // RECNO and ORDER stay in the model but are hidden. currentPartyRecNo reads the record number
    // through the model, not through the view.
    dlgRevRPI->setColumnHidden(rliModel_->columnOf("RECNO"), true);
    dlgRevRPI->setColumnHidden(rliModel_->columnOf("ORDER"), true);
    BitBtn4 = button(this, "BitBtn4", "Edit Names", SP::SP_FileDialogDetailedView, "Edit Names");
    BitBtn5 = button(this, "BitBtn5", "Add Name", SP::SP_FileDialogNewFolder, "Add Name");
    auto* parties = new QGroupBox("Interested Parties", this);
    auto* partyLayout = new QVBoxLayout(parties);
    auto* partyButtons = new QHBoxLayout;
    partyButtons->addWidget(BitBtn4);
    partyButtons->addWidget(BitBtn5);
    partyButtons->addStretch();
    partyLayout->addLayout(partyButtons);
    partyLayout->addWidget(dlgRevRPI);

    auto* left = new QVBoxLayout;
    left->addWidget(order);
    left->addWidget(lampsBox);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(DBNavigator1);
    // The record's page keeps its size; on a narrow screen it scrolls rather than run under
    // the parties.
    auto* reportScroll = new QScrollArea(this);
    reportScroll->setFrameShape(QFrame::NoFrame);
    reportScroll->setWidget(reportArea_);
    // The scroll area may shrink to half the report width (280) and takes the stretch of the
    // middle column.
    reportScroll->setMinimumWidth(kReportWidth / 2);
    middle->addWidget(reportScroll, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addWidget(parties, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buttonBar_);
    layout->addLayout(columns, 1);
    // Called last, once every box of the tab exists, with the flag the handlers clear after a save
    // or a refresh.
    watchTyping(this, UnsavedTyping);
}

TReviewTab::~TReviewTab() = default;

void TReviewTab::attach(TMyDataModule& dm, TKsr& currentKsr) {
    // A second call does nothing, so the view, its memos and the moved check button are set up
    // only once.
    if (reportView_) return;
    // The callbacks read the control number and the order number from the boxes each time they are
    // called, so the view always sees what the tab currently shows.
    reportView_ = new KsrPartiesView(
        dm, currentKsr, [this] { return ui::toAnsi(dbControlNo->text()); },
        [this] { return dbOrder->text().toInt(); }, reportArea_);
    reportView_->setGeometry(reportArea_->rect());
    // Memo1 is fixed at 560 by 600 at the top-left of the report area.
    reportView_->memo1()->setGeometry(0, 0, kReportWidth, kMemoHeight);
    // "Check KSR IPs" stands with the other buttons.
    QToolButton* check = reportView_->checkButton();
    check->setParent(buttonBar_);
    // The bar's last two items are the stretch and Close. Inserting at count() - 2 puts the check
    // button just before the stretch, after Check VIN.
    static_cast<QHBoxLayout*>(buttonBar_->layout())
        ->insertWidget(buttonBar_->layout()->count() - 2, check);
    check->setAutoRaise(true);
    reportView_->show();
}

// Returns memo 1 for n = 1, memo 2 for n = 2, and memo 3 for any other n.
QWidget* TReviewTab::memo(int n) const {
    if (!reportView_) return nullptr;
    return n == 1 ? reportView_->memo1() : n == 2 ? reportView_->memo2() : reportView_->memo3();
}

void TReviewTab::setReportText(const std::string& text) {
    if (reportView_) reportView_->memo1()->setPlainText(ui::fromAnsi(text));
}

QString TReviewTab::reportText() const {
    return reportView_ ? reportView_->memo1()->toPlainText() : QString();
}

bool TReviewTab::decodedViewShown() const {
    // The decoded view counts as shown whenever memo 2 is not hidden.
    return reportView_ && !reportView_->memo2()->isHidden();
}

void TReviewTab::setLampsGreen() {
    for (int i = 0; i < kReviewLampCount; ++i) setLamp(ReviewLamp(i), LampColour::Green);
}

void TReviewTab::setLamp(ReviewLamp lamp, LampColour colour) {
    // The colour is stored even when the picture stays the same, so lampColour always gives the
    // last colour set. Any colour other than Red or Yellow shows green.
    colours_[lamp] = colour;
    const QPixmap& picture = colour == LampColour::Red      ? iRed
                             : colour == LampColour::Yellow ? iYellow
                                                            : iGreen;
    // Setting a picture repaints the label even when it is the same one.
    if (lamps_[lamp]->pixmap().cacheKey() != picture.cacheKey()) lamps_[lamp]->setPixmap(picture);
}

void TReviewTab::setLamps(const LampColours& colours) {
    for (int i = 0; i < kReviewLampCount; ++i) setLamp(ReviewLamp(i), colours[i]);
}

LampColour TReviewTab::lampColour(ReviewLamp lamp) const { return colours_[lamp]; }

ReviewBoxes TReviewTab::boxes() const {
    auto t = [](QLineEdit* e) { return ui::toAnsi(e->text()); };
    // The order of the values must match the fields of ReviewBoxes: VIN, year, make, body,
    // licence, engine number, then expiry.
    return {t(dbVIN), t(dbYear), t(dbMake), t(dbBody), t(dbLicNo), t(dbEngNo), t(dbExpDate)};
}

void TReviewTab::limitToColumns(const TDataSet& orders) {
    const std::pair<QLineEdit*, const char*> columns[] = {
        {dbCusCode, "CUSTOMER"}, {dbLienType, "HOLD"}, {dbControlNo, "REQNO"},
        {dbVIN, "VIN"},          {dbAuth, "AGENCY"},   {dbMake, "MAKE"},
        {dbModel, "MODEL"},      {dbLicNo, "LIC"},     {dbState, "STATE"},
        {dbEngNo, "ENGNO"},      {dbBody, "BODY"},     {dbComments, "COMMENTS"}};
    // Each listed box is limited by its column in orders. The order, year and expiry boxes are not
    // listed.
    for (const auto& [box, column] : columns) ui::limitToColumn(box, orders, column);
}

void TReviewTab::showParties(TDataSet* parties) {
    rliModel_->setDataSet(parties);
    // Column widths are fitted again each time the grid gets a new data set.
    dlgRevRPI->resizeColumnsToContents();
}

int TReviewTab::currentPartyRecNo() const {
    const QModelIndex current = dlgRevRPI->currentIndex();
    // With no current cell, the first sorted row is used, that is, the party first by NAME, mapped
    // back to its source row.
    if (!current.isValid())
        return rliModel_->recNoAt(rliSorted_->mapToSource(rliSorted_->index(0, 0)).row());
    return rliModel_->recNoAt(rliSorted_->mapToSource(current).row());
}
