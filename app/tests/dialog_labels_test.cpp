// Every dialog the menus and the tabs' buttons open, as the user sees it: each box it shows has
// a label beside or above it, and a dialog that takes input has a Cancel that rejects it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <map>
#include <set>

#include "app/accounting/frm_rates.h"
#include "app/backup/frm_qor_backup.h"
#include "app/mail_log/frm_mail_log_edit.h"
#include "app/main/frm_login.h"
#include "app/main/menu_tree.h"
#include "app/main/pages.h"
#include "app/master_lists/frm_newspapers.h"
#include "app/ms_page_control.h"
#include "data/data_module.h"
#include "dmv/terminal/frm_setup_modem.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/orders_desk.h"

namespace dialog_labels_test {

namespace {

// The entries that leave the program or wait for a person whatever the dialogs answer.
const std::set<std::string> kNotRun = {"Exit1", "BackupRestore1"};

bool isInputBox(const QWidget* w) {
    // The line edit inside a spin box or a combo box belongs to it.
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
               !qobject_cast<QComboBox*>(w->parentWidget());
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

bool takesTyping(const QWidget* w) {
    if (!w->isEnabled()) return false;
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return !spin->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
    return true;
}

QRect rectIn(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// A label names a box when it is the box's buddy, stands just left of it on its line, or just
// above it; a group box's title names the one box inside it.
bool hasLabel(const QWidget* box, const QDialog& dialog, const QList<QWidget*>& boxes) {
    const QRect b = rectIn(box, &dialog);
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&dialog)) continue;
        if (label->buddy() == box) return true;
        if (label->text().trimmed().isEmpty() || !label->pixmap().isNull()) continue;
        const QRect l = rectIn(label, &dialog);
        const auto onLine = [&](const QRect& r) {
            return l.center().y() >= r.top() && l.center().y() <= r.bottom();
        };
        bool leftOnLine = l.right() <= b.left() + 2 && b.left() - l.right() <= 200 && onLine(b);
        for (const QWidget* other : boxes) {
            const QRect o = rectIn(other, &dialog);
            if (other != box && onLine(o) && o.left() >= l.right() && o.right() <= b.left())
                leftOnLine = false;
        }
        const bool above = l.bottom() <= b.top() + 2 && b.top() - l.bottom() <= 12 &&
                           l.left() < b.right() && l.right() > b.left();
        if (leftOnLine || above) return true;
    }
    for (const QWidget* up = box->parentWidget(); up && up != &dialog; up = up->parentWidget()) {
        auto* group = qobject_cast<const QGroupBox*>(up);
        if (!group || group->title().isEmpty()) continue;
        int inside = 0;
        for (const QWidget* other : boxes) inside += group->isAncestorOf(other) ? 1 : 0;
        return inside == 1;
    }
    return false;
}

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

// A user who looks at every dialog before answering it: shown, laid out, its boxes and buttons
// checked; then it answers as `accepting` says.
class InspectingUser final : public ui::SilentUserDialogs {
  public:
    bool accepting = false;
    std::map<QString, QStringList> faults;  // by dialog title
    std::set<QString> seen;

    int runDialog(QDialog& dialog) override {
        inspect(dialog);
        return accepting ? QDialog::Accepted : QDialog::Rejected;
    }
    bool askYesNo(const QString&, const QString&) override { return accepting; }

