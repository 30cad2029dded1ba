/*
 * Declares the main window's status bar and exposes each pane's settings as flat properties of the
 * bar, so a form can set them by name through Qt's property system. Each Q_PROPERTY names a getter
 * and setter pair that TMS_PANE_PROPERTY writes by joining the pane and setting names and
 * forwarding to the pane object. The panes are public pointers created in the constructor and
 * parented to the bar. event() runs CreateWnd on the first show, and placePanes runs from there
 * and from every resize. The macro is undefined after the class, so it stays local to this header.
 */
#pragma once

#include <QStatusBar>

#include "app/ms_status_panes.h"

// Forwards one pane setting as a setting of the bar (Pane_Prop), so that a form can set the
// panes like properties of one control.
#define TMS_PANE_PROPERTY(Type, Pane, Prop)             \
    Type Pane##_##Prop() const { return Pane->Prop(); } \
    void set##Pane##_##Prop(Type value) { Pane->set##Prop(value); }

// The main window's status bar: a clock, the Caps Lock and Num Lock states, a progress bar, a
// mode pane for short notes and a wide status panel, laid out from the right edge.
class TmsStatusBar : public QStatusBar {
    Q_OBJECT
    Q_PROPERTY(bool ClockStatus_Active READ ClockStatus_Active WRITE setClockStatus_Active)
    Q_PROPERTY(Qt::Alignment ClockStatus_Alignment READ ClockStatus_Alignment WRITE
                   setClockStatus_Alignment)
    Q_PROPERTY(int ClockStatus_CaptionOffset READ ClockStatus_CaptionOffset WRITE
                   setClockStatus_CaptionOffset)
    Q_PROPERTY(bool ClockStatus_Enabled READ ClockStatus_Enabled WRITE setClockStatus_Enabled)
    Q_PROPERTY(QString ClockStatus_Format READ ClockStatus_Format WRITE setClockStatus_Format)
    Q_PROPERTY(quint16 ClockStatus_Interval READ ClockStatus_Interval WRITE setClockStatus_Interval)
    Q_PROPERTY(
        QMenu* ClockStatus_PopupMenu READ ClockStatus_PopupMenu WRITE setClockStatus_PopupMenu)
    Q_PROPERTY(bool ClockStatus_Visible READ ClockStatus_Visible WRITE setClockStatus_Visible)
    Q_PROPERTY(bool CapsLock_Active READ CapsLock_Active WRITE setCapsLock_Active)
    Q_PROPERTY(bool CapsLock_Enabled READ CapsLock_Enabled WRITE setCapsLock_Enabled)
    Q_PROPERTY(QFont CapsLock_Font READ CapsLock_Font WRITE setCapsLock_Font)
    Q_PROPERTY(quint16 CapsLock_Interval READ CapsLock_Interval WRITE setCapsLock_Interval)
    Q_PROPERTY(QMenu* CapsLock_PopupMenu READ CapsLock_PopupMenu WRITE setCapsLock_PopupMenu)
    Q_PROPERTY(bool CapsLock_Visible READ CapsLock_Visible WRITE setCapsLock_Visible)
    Q_PROPERTY(bool NumLock_Active READ NumLock_Active WRITE setNumLock_Active)
    Q_PROPERTY(bool NumLock_Enabled READ NumLock_Enabled WRITE setNumLock_Enabled)
    Q_PROPERTY(QFont NumLock_Font READ NumLock_Font WRITE setNumLock_Font)
    Q_PROPERTY(quint16 NumLock_Interval READ NumLock_Interval WRITE setNumLock_Interval)
    Q_PROPERTY(QMenu* NumLock_PopupMenu READ NumLock_PopupMenu WRITE setNumLock_PopupMenu)
    Q_PROPERTY(bool NumLock_Visible READ NumLock_Visible WRITE setNumLock_Visible)
    Q_PROPERTY(
        QColor ProgressBar_BackColor READ ProgressBar_BackColor WRITE setProgressBar_BackColor)
    Q_PROPERTY(QColor ProgressBar_BarColor READ ProgressBar_BarColor WRITE setProgressBar_BarColor)
    Q_PROPERTY(TmsProgressPane::TBarStyle ProgressBar_BarStyle READ ProgressBar_BarStyle WRITE
                   setProgressBar_BarStyle)
    Q_PROPERTY(QFont ProgressBar_Font READ ProgressBar_Font WRITE setProgressBar_Font)
    Q_PROPERTY(quint8 ProgressBar_InteriorOffset READ ProgressBar_InteriorOffset WRITE
                   setProgressBar_InteriorOffset)
    Q_PROPERTY(
        int ProgressBar_NumSegments READ ProgressBar_NumSegments WRITE setProgressBar_NumSegments)
    Q_PROPERTY(Qt::Orientation ProgressBar_Orientation READ ProgressBar_Orientation WRITE
                   setProgressBar_Orientation)
    Q_PROPERTY(int ProgressBar_PartsComplete READ ProgressBar_PartsComplete WRITE
                   setProgressBar_PartsComplete)
    Q_PROPERTY(int ProgressBar_Percent READ ProgressBar_Percent WRITE setProgressBar_Percent)
    Q_PROPERTY(
        QMenu* ProgressBar_PopupMenu READ ProgressBar_PopupMenu WRITE setProgressBar_PopupMenu)
    Q_PROPERTY(
        bool ProgressBar_ShowPercent READ ProgressBar_ShowPercent WRITE setProgressBar_ShowPercent)
    Q_PROPERTY(
        int ProgressBar_TotalParts READ ProgressBar_TotalParts WRITE setProgressBar_TotalParts)
    Q_PROPERTY(bool ProgressBar_Visible READ ProgressBar_Visible WRITE setProgressBar_Visible)
    Q_PROPERTY(Qt::Alignment ModePane_Alignment READ ModePane_Alignment WRITE setModePane_Alignment)
    Q_PROPERTY(QString ModePane_Caption READ ModePane_Caption WRITE setModePane_Caption)
    Q_PROPERTY(
        int ModePane_CaptionOffset READ ModePane_CaptionOffset WRITE setModePane_CaptionOffset)
    Q_PROPERTY(bool ModePane_Enabled READ ModePane_Enabled WRITE setModePane_Enabled)
    Q_PROPERTY(QFont ModePane_Font READ ModePane_Font WRITE setModePane_Font)
    Q_PROPERTY(QMenu* ModePane_PopupMenu READ ModePane_PopupMenu WRITE setModePane_PopupMenu)
    Q_PROPERTY(bool ModePane_Visible READ ModePane_Visible WRITE setModePane_Visible)
    Q_PROPERTY(Qt::Alignment StatusPanel_Alignment READ StatusPanel_Alignment WRITE
                   setStatusPanel_Alignment)
    Q_PROPERTY(QString StatusPanel_Caption READ StatusPanel_Caption WRITE setStatusPanel_Caption)
    Q_PROPERTY(int StatusPanel_CaptionOffset READ StatusPanel_CaptionOffset WRITE
                   setStatusPanel_CaptionOffset)
    Q_PROPERTY(bool StatusPanel_Enabled READ StatusPanel_Enabled WRITE setStatusPanel_Enabled)
    Q_PROPERTY(QFont StatusPanel_Font READ StatusPanel_Font WRITE setStatusPanel_Font)
    Q_PROPERTY(
        QMenu* StatusPanel_PopupMenu READ StatusPanel_PopupMenu WRITE setStatusPanel_PopupMenu)
    Q_PROPERTY(bool StatusPanel_Visible READ StatusPanel_Visible WRITE setStatusPanel_Visible)

