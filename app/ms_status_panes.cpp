/*
 * Implements the status bar's panes: framed text labels, timed panes that refresh on a QTimer, a
 * clock, lock-key indicators and a hand-painted progress bar. Right-clicks on the text panes and
 * the progress bar go through one helper that pops up their menu. The key panes read lock states
 * from one shared application event filter, which records the native modifiers of each key event;
 * the panes poll it on their timer.
 */
#include "app/ms_status_panes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <algorithm>

#include "platform/core/date_format.h"

namespace {

// Without a menu the event is ignored, so Qt passes it on to the parent widget.
void popup(QMenu* menu, QContextMenuEvent* event) {
    if (menu) {
        menu->popup(event->globalPos());
        event->accept();
    } else {
        event->ignore();
    }
}

// Lock-key states as the X server reports them with every key event (Lock and Mod2 masks).
// Platforms that report no native modifiers leave both keys off.
class LockKeyWatcher : public QObject {
  public:
    static LockKeyWatcher& instance() {
        // Made once on first use and parented to the application so it is deleted with it; it is
        // installed as a filter only when an application object exists.
        static LockKeyWatcher* watcher = [] {
            auto* w = new LockKeyWatcher;
            if (qApp) {
                w->setParent(qApp);
                qApp->installEventFilter(w);
            }
            return w;
        }();
        return *watcher;
    }

    bool on(TmsKeyPane::TKeyType key) const {
        constexpr quint32 kLockMask = 0x02, kMod2Mask = 0x10;
        return (modifiers_ & (key == TmsKeyPane::tkCapsLock ? kLockMask : kMod2Mask)) != 0;
    }

  protected:
    // Sees every key event of the application before its target, records the modifiers and never
    // consumes the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            modifiers_ = static_cast<QKeyEvent*>(event)->nativeModifiers();
        return QObject::eventFilter(watched, event);
    }

  private:
    quint32 modifiers_ = 0;
};

}  // namespace

TmsStatusPane::TmsStatusPane(QWidget* bar) : QLabel(bar) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setBorderWidth(1);
}

// A width of zero or less drops the frame entirely.
void TmsStatusPane::setBorderWidth(int width) {
    setFrameStyle(width > 0 ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    setLineWidth(width);
}

void TmsStatusPane::contextMenuEvent(QContextMenuEvent* event) { popup(popupMenu_, event); }

TmsTimedPane::TmsTimedPane(QWidget* bar) : TmsStatusPane(bar) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TmsTimedPane::refresh);
}

// Refreshes at once so the pane is current without waiting one interval.
void TmsTimedPane::setActive(bool active) {
    if (active) {
        timer_.start();
        refresh();
    } else {
        timer_.stop();
    }
}

TmsClockPane::TmsClockPane(QWidget* bar) : TmsTimedPane(bar) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setActive(true);
}

void TmsClockPane::setFormat(const QString& format) {
    format_ = format;
    refresh();
}

void TmsClockPane::refresh() {
    setCaption(QString::fromStdString(dates::FormatDateTime(format_.toStdString(), dates::Now())));
}

TmsKeyPane::TmsKeyPane(QWidget* bar) : TmsTimedPane(bar) {
    setAlignment(Qt::AlignCenter);
    setKeyType(tkCapsLock);
    setActive(true);
}

void TmsKeyPane::setKeyType(TKeyType key) {
    key_ = key;
    setCaption(key == tkCapsLock ? "CAPS" : "NUM");
    refresh();
}

// The state is that of the last key press or release the application received.
void TmsKeyPane::refresh() {
    on_ = LockKeyWatcher::instance().on(key_);
    // A key that is off shows its name greyed, as a disabled text.
    QPalette p = palette();
    p.setColor(QPalette::WindowText,
               palette().color(on_ ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    setPalette(p);
}

TmsProgressPane::TmsProgressPane(QWidget* bar)
    : QWidget(bar), barColor_(palette().color(QPalette::Highlight)) {}

void TmsProgressPane::setPercent(int percent) {
    // For example, 150 becomes 100 and -5 becomes 0.
    percent_ = std::clamp(percent, 0, 100);
    update();
}

void TmsProgressPane::setPartsComplete(int parts) {
    partsComplete_ = parts;
    // The product is taken in 64 bits because 30,000,000 parts times 100 exceeds int range. With 3
    // of 8 parts the result is 37 percent, truncated; a total of zero or less gives 0.
    setPercent(totalParts_ > 0 ? static_cast<int>(int64_t{parts} * 100 / totalParts_) : 0);
}

void TmsProgressPane::setTotalParts(int total) {
    totalParts_ = total;
    setPartsComplete(partsComplete_);
}

void TmsProgressPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    // The border line is one pixel whatever the width, but the interior is inset by the full
    // border width.
    if (borderWidth_ > 0) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    }
    r.adjust(interiorOffset_, interiorOffset_, -interiorOffset_, -interiorOffset_);
    p.fillRect(r, backColor_);

    QRect filled = r;
    // With an interior 160 pixels wide at 37 percent, the fill is 59 pixels; vertical bars fill
    // upward from the bottom.
    if (orientation_ == Qt::Horizontal)
        filled.setWidth(r.width() * percent_ / 100);
    else
        filled.setTop(r.bottom() + 1 - r.height() * percent_ / 100);

    if (barStyle_ == bsLED) {
        // Whole segments only, with a one-pixel gap between them.
        const int length = orientation_ == Qt::Horizontal ? r.width() : r.height();
        // With 20 segments at 37 percent, 7 are lit. Over 160 pixels each segment has 8 pixels,
        // fills 7 of them and leaves the eighth as the gap.
        const int lit = numSegments_ * percent_ / 100;
        for (int i = 0; i < lit; ++i) {
            const int from = length * i / numSegments_, to = length * (i + 1) / numSegments_ - 1;
            const QRect seg = orientation_ == Qt::Horizontal
                                  ? QRect(r.left() + from, r.top(), to - from, r.height())
                                  : QRect(r.left(), r.bottom() - to, r.width(), to - from);
            p.fillRect(seg, barColor_);
        }
    } else if (barStyle_ == bsGradient) {
        // The gradient runs over the whole interior, so a part-filled bar ends in a colour between
        // the back and bar colours.
        QLinearGradient g(r.topLeft(),
                          orientation_ == Qt::Horizontal ? r.topRight() : r.bottomLeft());
        g.setColorAt(0, backColor_);
        g.setColorAt(1, barColor_);
        p.fillRect(filled, g);
    } else {
        p.fillRect(filled, barColor_);
    }

    if (showPercent_) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, QString::number(percent_) + "%");
    }
}

void TmsProgressPane::contextMenuEvent(QContextMenuEvent* event) { popup(popupMenu_, event); }
