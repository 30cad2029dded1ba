// The boxes of every tab in a main window the size of a 1024x768 screen: each shows the longest
// value its column holds, or shows a long value from its start with the whole value as its
// tooltip; a certified number shows whole.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "app/dialogs/date_box.h"
#include "app/main/pages.h"
#include "app/ms_page_control.h"
#include "dmv/frm_rlis.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/orders_desk.h"
#include "support/qt_app.h"

namespace tab_boxes_fit_test {

namespace {

// The main window's room on a 1024x768 screen inside a window manager's frame.
constexpr QSize kRoom(1008, 728);
// The frame and the text's margins of a line edit.
constexpr int kBoxMargins = 12;

QString longestValue(const QLineEdit* box) {
    // A date box holds digits and slashes only.
    if (qobject_cast<const TDateBox*>(box)) return QStringLiteral("00/00/0000");
    // A box without a limit shows values as long as a name or an address line.
    const int width = box->maxLength() < 32767 ? box->maxLength() : 40;
    return QString(width, QChar('W'));
}

bool showsWhole(const QLineEdit* box, const QString& text) {
    return box->width() - kBoxMargins >= box->fontMetrics().horizontalAdvance(text);
}

// Shown by the program in a box the user is not in, a long value is seen from its start and
// whole as the tip.
bool showsStartAndTip(QLineEdit* box, const QString& text) {
    box->clearFocus();
    const QString kept = box->text();
    const bool modified = box->isModified();
    box->setText(text);
    const bool ok = box->cursorPosition() == 0 && box->toolTip() == text;
    box->setText(kept);
    box->setModified(modified);
    return ok;
}

// Every box under `area` but those inside spin and combo boxes.
QList<QLineEdit*> boxesIn(QWidget* area) {
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : area->findChildren<QLineEdit*>()) {
        QWidget* owner = box->parentWidget();
        if (box->isVisibleTo(area) && !qobject_cast<QAbstractSpinBox*>(owner) &&
            !qobject_cast<QComboBox*>(owner))
            boxes.append(box);
    }
    return boxes;
}

void expectLongestShown(QLineEdit* box) {
    const QString value = longestValue(box);
    EXPECT_TRUE(showsWhole(box, value) || showsStartAndTip(box, value))
        << box->objectName().toStdString() << " is " << box->width() << " pixels wide for "
        << value.size() << " letters";
}

bool showsCertNumber(const QLineEdit* box) { return showsWhole(box, QString(22, QChar('0'))); }

TEST(TabBoxesFit, EveryBoxShowsItsLongestValueOrItsStartWithTheWholeAsTip) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    // Leaving an edited tab is answered No.
    ui::SilentUserDialogs user;
    w.resize(kRoom);
    w.show();
    QApplication::processEvents();
    for (int page = 0; page < kPageCount; ++page) {
        if (!w.showPage(page)) continue;
        QApplication::processEvents();
        QWidget* sheet = w.PageControl->widget(page);
        SCOPED_TRACE(sheet->objectName().toStdString());
        for (QLineEdit* box : boxesIn(sheet)) expectLongestShown(box);
    }
    // A certified number of 22 digits shows whole on the Orders tab.
    w.showPage(pgOrders);
    QApplication::processEvents();
    EXPECT_TRUE(showsCertNumber(d.box("edDMVVIN")))
        << "the cert box is " << d.box("edDMVVIN")->width() << " pixels wide";
}

// The Company tab's name and address boxes show a value as long as their columns hold, in
// capitals as the office types them, whole.
TEST(TabBoxesFit, TheCompanyTabShowsItsNameAndAddressesWhole) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    w.resize(kRoom);
    w.show();
    // The test screen is narrower than the office's: the window as wide as on theirs.
    w.resize(kRoom);
    ASSERT_TRUE(w.showPage(pgCompany));
    QApplication::processEvents();
    ASSERT_EQ(w.size(), kRoom);
    const QString capitals = QStringLiteral("GOLDEN STATE TOWING AND RECOVERY SERVICE");
    for (const char* name :
         {"edCmpName", "edCmpAddress", "edCmpCity", "edCmpAddress2", "edCmpMCity"}) {
        QLineEdit* box = w.findChild<QLineEdit*>(name);
        ASSERT_TRUE(box) << name;
        EXPECT_TRUE(showsWhole(box, capitals.left(box->maxLength())))
            << name << " is " << box->width() << " pixels wide for " << box->maxLength();
    }
}

// The party dialog the Orders and Review tabs open.
TEST(TabBoxesFit, ThePartyDialogShowsACertifiedNumberAndNamesWhole) {
    qtApp();
    TfrmRLIs dialog;
    dialog.show();
    QApplication::processEvents();
    for (QLineEdit* box : boxesIn(&dialog)) expectLongestShown(box);
    EXPECT_TRUE(showsCertNumber(dialog.edCert)) << dialog.edCert->width() << " pixels";
    EXPECT_TRUE(showsWhole(dialog.edName, "GOLDEN STATE CREDIT UNION LOAN"));
}

}  // namespace

}  // namespace tab_boxes_fit_test
