#pragma once

#include <QColor>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>

// Where a pane sits in its status bar.
enum class TmsPaneAlign { Left, Right, Client };

// A text pane of the status bar. Its settings carry the names the program's forms use.
class TmsStatusPane : public QLabel {
    Q_OBJECT

  public:
    explicit TmsStatusPane(QWidget* bar);

    Qt::Alignment Alignment() const { return alignment(); }
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    // Blank pixels between the frame and the text.
    int CaptionOffset() const { return indent(); }
    void setCaptionOffset(int offset) { setIndent(offset); }
    bool Enabled() const { return isEnabled(); }
    QFont Font() const { return font(); }
    QMenu* PopupMenu() const { return popupMenu_; }
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    bool Visible() const { return !isHidden(); }

    int BorderWidth() const { return lineWidth(); }
    void setBorderWidth(int width);
    TmsPaneAlign AlignInBar() const { return alignInBar_; }
    void setAlignInBar(TmsPaneAlign align) { alignInBar_ = align; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QPointer<QMenu> popupMenu_;
    TmsPaneAlign alignInBar_ = TmsPaneAlign::Left;
};

// A pane that reads its text again on its own timer while active.
class TmsTimedPane : public TmsStatusPane {
    Q_OBJECT

  public:
    explicit TmsTimedPane(QWidget* bar);

    bool Active() const { return timer_.isActive(); }
    void setActive(bool active);
    quint16 Interval() const { return static_cast<quint16>(timer_.interval()); }
    void setInterval(quint16 ms) { timer_.setInterval(ms); }

    virtual void refresh() = 0;

  private:
    QTimer timer_;
};

// Date and time.
class TmsClockPane : public TmsTimedPane {
    Q_OBJECT

  public:
    explicit TmsClockPane(QWidget* bar);

    // In the letters of the date service ("mm/dd/yyyy hh:mm:ss").
    QString Format() const { return format_; }
    void setFormat(const QString& format);

    void refresh() override;

  private:
    QString format_ = "mm/dd/yyyy hh:mm:ss";
};

// The state of a lock key.
class TmsKeyPane : public TmsTimedPane {
    Q_OBJECT

  public:
    enum TKeyType { tkCapsLock, tkNumLock };
    Q_ENUM(TKeyType)

    explicit TmsKeyPane(QWidget* bar);

    TKeyType KeyType() const { return key_; }
    void setKeyType(TKeyType key);
    // Whether the pane shows its key as on.
    bool KeyOn() const { return on_; }

    void refresh() override;

  private:
    TKeyType key_ = tkCapsLock;
    bool on_ = false;
};

// Progress of a long job: a count of finished parts out of a total, shown as a bar.
class TmsProgressPane : public QWidget {
    Q_OBJECT

  public:
    enum TBarStyle { bsTraditional, bsLED, bsGradient };
    Q_ENUM(TBarStyle)

    explicit TmsProgressPane(QWidget* bar);

    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& c) {
        backColor_ = c;
        update();
    }
    QColor BarColor() const { return barColor_; }
    void setBarColor(const QColor& c) {
        barColor_ = c;
        update();
    }
    TBarStyle BarStyle() const { return barStyle_; }
    void setBarStyle(TBarStyle style) {
        barStyle_ = style;
        update();
    }
    QFont Font() const { return font(); }
    quint8 InteriorOffset() const { return interiorOffset_; }
    void setInteriorOffset(quint8 offset) {
        interiorOffset_ = offset;
        update();
    }
    int NumSegments() const { return numSegments_; }
    void setNumSegments(int n) {
        numSegments_ = n < 1 ? 1 : n;
        update();
    }
    Qt::Orientation Orientation() const { return orientation_; }
    void setOrientation(Qt::Orientation o) {
        orientation_ = o;
        update();
    }
    // Counts are full integers: a job over more than 65,535 rows must not wrap.
    int PartsComplete() const { return partsComplete_; }
    void setPartsComplete(int parts);
    int TotalParts() const { return totalParts_; }
    void setTotalParts(int total);
    // 0 to 100.
    int Percent() const { return percent_; }
    void setPercent(int percent);
    QMenu* PopupMenu() const { return popupMenu_; }
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    bool ShowPercent() const { return showPercent_; }
    void setShowPercent(bool show) {
        showPercent_ = show;
        update();
    }
    bool Visible() const { return !isHidden(); }

    // One more part finished.
    void IncPartsByOne() { setPartsComplete(partsComplete_ + 1); }

    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int width) {
        borderWidth_ = width;
        update();
    }
    TmsPaneAlign AlignInBar() const { return TmsPaneAlign::Right; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QColor backColor_ = Qt::white;
    QColor barColor_;
    TBarStyle barStyle_ = bsTraditional;
    quint8 interiorOffset_ = 0;
    int numSegments_ = 20;
    Qt::Orientation orientation_ = Qt::Horizontal;
    int partsComplete_ = 0;
    int totalParts_ = 0;
    int percent_ = 0;
    bool showPercent_ = true;
    int borderWidth_ = 0;
    QPointer<QMenu> popupMenu_;
};
