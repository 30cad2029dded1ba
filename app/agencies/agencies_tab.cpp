/*
 * Builds the Agencies tab: a bar of eleven record buttons over two group boxes, one for the
 * agency's name, code and address and one for its contact details. Most boxes are upper-case edits
 * with fixed maximum lengths. The constructor registers captions for the PUBLIC table's columns
 * and finally hands the tab to watchTyping with UnsavedTyping. The agencies handlers bind the
 * buttons.
 */
#include "app/agencies/agencies_tab.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/form_grid.h"
#include "app/nav_buttons.h"
#include "app/unsaved_typing.h"
#include "data/row_changes.h"
#include "platform/ui/named.h"
#include "platform/ui/upper_case.h"

namespace {

// The widest either group box may grow.
constexpr int kGroupWidth = 760;

// The columns of the agencies' table as the question about a change made on two workstations
// names them: by the captions of the boxes below.
std::vector<rec::ShownColumn> agencyColumnCaptions() {
    // Each PUBLIC column paired with the caption of its box's label, without the colon.
    return {{"PNAME", "Agency"}, {"AGENCY", "AgyCode"}, {"PADD", "Address"},  {"PCITY", "City"},
            {"PSTATE", "State"}, {"PZIP", "Zip"},       {"PATTN", "Contact"}, {"PPHONE", "Phone"},
            {"PFAX", "Fax"},     {"PCC", "CC"}};
}

}  // namespace

TAgenciesTab::TAgenciesTab(QWidget* owner) : QWidget(owner) {
    setObjectName("tsAgencies");
    // Registered each time a tab is built, before any of its boxes exist.
    rec::showColumnsAs("PUBLIC", agencyColumnCaptions());

    auto* bar = new QHBoxLayout;
    navButtons(this, bar,
               {{NavButton::First, "btnAgFirst", &btnAgFirst},
                {NavButton::Prior, "btnAgPrior", &btnAgPrior},
                {NavButton::Next, "btnAgNext", &btnAgNext},
                {NavButton::Last, "btnAgLast", &btnAgLast},
                {NavButton::Add, "btnAgAdd", &btnAgAdd},
                {NavButton::Save, "btnAgSave", &btnAgSave},
                {NavButton::Cancel, "btnAgCancel", &btnAgCancel},
                {NavButton::Find, "btnAgFind", &btnAgFind},
                {NavButton::Delete, "btnAgDelete", &btnAgDelete},
                {NavButton::Print, "btnAgPrint", &btnAgPrint},
                {NavButton::Close, "btnAgClose", &btnAgClose}});
    btnAgPrint->setToolTip("Delete Record");  // the hint it shares with Delete

    auto* info = new QGroupBox("Agency Information", this);
    edAgyName = ui::upperCaseEdit(info, "edAgyName", 40);
    edAgyCode = ui::upperCaseEdit(info, "edAgyCode", 8);
    edAgyAdd = ui::upperCaseEdit(info, "edAgyAdd", 40);
    edAgyCity = ui::upperCaseEdit(info, "edAgyCity", 30);
    edAgyState = ui::upperCaseEdit(info, "edAgyState", 2);
    edAgyZip = ui::upperCaseEdit(info, "edAgyZip", 10);
    // FormGrid lays label and box pairs into the group. next() separates the name and code from
    // the address lines.
    FormGrid infoRows(info, 2);
    infoRows.add("Agency:", edAgyName, 2);
    infoRows.add("AgyCode:", edAgyCode);
    infoRows.next();
    infoRows.add("Address:", edAgyAdd, 2);
    infoRows.add("City:", edAgyCity);
    infoRows.add("State:", edAgyState);
    infoRows.add("Zip:", edAgyZip);

    auto* contact = new QGroupBox("Conact Information", this);
    edAgyAttn = ui::upperCaseEdit(contact, "edAgyAttn", 30);
    // Phone and fax are plain edits limited to 20 characters and, unlike the other boxes, are not
    // forced to upper case.
    edAgyPhone = ui::named(new QLineEdit(contact), "edAgyPhone");
    edAgyPhone->setMaxLength(20);
    edAgyFax = ui::named(new QLineEdit(contact), "edAgyFax");
    edAgyFax->setMaxLength(20);
    edAgyCC = ui::upperCaseEdit(contact, "edAgyCC", 3);
    FormGrid contactRows(contact, 2);
    contactRows.add("Contact:", edAgyAttn, 2);
    contactRows.add("Phone:", edAgyPhone);
    contactRows.add("Fax:", edAgyFax);
    contactRows.add("CC:", edAgyCC);

    // Both groups share one maximum width so they line up.
    for (QGroupBox* group : {info, contact}) group->setMaximumWidth(kGroupWidth);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(info);
    layout->addWidget(contact);
    layout->addStretch();
    // Called last, after every box exists, so each one is in place when the tab is handed to
    // watchTyping.
    watchTyping(this, UnsavedTyping);
}
