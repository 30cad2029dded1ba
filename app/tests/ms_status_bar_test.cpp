/*
 * Checks the status bar's panes: where they sit counted from the right edge, how a resize or a
 * hidden pane moves them, which form settings survive window creation, the bar-level properties
 * that read and write each pane, and the progress pane's percent arithmetic and drawing. Each test
 * builds its own bar after SetUp, and pane positions are read only after show() has laid the panes
 * out.
 */
#include "app/ms_status_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QMetaProperty>

#include "support/qt_app.h"

namespace ms_status_bar_test {

namespace {

class StatusBar : public ::testing::Test {
  protected:
    // Runs before each test so that a Qt application object exists before any widget is built,
    // since Qt widgets cannot be constructed without one.
    void SetUp() override { qtApp(); }

    // Returns left and left plus width, so one pane's end equals the next pane's start;
    // QRect::right() would give one less.
    static std::pair<int, int> span(const QWidget* pane) {
        return {pane->geometry().left(), pane->geometry().left() + pane->width()};
    }
};

TEST_F(StatusBar, PanesLineUpFromTheRightEdge) {
    TmsStatusBar bar;
    bar.show();
    // The spans below hold only at this width: the six pane widths add up to 634, running from -1
    // to 633.
    ASSERT_EQ(bar.width(), 632);
    using Span = std::pair<int, int>;
    EXPECT_EQ(span(bar.StatusPanel), Span(-1, 172));
    EXPECT_EQ(span(bar.ModePane), Span(172, 272));
    EXPECT_EQ(span(bar.ProgressBar), Span(272, 434));
    EXPECT_EQ(span(bar.NumLock), Span(434, 473));
    EXPECT_EQ(span(bar.CapsLock), Span(473, 512));
    EXPECT_EQ(span(bar.ClockStatus), Span(512, 633));
    // Children without an object name are skipped; every named pane sits one pixel down and is 19
    // high.
    for (QWidget* pane : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (pane->objectName().isEmpty()) continue;
        EXPECT_EQ(pane->geometry().top(), 1) << pane->objectName().toStdString();
        EXPECT_EQ(pane->height(), 19) << pane->objectName().toStdString();
    }

    // Anchored left and right in the main window: the status panel takes the new room.
    bar.resize(1264, 19);
    // Doubling the width to 1264 adds 632, all of it to the status panel: 172 + 632 = 804, and the
    // clock moves from 512 to 1144.
    EXPECT_EQ(span(bar.StatusPanel), Span(-1, 804));
    EXPECT_EQ(span(bar.ClockStatus), Span(1144, 1265));

    // A hidden pane leaves its room to the others.
    bar.ProgressBar->hide();
    bar.resize(632, 19);
    // With the progress bar's 162 pixels freed, the mode pane starts at 172 + 162 = 334 and the
    // status panel widens to meet it.
    EXPECT_EQ(span(bar.ModePane), Span(334, 434));
    EXPECT_EQ(span(bar.StatusPanel), Span(-1, 334));
}

TEST_F(StatusBar, WindowCreationWinsOverTheFormForWhatItSets) {
    TmsStatusBar bar;
    // The form's settings, as the main window's form gives them, plus some the layout overrides.
    bar.setProperty("CapsLock_Enabled", true);
    bar.setProperty("ModePane_CaptionOffset", 2);
    bar.setProperty("StatusPanel_CaptionOffset", 2);
    bar.setProperty("ClockStatus_Format", "mm/dd/yyyy hh:mm:ss");
    bar.setProperty("ClockStatus_Interval", 500);
    bar.setProperty("ProgressBar_NumSegments", 20);
    bar.setProperty("ProgressBar_TotalParts", 10);
    bar.setProperty("ProgressBar_PartsComplete", 5);
    bar.setProperty("ProgressBar_BackColor", QColor(Qt::white));
    bar.setProperty("ModePane_Alignment", QVariant::fromValue(Qt::Alignment(Qt::AlignLeft)));
    bar.show();

    // CapsLock_Enabled was set true above and reads false after show(): the layout's value wins
    // here, as it does for the key types, the mode alignment and the progress counts.
    EXPECT_FALSE(bar.CapsLock_Enabled());
    EXPECT_EQ(bar.CapsLock->KeyType(), TmsKeyPane::tkCapsLock);
    EXPECT_EQ(bar.NumLock->KeyType(), TmsKeyPane::tkNumLock);
    EXPECT_EQ(bar.ModePane_Alignment(), Qt::AlignCenter);
    EXPECT_EQ(bar.ProgressBar_TotalParts(), 0);
    EXPECT_EQ(bar.ProgressBar_PartsComplete(), 0);
    EXPECT_EQ(bar.ProgressBar_Percent(), 0);
    // Settings the layout does not touch stay as the form gave them.
    EXPECT_EQ(bar.ModePane_CaptionOffset(), 2);
    EXPECT_EQ(bar.StatusPanel_CaptionOffset(), 2);
    EXPECT_EQ(bar.ClockStatus_Interval(), 500);
    EXPECT_EQ(bar.ProgressBar_NumSegments(), 20);
    EXPECT_EQ(bar.ProgressBar_BackColor(), QColor(Qt::white));
    EXPECT_TRUE(bar.ClockStatus_Active());
    // The clock caption is filled at once in the given format, which has 19 characters, so
    // checking the length confirms the format without depending on the time.
    EXPECT_EQ(bar.ClockStatus->Caption().size(), 19);  // mm/dd/yyyy hh:mm:ss
}

TEST_F(StatusBar, PaneTextsAndSettingsByName) {
    TmsStatusBar bar;
    bar.setProperty("StatusPanel_Caption", "Telvora Claimdesk 1.0");
    bar.ModePane->setCaption("C:\\Voskard");
    EXPECT_EQ(bar.StatusPanel_Caption(), "Telvora Claimdesk 1.0");
    EXPECT_EQ(bar.property("ModePane_Caption").toString(), "C:\\Voskard");
    bar.setStatusPanel_Caption("Saving Record");
    EXPECT_EQ(bar.StatusPanel->Caption(), "Saving Record");
    EXPECT_EQ(bar.ModePane_Caption(), "C:\\Voskard");

    bar.setClockStatus_Format("yyyy");
    EXPECT_EQ(bar.ClockStatus->Caption(), QString::number(QDate::currentDate().year()));
    bar.setClockStatus_Active(false);
    EXPECT_FALSE(bar.ClockStatus_Active());

    // Every pane setting is a setting of the bar, read and written through the pane.
    const QMetaObject* meta = bar.metaObject();
    int paneSettings = 0;
    // Starting at propertyOffset() skips the properties inherited from QWidget and QObject, so
    // only those the bar declares itself are checked and counted.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        EXPECT_TRUE(p.isReadable() && p.isWritable()) << p.name();
        ++paneSettings;
    }
    EXPECT_EQ(paneSettings, 47);
    QMenu menu;
    bar.setProperty("NumLock_PopupMenu", QVariant::fromValue(&menu));
    EXPECT_EQ(bar.NumLock->PopupMenu(), &menu);
    bar.setProperty("StatusPanel_Visible", false);
    EXPECT_TRUE(bar.StatusPanel->isHidden());
}

TEST_F(StatusBar, ProgressFollowsThePartsOfLongJobs) {
    TmsStatusBar bar;
    TmsProgressPane& progress = *bar.ProgressBar;
    // 200000 is above 65535, so the percent must come from counts wider than 16 bits: 100000 of
    // 200000 gives 50.
    progress.setTotalParts(200000);  // more rows than a 16-bit count holds
    progress.setPartsComplete(100000);
    EXPECT_EQ(progress.Percent(), 50);
    for (int i = 0; i < 2000; ++i) progress.IncPartsByOne();
    EXPECT_EQ(progress.PartsComplete(), 102000);
    // 2000 single steps bring the count to 102000, which is 51 percent of 200000.
    EXPECT_EQ(progress.Percent(), 51);
    progress.setPartsComplete(200000);
    EXPECT_EQ(progress.Percent(), 100);
    progress.IncPartsByOne();
    EXPECT_EQ(progress.Percent(), 100);
    progress.setTotalParts(0);  // no total: nothing to show
    EXPECT_EQ(progress.Percent(), 0);
    progress.setPercent(140);
    // A percent set directly is held to the range 0 to 100.
    EXPECT_EQ(progress.Percent(), 100);
    progress.setPercent(-3);
    EXPECT_EQ(progress.Percent(), 0);

    // Each style draws without a total or with a full bar.
    bar.show();
    for (auto style :
         {TmsProgressPane::bsTraditional, TmsProgressPane::bsLED, TmsProgressPane::bsGradient}) {
        progress.setBarStyle(style);
        for (int pct : {0, 37, 100}) {
            progress.setPercent(pct);
            // grab() renders the pane into a pixmap; a null pixmap would mean nothing was drawn
            // for that style and percent.
            EXPECT_FALSE(progress.grab().isNull());
        }
    }
}

}  // namespace

}  // namespace ms_status_bar_test
