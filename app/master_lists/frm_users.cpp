/*
 * Edits user rows through data-aware boxes bound to the table by dsUsers, with a navigator bar for
 * moves, inserts and posts. The password box stands outside that binding. While the dialog lives,
 * it replaces four of the table's event handlers: BeforePost checks ACCESS and writes a typed
 * password, and scroll, post and cancel each empty the password box. The destructor cancels any
 * pending edit and then restores the earlier handlers, so the dialog must not outlive its claim on
 * the table.
 */
#include "app/master_lists/frm_users.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/db_navigator.h"
#include "app/ms_db_edit.h"
#include "app/reported.h"
#include "app/whole_number.h"
#include "platform/core/exception.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "platform/ui/upper_case.h"
#include "xb_dataset.h"

namespace {

// The highest access level beforePost accepts. kAccessRange states the same bound and must change
// with it.
constexpr int kMaxAccess = 10;

// Builds a box bound to one field of the source, with typing capped at maxLength.
TmsDBEdit* dbEdit(QWidget* owner, const char* name, TDataSource& source, const char* field,
                  int maxLength) {
    auto* edit = ui::named(new TmsDBEdit(owner), name);
    edit->setMaxLength(maxLength);
    edit->setDataSource(&source);
    edit->setDataField(field);
    return edit;
}

}  // namespace

TfrmUsers::TfrmUsers(QWidget* owner, TXbDataSet& users) : QDialog(owner), users_(users) {
    setObjectName("frmUsers");
    setWindowTitle("User Maintance");
    dsUsers.SetDataSet(&users_);
    DBNavigator1 = ui::named(new TDBNavigator(dsUsers, this), "DBNavigator1");
    edName = dbEdit(this, "edName", dsUsers, "NAME", 10);
    ui::makeUpperCase(edName);
    // Masked and never filled; what is typed is written by beforePost.
    edPassword = ui::upperCaseEdit(this, "edPassword", 10);
    edPassword->setEchoMode(QLineEdit::Password);
    edNumber = dbEdit(this, "edNumber", dsUsers, "NUMBER", 2);
    edLogin = dbEdit(this, "edLogin", dsUsers, "LOGIN", 1);
    edAccess = dbEdit(this, "edAccess", dsUsers, "ACCESS", 2);
    RzBitBtn1 = ui::named(new QPushButton("&Close", this), "RzBitBtn1");
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // Typing a password starts an edit of the row, as typing in the other boxes does; a row that
    // another workstation holds says so and leaves the box empty.
    connect(edPassword, &QLineEdit::textEdited, this, [this] {
        if (users_.State() == dsBrowse && !reported([this] { dsUsers.Edit(); }))
            edPassword->clear();
    });

    auto* form = new QFormLayout;
    form->addRow("Name:", edName);
    form->addRow("Password:", edPassword);
    form->addRow("Number:", edNumber);
    form->addRow("Login:", edLogin);
    form->addRow("Access:", edAccess);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBNavigator1);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The handlers already set are saved only to be restored by the destructor. They are not
    // chained: while the dialog is open, only its own handlers run.
    previousBeforePost_ = users_.BeforePost;
    previousAfterScroll_ = users_.AfterScroll;
    previousAfterPost_ = users_.AfterPost;
    previousAfterCancel_ = users_.AfterCancel;
    users_.BeforePost = [this](TDataSet& ds) { beforePost(ds); };
    // Emptying the box after a move, a post or a cancel means a password typed for one row is
    // never posted onto another.
    const auto clearPassword = [this](TDataSet&) { edPassword->clear(); };
    users_.AfterScroll = clearPassword;
    users_.AfterPost = clearPassword;
    users_.AfterCancel = clearPassword;
}

TfrmUsers::~TfrmUsers() {
    // The cancel comes before the handlers are restored, so it still runs this dialog's
    // AfterCancel on a live box, not the earlier handler.
    if (users_.State() == dsEdit || users_.State() == dsInsert) users_.Cancel();
    users_.BeforePost = previousBeforePost_;
    users_.AfterScroll = previousAfterScroll_;
    users_.AfterPost = previousAfterPost_;
    users_.AfterCancel = previousAfterCancel_;
    // Detaches the source from the table before the dialog's members are destroyed.
    dsUsers.SetDataSet(nullptr);
}

void TfrmUsers::beforePost(TDataSet& ds) {
    // ACCESS is read as text from the row being posted. "7" passes; "11" or "-1" fails the range
    // check, as does any text parseWholeNumber gives no value for. The throw leaves the handler
    // before the password is written.
    const std::optional<int> access = parseWholeNumber(ds.FieldByName("ACCESS").AsString());
    if (!access || *access < 0 || *access > kMaxAccess) throw Exception(kAccessRange);
    // An empty box leaves PASSWORD as stored, so posting other changes never blanks a password.
    if (!edPassword->text().isEmpty())
        ds.FieldByName("PASSWORD").SetAsString(ui::toAnsi(edPassword->text()));
}
