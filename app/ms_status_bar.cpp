/*
 * Builds the six panes of the status bar and lays them out by hand. The constructor only creates
 * and names them. The first show runs CreateWnd once, which fixes sizes and settings over whatever
 * the form set. From then on, every resize places the panes again from the right edge.
 */
#include "app/ms_status_bar.h"

#include <QEvent>

namespace {

// Pixel layout of the panes.
constexpr int kPaneTop = 1, kPaneHeight = 19;
constexpr int kClockWidth = 121, kKeyWidth = 39, kProgressWidth = 162, kModeWidth = 100;
constexpr int kStatusPanelLeft = -1;

}  // namespace

TmsStatusBar::TmsStatusBar(QWidget* owner) : QStatusBar(owner) {
    setSizeGripEnabled(false);
    resize(632, 19);
    ClockStatus = new TmsClockPane(this);
    CapsLock = new TmsKeyPane(this);
    NumLock = new TmsKeyPane(this);
    ProgressBar = new TmsProgressPane(this);
    ModePane = new TmsStatusPane(this);
    StatusPanel = new TmsStatusPane(this);
    // CreateWnd gives the mode pane no width, so this is its only default and a form's own width
    // survives the first show.
    ModePane->resize(kModeWidth, kPaneHeight);
    ClockStatus->setObjectName("ClockStatus");
    CapsLock->setObjectName("CapsLock");
    NumLock->setObjectName("NumLock");
    ProgressBar->setObjectName("ProgressBar");
    ModePane->setObjectName("ModePane");
    StatusPanel->setObjectName("StatusPanel");
}

bool TmsStatusBar::event(QEvent* event) {
    // The bar's window is made when it is first shown, after the form has set its panes.
    if (event->type() == QEvent::Show && !windowMade_) {
        // Set before CreateWnd so that later shows of a hidden bar skip it.
        windowMade_ = true;
        CreateWnd();
    }
    return QStatusBar::event(event);
}

void TmsStatusBar::CreateWnd() {
    ClockStatus->resize(kClockWidth, kPaneHeight);
    ClockStatus->setBorderWidth(1);
    ClockStatus->setAlignInBar(TmsPaneAlign::Right);

    CapsLock->resize(kKeyWidth, kPaneHeight);
    CapsLock->setBorderWidth(1);
    CapsLock->setAlignInBar(TmsPaneAlign::Right);
    CapsLock->setEnabled(false);

    NumLock->resize(kKeyWidth, kPaneHeight);
    NumLock->setBorderWidth(1);
    NumLock->setAlignInBar(TmsPaneAlign::Right);
    NumLock->setKeyType(TmsKeyPane::tkNumLock);

    ProgressBar->resize(kProgressWidth, kPaneHeight);
    ProgressBar->setBorderWidth(0);
    ProgressBar->setInteriorOffset(0);
    // Counts a form sets before the first show are reset to zero here.
    ProgressBar->setTotalParts(0);
    ProgressBar->setPartsComplete(0);
    ProgressBar->setPercent(0);

    ModePane->setBorderWidth(1);
    ModePane->setAlignInBar(TmsPaneAlign::Right);
    ModePane->setAlignment(Qt::AlignCenter);

    StatusPanel->setBorderWidth(1);
    StatusPanel->setAlignInBar(TmsPaneAlign::Client);
    placePanes();
}

void TmsStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    placePanes();
}

void TmsStatusBar::placePanes() {
    // Right-aligned panes line up from one pixel past the right edge, the clock outermost; a
    // hidden pane takes no room.
    int right = width() + 1;
    // With the default width 632, right starts at 633 and the panes get left edges 512, 473, 434,
    // 272 and 172; the status panel then runs from -1 with width 173.
    for (QWidget* pane : {static_cast<QWidget*>(ClockStatus), static_cast<QWidget*>(CapsLock),
                          static_cast<QWidget*>(NumLock), static_cast<QWidget*>(ProgressBar),
                          static_cast<QWidget*>(ModePane)}) {
        if (pane->isHidden()) continue;
        right -= pane->width();
        pane->setGeometry(right, kPaneTop, pane->width(), kPaneHeight);
    }
    StatusPanel->setGeometry(kStatusPanelLeft, kPaneTop, right - kStatusPanelLeft, kPaneHeight);
}
