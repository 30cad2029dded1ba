#include "dmv/party_editing.h"

#include <QLineEdit>

#include "data/record_fields.h"
#include "data/rli.h"
#include "data/text_helpers.h"
#include "dmv/frm_rlis.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

// The boxes of the dialog and the party's members, in the dialog's order.
struct PartyBox {
    QLineEdit* TfrmRLIs::*box;
    std::string TRli::*member;
};
constexpr PartyBox kBoxes[] = {
    {&TfrmRLIs::edType, &TRli::Type},       {&TfrmRLIs::edCert, &TRli::CertNo},
    {&TfrmRLIs::edName, &TRli::Name},       {&TfrmRLIs::edName2, &TRli::Name2},
    {&TfrmRLIs::edAddress, &TRli::Address}, {&TfrmRLIs::edCity, &TRli::City},
    {&TfrmRLIs::edState, &TRli::State},     {&TfrmRLIs::edZip, &TRli::Zip5},
    {&TfrmRLIs::EDplus4, &TRli::Zip4},
};

}  // namespace

bool EditParty(TRli& party, int recNo, bool adding, int orderNo) {
    if (adding) {
        party.Control.clear();
        for (const PartyBox& b : kBoxes) (party.*b.member).clear();
        party.Order = orderNo;
    } else if (!party.LoadByRecNo(recNo)) {
        return false;
    }

    TfrmRLIs dialog;
    dialog.edOrder->setText(QString::number(party.Order));
    for (const PartyBox& b : kBoxes)
        (dialog.*b.box)->setText(ui::fromAnsi(xbTrimSpaces(party.*b.member)));
    if (ui::runDialog(dialog) != QDialog::Accepted) return false;

    party.RecNo = recNo;
    party.Order = dialog.edOrder->text().toInt();
    for (const PartyBox& b : kBoxes) party.*b.member = ui::toAnsi((dialog.*b.box)->text());
    if (adding)
        party.InsertNew();
    else
        party.Save();
    return true;
}

void FixRpiRecords(TXbDataSet& parties, const std::function<void(int total, int done)>& progress) {
    const bool filtered = parties.Filtered();
    parties.SetFiltered(false);
    try {
        parties.Last();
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
