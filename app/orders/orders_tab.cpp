#include "app/orders/orders_tab.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "app/party_grid.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dataset_model.h"

namespace {

QLineEdit* box(QWidget* owner, const char* name, int width = 0) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    // Editing the order comes with its save.
    edit->setReadOnly(true);
    if (width) edit->setMaximumWidth(width);
    return edit;
}

}  // namespace

TOrdersTab::TOrdersTab(QWidget* owner) : QWidget(owner) {
    setObjectName("tsOrders");

    auto* info = new QGroupBox("Order Information", this);
    edOrderNo = box(info, "edOrderNo", 90);
    edOrdDate = box(info, "edOrdDate", 90);
    edRefer = box(info, "edRefer");
    edCustomer = box(info, "edCustomer", 110);
    edCName = box(info, "edCName");
    edAddress = box(info, "edAddress");
    edCity = box(info, "edCity");
    edZip = box(info, "edZip", 110);
    edPhone = box(info, "edPhone", 160);
    edBar = box(info, "edBar", 160);
    auto* form = new QGridLayout(info);
    auto row = [&](int r, int c, const char* label, QWidget* w) {
        form->addWidget(new QLabel(label, info), r, c * 2, Qt::AlignRight);
        form->addWidget(w, r, c * 2 + 1);
    };
    row(0, 0, "OrderNo:", edOrderNo);
    row(0, 1, "Date:", edOrdDate);
    row(1, 0, "Cust:", edCustomer);
    row(1, 1, "CRef:", edRefer);
    row(2, 0, "Name:", edCName);
    row(2, 1, "Phone:", edPhone);
    row(3, 0, "Address:", edAddress);
    row(3, 1, "Bar:", edBar);
    row(4, 0, "City:", edCity);
    row(4, 1, "Zip:", edZip);

    plIndex = new QLabel(this);
    plIndex->setObjectName("plIndex");
    plIndex->setFrameShape(QFrame::Panel);
    plIndex->setFrameShadow(QFrame::Sunken);

    rliModel = new DataSetModel(partyGridColumns(), this);
    dbgRLI = new QTableView(this);
    dbgRLI->setObjectName("dbgRLI");
    dbgRLI->setModel(rliModel);
    dbgRLI->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRLI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRLI->horizontalHeader()->setStretchLastSection(true);
    dbgRLI->setColumnHidden(rliModel->columnOf("RECNO"), true);
    dbgRLI->setColumnHidden(rliModel->columnOf("ORDER"), true);
    auto* parties = new QGroupBox("Interested Parties", this);
    auto* partyLayout = new QVBoxLayout(parties);
    partyLayout->addWidget(dbgRLI);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(parties, 1);
    layout->addWidget(plIndex);
}

TOrdersTab::~TOrdersTab() { dsRLI.SetDataSet(nullptr); }

void TOrdersTab::ClearOrders() {
    for (QLineEdit* e : {edOrderNo, edOrdDate, edRefer, edCustomer, edCName, edAddress, edCity,
                         edZip, edPhone, edBar})
        e->clear();
}

void TOrdersTab::showOrder(const TOrder& order) {
    // No order yet (an empty table) shows an empty box.
    edOrderNo->setText(order.Order ? QString::number(order.Order) : QString());
    edOrdDate->setText(ui::fromAnsi(InVal(order.Date)));
    edRefer->setText(ui::fromAnsi(order.Color));
    edCustomer->setText(ui::fromAnsi(order.Customer));
}

void TOrdersTab::showCustomer(const TOrder& order) {
    edCName->setText(ui::fromAnsi(order.CustName));
    edAddress->setText(ui::fromAnsi(order.CustAddress));
    edCity->setText(ui::fromAnsi(order.CustCity));
    edZip->setText(ui::fromAnsi(order.CustZip));
    edPhone->setText(ui::fromAnsi(order.CustPhone1));
    edBar->setText(ui::fromAnsi(order.CustBar));
}

void TOrdersTab::showParties(TDataSet* parties) {
    dsRLI.SetDataSet(parties);
    rliModel->setDataSet(parties);
    dbgRLI->resizeColumnsToContents();
}
