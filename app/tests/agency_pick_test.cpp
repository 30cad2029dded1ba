/*
 * Tests the agency pick of the Orders tab: the handler btnPickPDClick, the hold check
 * agencyPickAllowed, and putAuthorityCode, which writes a chosen code into the window's edPublic
 * box. The fixture's four agencies are added out of code order, and one sits in county 190, so the
 * list must match the county exactly and sort by code. After start the current order gets hold LV
 * and county 19, and edPublic starts as "OLD". pick queues the dialog answer, runs the handler and
 * checks that every queued answer was used.
 */
#include "app/master_lists/agency_pick.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "app/master_lists/frm_pick_pd.h"
#include "app/master_lists/master_lists_handlers.h"
#include "data/order.h"
#include "support/main_window_fixture.h"

namespace agency_pick_test {

// The agency pick of the Orders tab (btnPickPDClick): the agencies of the order's customer
// county, in code order, and the chosen code in the authority box.

namespace {

using ui::MessageKind;

class AgencyPick : public ::testing::Test {
  protected:
    AgencyPick() {
        // With county 19 only A19 and B19 qualify: C10 has another county and D19's "190" is not
        // an exact match.
        const std::array<const char*, 4> agencies[] = {
            {"B19", "BRAVO PD", "2 B ST", "19"},
            {"C10", "CHARLIE PD", "3 C ST", "10"},
            {"A19", "ALPHA PD", "1 A ST", "19"},
            {"D19", "DELTA PD", "4 D ST", "190"},
        };
        for (const auto& [code, name, address, county] : agencies)
            f.addRow("tbAgencies",
                     {{"AGENCY", code}, {"PNAME", name}, {"PADD", address}, {"PCC", county}});
        f.start();
        // The Orders tab's authority box; a stand-in while the window has none.
        edPublic = f.frm->findChild<QLineEdit*>("edPublic");
        if (!edPublic) {
            edPublic = new QLineEdit(f.frm.get());
            edPublic->setObjectName("edPublic");
        }
        // "OLD" marks the box as untouched; it must survive Cancel, a refused hold and an empty
        // list.
        edPublic->setText("OLD");
        f.frm->CurrentOrder->Hold = "LV";
        // CustState gives the county the dialog filters on; the dialog shows it in edCounty.
        f.frm->CurrentOrder->CustState = "19";
    }
    // Runs the pick; `answer` works the dialog and gives its result.
    void pick(std::function<int(TfrmPickPD&)> answer) {
        f.dialogs.expectDialog("frmPickPD", [answer](QDialog& d) {
            auto& dlg = static_cast<TfrmPickPD&>(d);
            EXPECT_EQ(dlg.windowTitle(), "Pick Law Enforment Agency");
            return answer(dlg);
        });
        f.frm->Handlers.call("btnPickPDClick");
        EXPECT_EQ(f.dialogs.pending(), 0);
    }

    MainWindowFixture f;
    QLineEdit* edPublic = nullptr;
};

// LV, LB, RB and SB open the dialog; SV, RV and an empty hold get kNotLongLien and no dialog.
TEST_F(AgencyPick, OnlyLongLiensAndBoatsMayPick) {
    const struct {
        const char* hold;
        bool opens;
    } cases[] = {{"LV", true},  {"LB", true}, {"RB", true}, {"SB", true},
                 {"SV", false}, {"", false},  {"RV", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hold);
        EXPECT_EQ(agencyPickAllowed(c.hold), c.opens);
        f.frm->CurrentOrder->Hold = c.hold;
        if (c.opens) {
            pick([](TfrmPickPD&) { return int(QDialog::Rejected); });
        } else {
            f.dialogs.expectMessage(MessageKind::Information, kNotLongLien);
            f.frm->Handlers.call("btnPickPDClick");
        }
        EXPECT_EQ(edPublic->text(), "OLD");
    }
}

TEST_F(AgencyPick, TheCountysAgenciesInCodeOrderAndTheChosenCode) {
    pick([](TfrmPickPD& dlg) {
        EXPECT_EQ(dlg.edCounty->text(), "19");
        // The code box is hidden yet still follows the selected agency.
        EXPECT_FALSE(dlg.edPDCode->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.cbAgencies->count(), 2);
        EXPECT_EQ(dlg.cbAgencies->itemText(0), "ALPHA PD");
        EXPECT_EQ(dlg.cbAgencies->itemText(1), "BRAVO PD");
        // A19 is preselected because it sorts first by code, though it was added after B19.
        EXPECT_EQ(dlg.edPDCode->text(), "A19");
        EXPECT_EQ(dlg.edAddress->text(), "1 A ST");
        dlg.cbAgencies->setCurrentIndex(1);
        EXPECT_EQ(dlg.edPDCode->text(), "B19");
        EXPECT_EQ(dlg.edAddress->text(), "2 B ST");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(edPublic->text(), "B19");

    // OK with the first agency preselected writes its code; Cancel writes nothing.
    pick([](TfrmPickPD&) { return int(QDialog::Accepted); });
    EXPECT_EQ(edPublic->text(), "A19");
    edPublic->setText("KEEP");
    pick([](TfrmPickPD& dlg) {
        dlg.cbAgencies->setCurrentIndex(1);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(edPublic->text(), "KEEP");
}

TEST_F(AgencyPick, ACountyNobodyServesGivesAnEmptyListAndOkChangesNothing) {
    // No agency serves county 55, so OK has no code to write.
    f.frm->CurrentOrder->CustState = "55";
    pick([](TfrmPickPD& dlg) {
        EXPECT_EQ(dlg.cbAgencies->count(), 0);
        EXPECT_TRUE(dlg.edPDCode->text().isEmpty());
        EXPECT_TRUE(dlg.edAddress->text().isEmpty());
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(edPublic->text(), "OLD");
}

TEST_F(AgencyPick, AWindowWithoutTheAuthorityBoxIsLeftAlone) {
    QWidget window;
    // False for a widget with no edPublic child, true once the window's box has the code.
    EXPECT_FALSE(putAuthorityCode(&window, "A19"));
    EXPECT_TRUE(putAuthorityCode(f.frm.get(), "A19"));
    EXPECT_EQ(edPublic->text(), "A19");
}

}  // namespace

}  // namespace agency_pick_test
