/*
 * Edits newspapers one row at a time through the dialog's own TNewspaper. Filling loads the row
 * under the table's cursor into that object and copies its members into the boxes by walking
 * kBoxes. Saving copies the boxes back in the same walk. The Adding flag is set only by Add and
 * cleared by every fill and save, and it decides whether a save inserts a new row or writes over
 * the loaded one. Moves, Cancel and Find all end in FillNewspaper, so after any of them the boxes
 * are reloaded from the cursor.
 */
#include "app/master_lists/frm_newspapers.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/form_grid.h"
#include "app/ms_currency_edit.h"
#include "app/nav_buttons.h"
#include "app/record_moves.h"
#include "app/reported.h"
#include "data/data_module.h"
#include "data/newspaper.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

// One box tied to one string member of TNewspaper by two member pointers, so filling and saving
// stay in step without naming each box twice. maxLength caps the typing and also sets the box's
// width in the grid.
struct Box {
    QLineEdit* TfrmNewspapers::*box;
    std::string TNewspaper::*member;
    const char* caption;
    const char* name;
    int maxLength;
};
// A new field is one more line here: a TfrmNewspapers box field from the header, a TNewspaper
// string member, and its caption, object name and length.
const Box kBoxes[] = {
    {&TfrmNewspapers::edName, &TNewspaper::Newspaper, "Name:", "edName", 40},
    {&TfrmNewspapers::edAdd1, &TNewspaper::Address1, "Address1:", "edAdd1", 40},
    {&TfrmNewspapers::edAdd2, &TNewspaper::Address2, "Address2:", "edAdd2", 40},
    {&TfrmNewspapers::edCity, &TNewspaper::City, "City:", "edCity", 30},
    {&TfrmNewspapers::edCC, &TNewspaper::CC, "CC:", "edCC", 3},
    {&TfrmNewspapers::edState, &TNewspaper::State, "State:", "edState", 2},
    {&TfrmNewspapers::edZip, &TNewspaper::Zip_Code, "Zip:", "edZip", 10},
    {&TfrmNewspapers::edPhone, &TNewspaper::Phone, "Phone:", "edPhone", 20},
    {&TfrmNewspapers::edFax, &TNewspaper::Fax, "Fax:", "edFax", 20},
    {&TfrmNewspapers::edTerms, &TNewspaper::Terms, "Terms:", "edTerms", 30},
    {&TfrmNewspapers::edContact, &TNewspaper::Contact, "Contact:", "edContact", 30},
};

}  // namespace

