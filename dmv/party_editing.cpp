/*
 * Lets a user edit or add one interested party through the RLI dialog, and renumbers every party
 * row's RECNO to its physical record number. A table of member pointers pairs each dialog box with
 * the TRli member it shows and, where there is one, the column that caps its length, so clearing,
 * showing and reading back the party are one loop each. EditParty loads or clears the party, fills
 * the dialog, then loops until a write succeeds or the user cancels. FixRpiRecords walks the whole
 * unfiltered table and puts the caller's filter setting back whichever way it leaves.
 */
#include "dmv/party_editing.h"

#include <QLineEdit>

#include "data/data_module.h"
#include "data/record_fields.h"
#include "data/rli.h"
#include "data/text_helpers.h"
#include "dmv/frm_rlis.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/column_limit.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

// The boxes of the dialog and the party's members, in the dialog's order.
struct PartyBox {
    QLineEdit* TfrmRLIs::*box;
    std::string TRli::*member;
    // The two ZIP parts have no column of their own, so their boxes get no length limit.
    const char* column;  // nullptr: a part of ZIP
};
constexpr PartyBox kBoxes[] = {
    {&TfrmRLIs::edType, &TRli::Type, "TYPE"},          {&TfrmRLIs::edCert, &TRli::CertNo, "CERTNO"},
    {&TfrmRLIs::edName, &TRli::Name, "NAME"},          {&TfrmRLIs::edName2, &TRli::Name2, "NAME2"},
    {&TfrmRLIs::edAddress, &TRli::Address, "ADDRESS"}, {&TfrmRLIs::edCity, &TRli::City, "CITY"},
    {&TfrmRLIs::edState, &TRli::State, "STATE"},       {&TfrmRLIs::edZip, &TRli::Zip5, nullptr},
    {&TfrmRLIs::EDplus4, &TRli::Zip4, nullptr},
};

}  // namespace

bool EditParty(TRli& party, int recNo, bool adding, int orderNo) {
    // A new party starts with every box and the control number empty; only the order number is
    // filled in.
    if (adding) {
        party.Control.clear();
        for (const PartyBox& b : kBoxes) (party.*b.member).clear();
        party.Order = orderNo;
    } else if (!party.LoadByRecNo(recNo)) {
        return false;
    }

    TfrmRLIs dialog;
    dialog.edOrder->setText(QString::number(party.Order));
    for (const PartyBox& b : kBoxes) {
        if (b.column) ui::limitToColumn(dialog.*b.box, dataModule().tbRLI, b.column);
        (dialog.*b.box)->setText(ui::fromAnsi(xbTrimSpaces(party.*b.member)));
    }
    // A write that fails says why and shows the dialog again as typed: nothing typed is lost.
    for (;;) {
        if (ui::runDialog(dialog) != QDialog::Accepted) return false;
        // RecNo is set again on each pass, so an edit always writes back to the row it loaded.
        party.RecNo = recNo;
        party.Order = dialog.edOrder->text().toInt();
        for (const PartyBox& b : kBoxes) party.*b.member = ui::toAnsi((dialog.*b.box)->text());
        try {
            if (adding)
                party.InsertNew();
            else
                party.Save();
            return true;
        } catch (const std::exception& e) {
            ui::error(ui::fromAnsi(e.what()));
        }
    }
}

void FixRpiRecords(TXbDataSet& parties, const std::function<void(int total, int done)>& progress) {
    const bool filtered = parties.Filtered();
    parties.SetFiltered(false);
    try {
        parties.Last();
        // The last row's record number stands for the total, so rows 1 to 250 give 250 parts; an
        // empty table gives 0.
        const int total = parties.IsEmpty() ? 0 : parties.RecNo();
        progress(total, 0);
        int done = 0;
        for (parties.First(); !parties.Eof(); parties.Next()) {
            const int recNo = parties.RecNo();
            rec::editAndPost(parties, false, [&] { rec::putInteger(parties, "RECNO", recNo); });
            progress(total, ++done);
        }
    } catch (...) {
        parties.SetFiltered(filtered);
        throw;
    }
    parties.SetFiltered(filtered);
}
