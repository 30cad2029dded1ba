/*
 * Drives the Company tab in the main window fixture and checks what btnSaveClick writes into
 * COMPANY.DBF, DEFAULTS.DBF and RATES.DBF. Each test calls start first, then finds controls by
 * object name, changes them and calls handlers by name. Results are read back as trimmed columns
 * of record 1, or as raw file bytes when a test must show that nothing, or nothing new, was
 * written.
 */
#include "app/company/company_tab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <fstream>
#include <sstream>

#include "app/ms_currency_edit.h"
#include "data/company.h"
#include "data/data_module.h"
#include "support/main_window_fixture.h"
#include "xb_text.h"

namespace company_tab_test {

// The Company tab through FillCompany and btnSaveClick, over the three single-row tables.

namespace {

using ui::MessageKind;

class CompanyTab : public ::testing::Test {
  protected:
    // Must run before any control is looked up, since tab stays null until the fixture has
    // started; FillCompany then loads the boxes from the stored rows.
    void start() {
        f.start();
        tab = f.frm->Company;
        call("FillCompany");
    }
    void call(const char* handler) { f.frm->Handlers.call(handler); }
    template <class T>
    T* control(const char* name) {
        // findChild searches by object name; a missing name is a non-fatal failure that names the
        // control, and the null pointer is still returned to the caller.
        T* c = tab->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void tick(const char* name, bool on) { control<QCheckBox>(name)->setChecked(on); }
    std::string stored(const char* table, const char* column) {
        // DBF character columns are padded with blanks to their width, so values are trimmed on
        // both ends before they are compared.
        return xbTrimBoth(storedColumn(f.ws.dataFolder(), table, 1, column));
    }
    std::string fileBytes(const char* table) {
        // Opened in binary mode and copied whole through rdbuf, so comparisons see exactly the
        // bytes on disk, header included.
        std::ifstream in(f.ws.dataFolder() + table, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The rows without the header, whose bytes 16 and on count writes.
    std::string recordBytes(const char* table) {
        const std::string bytes = fileBytes(table);
        // The header length is the little-endian 16-bit value at bytes 8 and 9 of a dBASE header;
        // for example bytes 0x61 and 0x01 give 0x0161, so the rows start at byte 353.
        const size_t headerLength = uint8_t(bytes.at(8)) | uint8_t(bytes.at(9)) << 8;
        return bytes.substr(headerLength);
    }

    MainWindowFixture f;
    TCompanyTab* tab = nullptr;
};

TEST_F(CompanyTab, OptionCharactersAreReadAndWrittenByPlace) {
    start();
    // An IDBLOCK of "1" and blanks reads as the first option alone; SERIAL 2 and 5, which no
    // box shows, are kept.
    TXbDataSet& company = f.frm->DataModule->tbCompany;
    company.SetRecNo(1);
    company.Edit();
    company.FieldByName("IDBLOCK").SetAsString("1");
    company.FieldByName("SERIAL").SetAsString("0100100000");
    company.Post();
    call("FillCompany");
    EXPECT_TRUE(control<QCheckBox>("ckbIncLongApp")->isChecked());
    for (const char* name : {"ckbCmpLegal", "chbNoAddonInv", "chbAutoCancel", "cbkFirstIPFree",
                             "cbkBillDMV", "cbkContrast", "cbkOrdPortInv", "cbkOrdBoatIP"})
        EXPECT_FALSE(control<QCheckBox>(name)->isChecked()) << name;

    // In the second case the eight ticked boxes fill all six IDBLOCK places and SERIAL places 1
    // and 4, while cbkOrdPortInv alone sets SERIAL place 3; places 2 and 5 stay 1 from the row in
    // every case.
    const struct {
        std::vector<const char*> ticked;
        const char* idBlock;
        const char* serial;
    } cases[] = {
        {{"cbkOrdPortInv"}, "000000", "0110100000"},
        {{"ckbIncLongApp", "ckbCmpLegal", "chbNoAddonInv", "chbAutoCancel", "cbkFirstIPFree",
          "cbkBillDMV", "cbkContrast", "cbkOrdBoatIP"},
         "111111",
         "1101100000"},
        {{}, "000000", "0100100000"},
    };
    const char* const options[] = {"ckbIncLongApp", "ckbCmpLegal",    "chbNoAddonInv",
                                   "chbAutoCancel", "cbkFirstIPFree", "cbkBillDMV",
                                   "cbkContrast",   "cbkOrdPortInv",  "cbkOrdBoatIP"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idBlock);
        // All nine boxes are cleared before a case ticks its own, so the case with none ticked
        // stores all zeros in IDBLOCK.
        for (const char* name : options) tick(name, false);
        for (const char* name : c.ticked) tick(name, true);
        call("btnSaveClick");
        EXPECT_EQ(stored("COMPANY.DBF", "IDBLOCK"), c.idBlock);
        EXPECT_EQ(stored("COMPANY.DBF", "SERIAL"), c.serial);
        EXPECT_EQ(f.dialogs.pending(), 0);
    }
}

TEST_F(CompanyTab, EverySettingSavesIntoItsTableAndShowsAgain) {
    start();
    control<QLineEdit>("edCmpName")->setText("VOSKARD LIENS");
    control<QLineEdit>("edCmpMCity")->setText("SACRAMENTO");
    control<QLineEdit>("edCst")->setText("C123");
    control<QLineEdit>("edCmpSaleTime")->setText("9:00 AM");
    control<QLineEdit>("edCstWarrenty")->setText("3");
    control<QLineEdit>("edExtraNotice")->setText("2");
    tick("chkTower", true);
    tick("cbCoverSheet", false);
    tick("cbStorageLetter", true);
    tick("cbCstHoliday", true);
    control<TmsCurrencyEdit>("edCmpCertFee")->setValue(4.4);
    control<TmsCurrencyEdit>("edMailingFee")->setValue(0.6);
    control<TmsCurrencyEdit>("edLetterFee")->setValue(0.73);
    control<TmsCurrencyEdit>("edCmpRcptFee")->setValue(2.1);
    call("btnSaveClick");

    // Each box maps to a column of one of the three tables: logical columns hold T or F, currency
    // columns two decimals, so 4.4 is stored as 4.40; chkTower lands in PAUSE, and the letter and
    // receipt fees land in RATES.DBF.
    const std::vector<std::array<const char*, 3>> expected = {
        {"COMPANY.DBF", "CNAME", "VOSKARD LIENS"},
        {"COMPANY.DBF", "MCITY", "SACRAMENTO"},
        {"COMPANY.DBF", "CST", "C123"},
        {"COMPANY.DBF", "PAUSE", "T"},
        {"DEFAULTS.DBF", "TIME", "9:00 AM"},
        {"DEFAULTS.DBF", "WARRENTY", "3"},
        {"DEFAULTS.DBF", "NOTICE", "2"},
        {"DEFAULTS.DBF", "COVER", "F"},
        {"DEFAULTS.DBF", "STORAGELTR", "T"},
        {"DEFAULTS.DBF", "FHOLIDAY", "T"},
        {"DEFAULTS.DBF", "CERT", "4.40"},
        {"DEFAULTS.DBF", "MFEE", "0.60"},
        {"RATES.DBF", "POSTAGE", "0.73"},
        {"RATES.DBF", "CERT_FEE", "2.10"},
    };
    for (const auto& [table, column, value] : expected)
        EXPECT_EQ(stored(table, column), value) << table << " " << column;
    // The company object of the run has them at once, and the tab shows them again.
    EXPECT_TRUE(f.frm->CurrentCompany->FHoliday);
    EXPECT_FALSE(f.frm->CurrentCompany->Cover);
    // Ticking the box without saving and then refilling shows it unticked again, so FillCompany
    // reloads the stored F and drops unsaved edits.
    control<QCheckBox>("cbCoverSheet")->setChecked(true);
    call("FillCompany");
    EXPECT_FALSE(tab->cbCoverSheet->isChecked());
    EXPECT_EQ(control<TmsCurrencyEdit>("edLetterFee")->Value(), 0.73);

    // Saving again without changes writes the same rows.
    const std::string before = recordBytes("DEFAULTS.DBF") + recordBytes("COMPANY.DBF");
    call("btnSaveClick");
    EXPECT_EQ(recordBytes("DEFAULTS.DBF") + recordBytes("COMPANY.DBF"), before);
}

TEST_F(CompanyTab, ACountThatIsNoWholeNumberChangesNothing) {
    start();
    // An empty text, trailing letters and a decimal all fail the whole-number check on the
    // warranty count.
    for (const char* bad : {"", "3x", "1.5"}) {
        SCOPED_TRACE(bad);
        const std::string before =
            fileBytes("COMPANY.DBF") + fileBytes("DEFAULTS.DBF") + fileBytes("RATES.DBF");
        control<QLineEdit>("edCmpName")->setText("NEW NAME");
        tick("chkTower", true);
        control<TmsCurrencyEdit>("edLetterFee")->setValue(9);
        control<QLineEdit>("edCstWarrenty")->setText(bad);
        // Queued before the save, because the error is shown while btnSaveClick runs; the three
        // files are then compared byte for byte with their state before.
        f.dialogs.expectMessage(MessageKind::Error,
                                QString("'%1' is not a valid integer value").arg(bad));
        call("btnSaveClick");
        EXPECT_EQ(fileBytes("COMPANY.DBF") + fileBytes("DEFAULTS.DBF") + fileBytes("RATES.DBF"),
                  before);
        // The company object still has the blank name and false pause it had before, although the
        // name and tower boxes were changed before the failing save.
        EXPECT_EQ(f.frm->CurrentCompany->CName, "");
        EXPECT_FALSE(f.frm->CurrentCompany->Pause);
        EXPECT_EQ(control<QLineEdit>("edCmpName")->text(), "NEW NAME");
        // The focus waits in the box to mend.
        EXPECT_EQ(f.frm->focusWidget(), control<QLineEdit>("edCstWarrenty"));
        control<QLineEdit>("edCstWarrenty")->setText("0");
    }
}

}  // namespace

}  // namespace company_tab_test
