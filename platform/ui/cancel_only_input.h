#pragma once

#include <QObject>

// While a long run goes on the window is painted but takes no click or key, except on the
// one control that stops the run.
class CancelOnlyInput : public QObject {
  public:
    explicit CancelOnlyInput(QObject* cancel);
    ~CancelOnlyInput() override;
    CancelOnlyInput(const CancelOnlyInput&) = delete;
    CancelOnlyInput& operator=(const CancelOnlyInput&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QObject* cancel_;
};