TfrmNewspapers::TfrmNewspapers(QWidget* owner, TMyDataModule& data)
    : QDialog(owner), data_(data), newspaper_(std::make_unique<TNewspaper>()) {
    setObjectName("frmNewspapers");
    setWindowTitle("Newspapers");
    auto* bar = new QHBoxLayout;
    navButtons(this, bar,
               {{NavButton::First, "btnOrdFirst", &btnOrdFirst},
                {NavButton::Prior, "btnOrdPrior", &btnOrdPrior},
                {NavButton::Next, "btnOrdNext", &btnOrdNext},
                {NavButton::Last, "btnOrdLast", &btnOrdLast},
                {NavButton::Add, "btnOrdAdd", &btnOrdAdd},
                {NavButton::Save, "btnOrdSave", &btnOrdSave},
                {NavButton::Cancel, "btnOrdCancel", &btnOrdCancel},
                {NavButton::Find, "btnOrdFind", &btnOrdFind},
                {NavButton::Delete, "btnOrdDelete", &btnOrdDelete},
                {NavButton::Print, "btnOrdPrint", &btnOrdPrint},
                {NavButton::Close, "btnClose", &btnClose}});

    auto* boxes = new QGroupBox(this);
    FormGrid rows(boxes, 2);
    for (const Box& box : kBoxes) {
        auto* edit = ui::named(new QLineEdit(boxes), box.name);
        edit->setMaxLength(box.maxLength);
        this->*box.box = edit;
        // The grid has two columns. A box of 40 characters or more (Name and the two addresses)
        // spans both; the rest take one each, so City (30) and CC (3) can share a row.
        rows.add(box.caption, edit, box.maxLength >= 40 ? 2 : 1);
    }
    // The fee stays out of kBoxes because it is a Currency, not a string. It passes through the
    // edit as a double in both directions.
    edAddFee = ui::named(new TmsCurrencyEdit(boxes), "edAddFee");
    rows.add("Add Fee:", edAddFee);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(boxes);

    // A move shifts the table's cursor and reloads the boxes from the row it lands on. This also
    // ends an add, so text typed after Add is dropped.
    onMoves(this, btnOrdFirst, btnOrdPrior, btnOrdNext, btnOrdLast, [this](RecordMove move) {
        moveRecord(data_.tbNewspapers, move);
        FillNewspaper();
    });
    connect(btnOrdAdd, &QPushButton::clicked, this, [this] { btnOrdAddClick(); });
    connect(btnOrdSave, &QPushButton::clicked, this,
            [this] { reported([&] { SaveNewspaper(); }); });
    connect(btnOrdCancel, &QPushButton::clicked, this,
            [this] { reported([&] { btnOrdCancelClick(); }); });
    connect(btnOrdFind, &QPushButton::clicked, this,
            [this] { reported([&] { btnOrdFindClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // At opening, the boxes show whatever row the cursor already stands on.
    FillNewspaper();
}

TfrmNewspapers::~TfrmNewspapers() = default;

void TfrmNewspapers::FillNewspaper() {
    // Any fill ends an add. After Add, a move, Cancel or Find discards the typed boxes, and a
    // later Save writes over the loaded row instead of inserting.
    Adding = false;
    TXbDataSet& ds = data_.tbNewspapers;
    // On an inactive or empty table nothing is loaded. The object keeps what it last held (a
    // default TNewspaper at opening), and the boxes show that.
    if (ds.Active() && !ds.IsEmpty()) newspaper_->LoadByRecNo(ds.RecNo());
    for (const Box& box : kBoxes)
        (this->*box.box)->setText(ui::fromAnsi(newspaper_.get()->*box.member));
    edAddFee->setValue(newspaper_->Add_Fee.toDouble());
}

void TfrmNewspapers::btnOrdAddClick() {
    Adding = true;
    // Add only clears the boxes. Nothing reaches the table until Save, which inserts because
    // Adding is set.
    for (const Box& box : kBoxes) (this->*box.box)->clear();
    edAddFee->setValue(0);
}

void TfrmNewspapers::SaveNewspaper() {
    const Currency fee = Currency::fromDouble(edAddFee->Value());
    for (const Box& box : kBoxes)
        newspaper_.get()->*box.member = ui::toAnsi((this->*box.box)->text());
    newspaper_->Add_Fee = fee;
    if (Adding) {
        // A new row starts with Other empty and Cur at a default Currency. Otherwise it would
        // carry over the values of the newspaper last loaded into the object.
        newspaper_->Other.clear();
        newspaper_->Cur = Currency();
        newspaper_->InsertNew();
    } else {
        newspaper_->Save();
    }
    // A second Save without another Add goes through Save, not InsertNew.
    Adding = false;
}

void TfrmNewspapers::btnOrdCancelClick() {
    TXbDataSet& ds = data_.tbNewspapers;
    // A pending table edit or insert is backed out only when the table is in one. The refill that
    // follows ends an add as well.
    if (ds.State() == dsEdit || ds.State() == dsInsert) ds.Cancel();
    FillNewspaper();
}

void TfrmNewspapers::btnOrdFindClick() {
    TfrmFindNewspaper find(this);
    if (ui::runDialog(find) == QDialog::Accepted) {
        TXbDataSet& ds = data_.tbNewspapers;
        const std::string text = xbTrimBoth(ui::toAnsi(find.edSearchFor->text()));
        const bool byName = find.rgSearchType->itemIndex() == TfrmFindNewspaper::ByName;
        // A name search uses NEWS1 over NEWSPAPER, and a phone search uses NEWS2 over PHONE. NEWS1
        // is put back afterwards, so later moves follow NEWS1 whichever search ran.
        ds.SetIndexName(byName ? "NEWS1" : "NEWS2");
        ds.Locate(byName ? "NEWSPAPER" : "PHONE", Variant(text), 0);
        ds.SetIndexName("NEWS1");
    }
    // The refill also runs when the find dialog is cancelled, so even a cancelled find ends an add
    // in progress.
    FillNewspaper();
}

TfrmFindNewspaper::TfrmFindNewspaper(QWidget* owner) : QDialog(owner) {
    setObjectName("frmFindNewspaper");
    setWindowTitle("Find Newspaper");
    rgSearchType =
        ui::named(new TRadioGroup("Search Type", {"Name", "Phone"}, this), "rgSearchType");
    rgSearchType->setItemIndex(ByPhone);
    edSearchFor = ui::named(new QLineEdit(this), "edSearchFor");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgSearchType);
    layout->addWidget(new QLabel("Search For:", this));
    layout->addWidget(edSearchFor);
    layout->addWidget(buttons);
    edSearchFor->setFocus();
}