  public:
    // Creates and names the panes and gives the bar its 632 by 19 size; it does not lay them out
    // yet, since their sizes and settings are fixed only on the first show.
    explicit TmsStatusBar(QWidget* owner = nullptr);

    // The panes, owned by the bar.
    TmsClockPane* ClockStatus;
    // Until the first show, both key panes are Caps Lock panes captioned CAPS; CreateWnd turns
    // NumLock into a Num Lock pane.
    TmsKeyPane* CapsLock;
    TmsKeyPane* NumLock;
    // Its total, finished parts and percent are reset to zero on the first show, so counts a form
    // sets earlier do not last.
    TmsProgressPane* ProgressBar;
    // It keeps the width the constructor gives it, since CreateWnd does not resize it; as the
    // innermost right-aligned pane it sits next to the status panel.
    TmsStatusPane* ModePane;
    // Its width is recomputed on every placing to fill what the right-aligned panes leave, so a
    // width set on it does not stick.
    TmsStatusPane* StatusPanel;

    // Each line expands to a getter and a setter: for example, ClockStatus_Active() returns
    // ClockStatus->Active() and setClockStatus_Active(v) calls ClockStatus->setActive(v). The
    // Q_PROPERTY list above names these functions, so a new setting needs a line in both places,
    // and the pane must offer both the setting and its set-prefixed setter. Settings that the
    // first show fixes, such as CapsLock_Enabled, are overwritten then if a form set them earlier.
    TMS_PANE_PROPERTY(bool, ClockStatus, Active)
    TMS_PANE_PROPERTY(Qt::Alignment, ClockStatus, Alignment)
    TMS_PANE_PROPERTY(int, ClockStatus, CaptionOffset)
    TMS_PANE_PROPERTY(bool, ClockStatus, Enabled)
    TMS_PANE_PROPERTY(QString, ClockStatus, Format)
    TMS_PANE_PROPERTY(quint16, ClockStatus, Interval)
    TMS_PANE_PROPERTY(QMenu*, ClockStatus, PopupMenu)
    TMS_PANE_PROPERTY(bool, ClockStatus, Visible)
    TMS_PANE_PROPERTY(bool, CapsLock, Active)
    TMS_PANE_PROPERTY(bool, CapsLock, Enabled)
    TMS_PANE_PROPERTY(QFont, CapsLock, Font)
    TMS_PANE_PROPERTY(quint16, CapsLock, Interval)
    TMS_PANE_PROPERTY(QMenu*, CapsLock, PopupMenu)
    TMS_PANE_PROPERTY(bool, CapsLock, Visible)
    TMS_PANE_PROPERTY(bool, NumLock, Active)
    TMS_PANE_PROPERTY(bool, NumLock, Enabled)
    TMS_PANE_PROPERTY(QFont, NumLock, Font)
    TMS_PANE_PROPERTY(quint16, NumLock, Interval)
    TMS_PANE_PROPERTY(QMenu*, NumLock, PopupMenu)
    TMS_PANE_PROPERTY(bool, NumLock, Visible)
    TMS_PANE_PROPERTY(QColor, ProgressBar, BackColor)
    TMS_PANE_PROPERTY(QColor, ProgressBar, BarColor)
    TMS_PANE_PROPERTY(TmsProgressPane::TBarStyle, ProgressBar, BarStyle)
    TMS_PANE_PROPERTY(QFont, ProgressBar, Font)
    TMS_PANE_PROPERTY(quint8, ProgressBar, InteriorOffset)
    TMS_PANE_PROPERTY(int, ProgressBar, NumSegments)
    TMS_PANE_PROPERTY(Qt::Orientation, ProgressBar, Orientation)
    TMS_PANE_PROPERTY(int, ProgressBar, PartsComplete)
    TMS_PANE_PROPERTY(int, ProgressBar, Percent)
    TMS_PANE_PROPERTY(QMenu*, ProgressBar, PopupMenu)
    TMS_PANE_PROPERTY(bool, ProgressBar, ShowPercent)
    TMS_PANE_PROPERTY(int, ProgressBar, TotalParts)
    TMS_PANE_PROPERTY(bool, ProgressBar, Visible)
    TMS_PANE_PROPERTY(Qt::Alignment, ModePane, Alignment)
    TMS_PANE_PROPERTY(QString, ModePane, Caption)
    TMS_PANE_PROPERTY(int, ModePane, CaptionOffset)
    TMS_PANE_PROPERTY(bool, ModePane, Enabled)
    TMS_PANE_PROPERTY(QFont, ModePane, Font)
    TMS_PANE_PROPERTY(QMenu*, ModePane, PopupMenu)
    TMS_PANE_PROPERTY(bool, ModePane, Visible)
    TMS_PANE_PROPERTY(Qt::Alignment, StatusPanel, Alignment)
    TMS_PANE_PROPERTY(QString, StatusPanel, Caption)
    TMS_PANE_PROPERTY(int, StatusPanel, CaptionOffset)
    TMS_PANE_PROPERTY(bool, StatusPanel, Enabled)
    TMS_PANE_PROPERTY(QFont, StatusPanel, Font)
    TMS_PANE_PROPERTY(QMenu*, StatusPanel, PopupMenu)
    TMS_PANE_PROPERTY(bool, StatusPanel, Visible)

    QSize sizeHint() const override { return {632, 19}; }
    // The bar may shrink to any width but stays 19 pixels high, the height every pane is placed
    // at.
    QSize minimumSizeHint() const override { return {0, 19}; }

  protected:
    // Watches for the first Show event and runs CreateWnd before passing the event on to the base
    // class.
    bool event(QEvent* event) override;
    // The base class resizes first, then the panes are placed for the new width; placing happens
    // only here and on the first show, so a pane's Visible setting changes the layout at the next
    // placing.
    void resizeEvent(QResizeEvent* event) override;

  private:
    // What the bar fixes when its window is made, over the form's settings.
    void CreateWnd();
    // Places the right-aligned panes from the right edge and the status panel in what is left.
    void placePanes();

    // Set on the first show and never cleared, so hiding and showing the bar again does not reset
    // the panes' settings.
    bool windowMade_ = false;
};

#undef TMS_PANE_PROPERTY
