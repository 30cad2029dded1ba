/*
 * Edits vendor rows through the dialog's own TSeller, which the boxes mirror by walking kBoxes. A
 * move shifts the table's cursor and loads the row there into the seller. Add inserts a new row at
 * once through the seller and shows it. Save copies the boxes onto the seller after putting the
 * cursor on the seller's row. The seller's RecNo, shown read-only as the vendor number, is what
 * ties the boxes to a row: zero or less means none is loaded.
 */
#include "app/master_lists/frm_vendors.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/form_grid.h"
#include "app/nav_buttons.h"
#include "app/record_moves.h"
#include "app/reported.h"
#include "data/seller.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"

namespace {

// Ties one box to one TSeller string member, so filling and saving walk the same table in the same
// order. maxLength caps the typing.
struct Box {
    QLineEdit* TfrmVendors::*box;
    std::string TSeller::*member;
    const char* caption;
    const char* name;
    int maxLength;
};
const Box kBoxes[] = {
    {&TfrmVendors::edName, &TSeller::VName, "Name:", "edName", 30},
    {&TfrmVendors::edAddress, &TSeller::VAdd, "Address:", "edAddress", 30},
    {&TfrmVendors::edCity, &TSeller::VCity, "City:", "edCity", 20},
    {&TfrmVendors::edState, &TSeller::VState, "State:", "edState", 2},
    {&TfrmVendors::edZip, &TSeller::VZip, "Zip:", "edZip", 5},
};

}  // namespace

TfrmVendors::TfrmVendors(QWidget* owner, TXbDataSet& vendors)
    : QDialog(owner), vendors_(vendors), seller_(std::make_unique<TSeller>()) {
    setObjectName("frmVendors");
    setWindowTitle("Add/Edit Vendors");
    auto* bar = new QHBoxLayout;
    navButtons(this, bar,
               {{NavButton::First, "btnAqFirst", &btnAqFirst},
                {NavButton::Prior, "btnAqPrior", &btnAqPrior},
                {NavButton::Next, "btnAqNext", &btnAqNext},
                {NavButton::Last, "btnAqLast", &btnAqLast},
                {NavButton::Add, "btnAqAddRec", &btnAqAddRec},
                {NavButton::Save, "btnAqSave", &btnAqSave},
                {NavButton::Cancel, "btnAqCancel", &btnAqCancel},
                {NavButton::Delete, "btnAqDelete", &btnAqDelete},
                {NavButton::Find, "btnAqFind", &btnAqFind},
                {NavButton::Close, "btnClose", &btnClose}});

    auto* boxes = new QGroupBox(this);
    FormGrid rows(boxes, 1);
    for (const Box& box : kBoxes) {
        // Each of the five boxes is an upper-case edit capped at its length, so Zip takes at most
        // 5 characters and State 2.
        QLineEdit* edit = ui::upperCaseEdit(boxes, box.name, box.maxLength);
        this->*box.box = edit;
        rows.add(box.caption, edit);
    }
    edVendorNo = ui::named(new QLineEdit(boxes), "edVendorNo");
    // The number comes only from the seller's RecNo and is never typed.
    edVendorNo->setReadOnly(true);
    rows.add("Vendor No:", edVendorNo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(boxes);

    // Prior and Next stay on the first and the last row.
    onMoves(this, btnAqFirst, btnAqPrior, btnAqNext, btnAqLast, [this](RecordMove move) {
        moveRecord(vendors_, move);
        loadUnderCursor();
    });
    connect(btnAqSave, &QPushButton::clicked, this,
            [this] { reported([&] { btnAqSaveClick(); }); });
    connect(btnAqAddRec, &QPushButton::clicked, this,
            [this] { reported([&] { btnAqAddRecClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // The cursor starts on the first row, but the boxes show the seller object as constructed, not
    // that row. Loading waits for a move or Add, and until then Save is refused.
    if (vendors_.Active()) vendors_.First();
    FillSellers();
}

TfrmVendors::~TfrmVendors() = default;

void TfrmVendors::FillSellers() {
    for (const Box& box : kBoxes)
        (this->*box.box)->setText(ui::fromAnsi(seller_.get()->*box.member));
    edVendorNo->setText(QString::number(seller_->RecNo));
}

void TfrmVendors::loadUnderCursor() {
    // On an empty table, the seller and the boxes keep what they already held.
    if (vendors_.IsEmpty()) return;
    seller_->LoadByRecNo(vendors_.RecNo());
    FillSellers();
}

void TfrmVendors::btnAqSaveClick() {
    // Only onto the seller shown: before one is chosen or added there is no row to write, and
    // the row under the cursor would otherwise take the boxes and the number 0.
    if (seller_->RecNo <= 0) {
        ui::warning(kNoSellerChosen);
        return;
    }
    // Save works on the seller's own row. If the cursor has moved off it, the cursor is put back
    // there first.
    if (vendors_.RecNo() != seller_->RecNo) vendors_.SetRecNo(seller_->RecNo);
    for (const Box& box : kBoxes) seller_.get()->*box.member = ui::toAnsi((this->*box.box)->text());
    seller_->Save();
}

void TfrmVendors::btnAqAddRecClick() {
    // Add writes a new row to the table before anything is typed. The boxes then show the seller
    // as the insert left it, and Save fills that row in.
    seller_->InsertNew();
    FillSellers();
}
