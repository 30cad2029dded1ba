#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string_view>

class QScrollBar;

struct VTerm;
struct VTermScreen;

namespace comm {

// A VT100 terminal area: 24 rows of 80 columns over libvterm, silver on black by default, with
// the lines that scroll off its top kept (their text) and reached with its scroll bar, so the
// host's first lines can be read however much follows. Bytes written to it are shown; keys
// typed into it while it is active come out as keyBytes, for the line.
class TerminalView : public QWidget {
    Q_OBJECT
  public:
    explicit TerminalView(QWidget* parent = nullptr);
    ~TerminalView() override;

    static constexpr int kRows = 24, kColumns = 80;
    // The most lines kept above the screen.
    static constexpr int kKeptLines = 2000;

    // Shows bytes as the terminal receives them (nothing is sent).
    void write(std::string_view bytes);
    // Off: typed keys are dropped.
    void setActive(bool active);
    bool active() const { return active_; }
    // The text of a row, trailing blanks removed.
    QString rowText(int row) const;
    // Every row, joined by "\n".
    QString screenText() const;
    // The rows the area shows now (scrolled back or not), joined by "\n".
    QString shownText() const;
    // The lines scrolled off the top, oldest first.
    const QStringList& keptLines() const { return kept_; }
    QScrollBar* scrollBar() const { return bar_; }

    QSize sizeHint() const override;

  signals:
    void keyBytes(const QByteArray& bytes);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    static void output(const char* bytes, size_t length, void* user);
    // A line scrolled off the top: kept.
    void keepLine(const QString& text);
    // The text of row `row` of the area as shown: a kept line or a screen row.
    QString shownRow(int row) const;

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    QFont font_;
    bool active_ = false;
    QStringList kept_;
    QScrollBar* bar_ = nullptr;
};

}  // namespace comm