    void inspect(QDialog& dialog) {
        const QString title = dialog.windowTitle();
        seen.insert(title);
        dialog.show();
        QApplication::processEvents();
        QList<QWidget*> boxes;
        for (QWidget* w : dialog.findChildren<QWidget*>())
            if (w->isVisibleTo(&dialog) && isInputBox(w)) boxes.append(w);
        QStringList& mine = faults[title];
        bool asks = false;
        for (QWidget* box : boxes) {
            asks = asks || takesTyping(box);
            if (!hasLabel(box, dialog, boxes) && !mine.contains(nameOf(box)))
                mine.append(nameOf(box) + " has no label");
        }
        // A dialog that takes input closes unanswered with its Cancel (or, where the dialog does
        // its work through buttons of its own, with Close); an editor's Cancel drops the edit.
        std::map<QString, QAbstractButton*> buttons;
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->isVisibleTo(&dialog)) buttons[button->text().remove('&')] = button;
        const bool answersOk = buttons.count("OK") || buttons.count("Ok");
        QAbstractButton* way = buttons.count("Cancel")  ? buttons["Cancel"]
                               : buttons.count("Close") ? buttons["Close"]
                                                        : nullptr;
        if (asks && !way) {
            mine.append("no Cancel");
        } else if (asks && answersOk) {
            way->click();
            QApplication::processEvents();
            if (dialog.isVisible() || dialog.result() != QDialog::Rejected)
                mine.append("Cancel does not close it unanswered");
        }
        mine.removeDuplicates();
        if (mine.isEmpty()) faults.erase(title);
        dialog.hide();
    }
};

// Every button of every tab clicked once, the dialogs it opens inspected and cancelled.
void clickEveryTabButton(TfrmMain& w) {
    for (int page = 0; page < kPageCount; ++page) {
        if (!w.showPage(page)) continue;
        QWidget* sheet = w.PageControl->widget(page);
        for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(sheet) || !button->isEnabled()) continue;
            if (qobject_cast<QTabWidget*>(button->parentWidget())) continue;
            SCOPED_TRACE(nameOf(button).toStdString());
            button->click();
            QApplication::processEvents();
            w.showPage(page);
        }
    }
}

TEST(DialogLabels, EveryDialogNamesEachBoxAndHasACancelWhereItAsksForInput) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    InspectingUser user;
    // Cancelled, each entry opens its first dialog; accepted, the ones that follow it.
    for (bool accepting : {false, true}) {
        user.accepting = accepting;
        for (const MenuEntry& entry : menuTree()) {
            if (entry.handler.empty() || kNotRun.count(entry.objectName)) continue;
            SCOPED_TRACE(entry.objectName);
            w.menuItem(entry.objectName)->trigger();
            QApplication::processEvents();
        }
    }
    user.accepting = false;
    clickEveryTabButton(w);
    // The police agency is picked for a long lien only.
    w.showPage(pgOrders);
    ASSERT_TRUE(w.dm().tbOrders.Locate("ORDER", Variant(1002), 0));
    w.showOrderUnderCursor();
    d.click("btnPickPD");
    // Dialogs that open from other dialogs and the login.
    TfrmFindNewspaper findNewspaper;
    user.inspect(findNewspaper);
    TfrmSetupModem setupModem(nullptr);
    user.inspect(setupModem);
    TfrmModemConfig modemConfig(nullptr);
    user.inspect(modemConfig);
    TfrmLogin login;
    user.inspect(login);
    TfrmRates rates;
    user.inspect(rates);
    TfrmMailLogEdit mailLogPage;
    user.inspect(mailLogPage);
    TfrmQorBackup backup(w.dm(), [] { return QDate(2026, 12, 14); });
    user.inspect(backup);

    for (const auto& [title, faults] : user.faults)
        ADD_FAILURE() << "\"" << title.toStdString() << "\": " << faults.join("; ").toStdString();
    // The routes reach the dialogs a user opens most.
    for (const char* title : {"Select Liens", "Find Order", "RLI Records", "Report Selector",
                              "Lien Sale Print Job Setup", "Find Invoice", "Find Customers",
                              "Pick Law Enforment Agency"})
        EXPECT_TRUE(user.seen.count(title)) << title << " was never opened";
    QStringList seen;
    for (const QString& title : user.seen) seen.append(title);
    std::cout << "dialogs seen: " << seen.join(" | ").toStdString() << "\n";
}

}  // namespace

}  // namespace dialog_labels_test
