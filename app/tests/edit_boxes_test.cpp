// The text boxes of the edit screens, typed into as a user would: none takes more characters
// than its column holds, and a save that another workstation's lock refuses leaves every box
// as typed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <map>

#include "app/main/pages.h"
#include "data/data_module.h"
#include "support/orders_desk.h"
#include "support/record_lock_holder.h"
#include "xb_dataset.h"

namespace edit_boxes_test {

namespace {

// Names an edit box by its object name and the column of the screen's table it shows; that
// column's Size is the most the box may hold.
struct Box {
    const char* name;
    const char* column;
};

// One edit screen: the page to show, the handlers named for filling and saving it, and the table
// file and index the other workstation opens to lock the shown record.
struct Screen {
    PageIndex page;
    const char* fill;
    const char* save;
    const char* dataset;  // the boxes' table, as the program has it open
    const char* file;
    const char* indexFile;
    std::vector<Box> boxes;
};

TEST(EditBoxes, NoBoxTakesMoreThanItsColumnAndAFailedSaveKeepsEveryBoxAsTyped) {
    const Screen screens[] = {
        {pgReview,
         "ReFreshScreen",
         "btnRVSaveClick",
         "tbSingleOrder",
         "JOB.DBF",
         "JOB.CDX",
         {{"dbCusCode", "CUSTOMER"},
          {"dbLienType", "HOLD"},
          {"dbControlNo", "REQNO"},
          {"dbVIN", "VIN"},
          {"dbAuth", "AGENCY"},
          {"dbMake", "MAKE"},
          {"dbModel", "MODEL"},
          {"dbLicNo", "LIC"},
          {"dbState", "STATE"},
          {"dbEngNo", "ENGNO"},
          {"dbBody", "BODY"},
          {"dbComments", "COMMENTS"}}},
        {pgCustomers,
         "FillCustomer",
         "btnCstSaveClick",
         "tbCustomers",
         "CUSTOMER.DBF",
         "CUSTOMER.CDX",
         {{"edCstName", "CNAME"},
          {"edCusCode", "CUSCODE"},
          {"edCstAddress", "ADDRESS"},
          {"edCstCity", "CITY"},
          {"edCstZip", "ZIP"},
          {"edCstMAddress", "ADDRESS2"},
          {"edCstMCity", "MCITY"},
          {"edCstMZip", "MZIP"},
          {"edCstPhone", "PHONE1"},
          {"edCstFax", "PHONE2"},
          {"edCstContact", "ATTN"},
          {"edCstComments", "COMMENTS"},
          {"edCstNewspaper", "NEWSPAPER"},
          {"edCstNewsPhone", "NEWSPHONE"},
          {"edCstBar", "BAR"},
          {"edCstSaleTime", "SALETIME"},
          {"edCstDismantler", "DISMANTLER"}}},
        {pgAgencies,
         "FillAgency",
         "btnAgSaveClick",
         "tbAgencies",
         "public.dbf",
         "PUBLIC.CDX",
         {{"edAgyName", "PNAME"},
          {"edAgyCode", "AGENCY"},
          {"edAgyAdd", "PADD"},
          {"edAgyCity", "PCITY"},
          {"edAgyState", "PSTATE"},
          {"edAgyZip", "PZIP"},
          {"edAgyAttn", "PATTN"},
          {"edAgyPhone", "PPHONE"},
          {"edAgyFax", "PFAX"},
          {"edAgyCC", "PCC"}}},
        {pgCompany,
         "FillCompany",
         "btnSaveClick",
         "tbCompany",
         "COMPANY.DBF",
         "",
         {{"edCmpName", "CNAME"},
          {"edCmpAddress", "ADDRESS"},
          {"edCmpCity", "CITY"},
          {"edCmpZip", "ZIP"},
          {"edCmpAddress2", "ADDRESS2"},
          {"edCmpMCity", "MCITY"},
          {"edCmpMZip", "MZIP"},
          {"edCmpPhone", "PHONE1"},
          {"edCmpFax", "PHONE2"},
          {"edCmpContact", "CONTACT"},
          {"edCst", "CST"},
          {"edRegNo", "REGNO"}}},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.fill);
        // A fresh desk per screen, so a lock or typing left by one screen never reaches the next.
        OrdersDesk d;
        TfrmMain& w = d.w;
        d.add("tbAgencies", {{{"AGENCY", "OPD"}, {"PNAME", "OAKLAND PD"}}});
        TXbDataSet& table = *w.dm().Dataset(s.dataset);
        // The cursor starts on the first record, and the record number read after the fill is the
        // one the other workstation locks.
        table.First();
        ASSERT_TRUE(w.showPage(s.page));
        w.Handlers.call(s.fill);
        const int shownRecNo = table.RecNo();

        std::map<std::string, QString> typed;
        for (const Box& b : s.boxes) {
            auto* box = w.findChild<QLineEdit*>(b.name);
            ASSERT_NE(box, nullptr) << b.name;
            const int width = table.FieldByName(b.column).Size();
            // Cleared and focused first, so the key clicks land in this box and text already
            // filled in does not count against the width.
            box->clear();
            box->setFocus();
            // Five keys past the width: for a column of 10 that is 15 w's, of which at most 10 may
            // stay.
            QTest::keyClicks(box, QString(width + 5, 'w'));
            EXPECT_LE(box->text().size(), width) << b.name;
            // What the box kept is what it must still show once the save has failed.
            typed[b.name] = box->text();
        }

        // The holder's own open of the table, moved to the record the screen showed, holds that
        // record's lock for as long as it lives.
        RecordLockHolder other(d.f.ws.dataFolder(), s.file, s.indexFile,
                               [shownRecNo](TXbDataSet& ds) {
                                   ds.SetRecNo(shownRecNo);
                                   return true;
                               });
        ASSERT_TRUE(other.holding());
        // The save must end in exactly this error.
        d.f.dialogs.expectMessage(ui::MessageKind::Error, "Record is locked by another user");
        w.Handlers.call(s.save);
        // Zero left means the expected lock error was raised.
        EXPECT_EQ(d.f.dialogs.pending(), 0);
        // Every box against what it held before the save, by name.
        for (const Box& b : s.boxes)
            EXPECT_EQ(w.findChild<QLineEdit*>(b.name)->text(), typed[b.name]) << b.name;
    }
}

}  // namespace

}  // namespace edit_boxes_test
