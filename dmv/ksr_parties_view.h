#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "dmv/ksr_decoding.h"

class QPlainTextEdit;
class QToolButton;

// The review tab's report area: Memo1 shows the report text of the DMV record (the tab fills
// it), and the button "Check KSR IPs" switches to the decoded view: Memo3 (report lines) over
// Memo2 (parties), each half as high as Memo1. Place Memo1 (memo1()->setGeometry) before the
// first toggle; the decoded view is laid out from it.
class KsrPartiesView : public QWidget {
    Q_OBJECT
  public:
    // The control number shown on the tab and the number of the order on screen.
    using ControlNumber = std::function<std::string()>;
    using OrderNumber = std::function<int()>;

    KsrPartiesView(TMyDataModule& dm, TKsr& currentKsr, ControlNumber controlNumber,
                   OrderNumber orderNumber, QWidget* parent = nullptr);

    QPlainTextEdit* memo1() const { return Memo1; }
    QPlainTextEdit* memo2() const { return Memo2; }
    QPlainTextEdit* memo3() const { return Memo3; }
    QToolButton* checkButton() const { return btnCheckKSRIPs; }
    // The parties and lines of the last decoding, kept until the next.
    const KsrDecoded& lastDecoded() const { return decoded_; }

    // Memo2's top when the decoded view is shown.
    static constexpr int kPartiesTop = 309;

  public slots:
    // Toggles between the report text and the decoded view, then decodes.
    void btnCheckKSRIPsClick();
    // Decodes the row of the tab's control number and order into Memo2 and Memo3; the tab's
    // research calls it while the decoded view is shown.
    void ShowKsrParties();

  private:
    TMyDataModule& dm_;
    TKsr& ksr_;
    ControlNumber controlNumber_;
    OrderNumber orderNumber_;
    KsrDecoded decoded_;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QPlainTextEdit* Memo3;
    QToolButton* btnCheckKSRIPs;
};
