#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QAbstractButton;
class QShortcut;
class QWidget;

namespace ui {

// For the life of the object a long run goes on. The windows stay painted and the controls
// beside the run's Cancel take no input (they are disabled, so nothing else can start or change
// meanwhile); Cancel takes a click, Space or Esc. The boxes the run opens are windows of their
// own and answer clicks and keys as always. Warnings that need no answer (warnAtEnd) wait for
// the run's end and are shown together, once, when the object goes.
class LongRun {
  public:
    // `cancel` may be null: a run that cannot be stopped.
    explicit LongRun(QAbstractButton* cancel = nullptr);
    ~LongRun();
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;

    // Paints the windows and hands the input that came to whom it is for: to Cancel and the
    // run's boxes while a run goes on. Outside a run input waits, so that nothing starts
    // in the middle of the caller's work.
    static void keepResponsive();

  private:
    void disableAround(QWidget* parent, QWidget* keep);

    std::vector<QPointer<QWidget>> disabled_;
    QPointer<QWidget> focus_;
    std::unique_ptr<QShortcut> escape_;
    std::vector<QString> warnings_;
    LongRun* outer_;

    friend void warnAtEnd(const QString& text);
};

// A warning that needs no answer: shown now, or, while a run goes on, once at its end together
// with the run's other such warnings.
void warnAtEnd(const QString& text);

}  // namespace ui
