#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QWidget>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace comm {

// A VT100 terminal area: 24 rows of 80 columns over libvterm, no scroll-back, silver on black
// by default. Bytes written to it are shown; keys typed into it while it is active come out as
// keyBytes, for the line.
class TerminalView : public QWidget {
    Q_OBJECT
  public:
    explicit TerminalView(QWidget* parent = nullptr);
    ~TerminalView() override;

    static constexpr int kRows = 24, kColumns = 80;

    // Shows bytes as the terminal receives them (nothing is sent).
    void write(std::string_view bytes);
    // Off: typed keys are dropped.
    void setActive(bool active);
    bool active() const { return active_; }
    // The text of a row, trailing blanks removed.
    QString rowText(int row) const;
    // Every row, joined by "\n".
    QString screenText() const;

    QSize sizeHint() const override;

  signals:
    void keyBytes(const QByteArray& bytes);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    static void output(const char* bytes, size_t length, void* user);

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    QFont font_;
    bool active_ = false;
};

}  // namespace comm
