/*
 * Builds the report area's three read-only memos and the toggle button. Memo1 holds the report
 * text, and Memo2 and Memo3 hold the decoded view, hidden at first. A click swaps which memos are
 * visible, places Memo3 and Memo2 inside Memo1's rectangle and decodes through the free
 * ShowKsrParties, which also refills decoded_. The control and order numbers are read through the
 * callbacks at each decode, so they follow whatever the tab shows then.
 */
#include "dmv/ksr_parties_view.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <cmath>

#include "platform/ui/ansi_text.h"

namespace {

QPlainTextEdit* makeMemo(QWidget* parent, const char* name, bool fixedFont) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The TypeWriter hint makes Qt fall back to a monospace font when Courier is missing, so
    // report columns stay aligned.
    if (fixedFont) {
        QFont courier("Courier");
        courier.setStyleHint(QFont::TypeWriter);
        memo->setFont(courier);
    }
    return memo;
}

QString joined(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << ui::fromAnsi(line);
    return list.join('\n');
}

}  // namespace

KsrPartiesView::KsrPartiesView(TMyDataModule& dm, TKsr& currentKsr, ControlNumber controlNumber,
                               OrderNumber orderNumber, QWidget* parent)
    : QWidget(parent),
      dm_(dm),
      ksr_(currentKsr),
      controlNumber_(std::move(controlNumber)),
      orderNumber_(std::move(orderNumber)),
      Memo1(makeMemo(this, "Memo1", false)),
      Memo2(makeMemo(this, "Memo2", true)),
      Memo3(makeMemo(this, "Memo3", true)),
      btnCheckKSRIPs(new QToolButton(this)) {
    Memo2->hide();
    Memo3->hide();
    btnCheckKSRIPs->setObjectName("btnCheckKSRIPs");
    btnCheckKSRIPs->setToolTip("Check KSR IPs");
    btnCheckKSRIPs->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(btnCheckKSRIPs, &QToolButton::clicked, this, &KsrPartiesView::btnCheckKSRIPsClick);
}

void KsrPartiesView::btnCheckKSRIPsClick() {
    // Half the height, a half rounded to the even number.
    const int half = static_cast<int>(std::nearbyint(Memo1->height() / 2.0));
    // True when Memo1 is showing, i.e. when this click switches to the decoded view.
    const bool decoded = !Memo1->isHidden();
    Memo1->setVisible(!decoded);
    Memo2->setVisible(decoded);
    Memo3->setVisible(decoded);
    const QRect r = Memo1->geometry();
    Memo3->setGeometry(r.left(), r.top(), r.width(), half);
    // Memo2's top is the fixed kPartiesTop, not computed from Memo1's top plus half.
    Memo2->setGeometry(r.left(), kPartiesTop, r.width(), half);
    // The decoding runs on both toggles, including the one back to the report text.
    ShowKsrParties();
}

void KsrPartiesView::ShowKsrParties() {
    Memo2->clear();
    Memo3->clear();
    const KsrPartiesText text =
        ::ShowKsrParties(dm_, ksr_, controlNumber_(), orderNumber_(), decoded_);
    Memo2->setPlainText(joined(text.parties));
    Memo3->setPlainText(joined(text.lines));
}
