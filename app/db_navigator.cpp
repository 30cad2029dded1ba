/*
 * Builds a row of ten buttons over a data source, each running one dataset action. The dataset is
 * looked up on every click and the action runs inside reported().
 */
#include "app/db_navigator.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/reported.h"
#include "platform/dataset/data_source.h"
#include "platform/dataset/dataset.h"
#include "platform/ui/named.h"
#include "platform/ui/user_dialogs.h"

TDBNavigator::TDBNavigator(TDataSource& source, QWidget* owner) : QWidget(owner), source_(source) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto button = [&](QPushButton*& b, const char* name, const char* face, const char* hint,
                      std::function<void(TDataSet&)> work) {
        b = ui::named(new QPushButton(face, this), name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, work = std::move(work)] {
            // The source's dataset is fetched at click time; with no dataset the click does
            // nothing.
            if (TDataSet* ds = source_.DataSet()) reported([&] { work(*ds); });
        });
    };
    button(nbFirst, "nbFirst", "|<", "First record", [](TDataSet& ds) { ds.First(); });
    button(nbPrior, "nbPrior", "<", "Prior record", [](TDataSet& ds) { ds.Prior(); });
    button(nbNext, "nbNext", ">", "Next record", [](TDataSet& ds) { ds.Next(); });
    button(nbLast, "nbLast", ">|", "Last record", [](TDataSet& ds) { ds.Last(); });
    button(nbInsert, "nbInsert", "+", "Insert record", [](TDataSet& ds) { ds.Append(); });
    button(nbDelete, "nbDelete", "-", "Delete record", [](TDataSet& ds) {
        if (ui::askYesNo("Delete record?")) ds.Delete();
    });
    button(nbEdit, "nbEdit", "Edit", "Edit record", [](TDataSet& ds) { ds.Edit(); });
    button(nbPost, "nbPost", "Post", "Post edit", [](TDataSet& ds) {
        // Post and Cancel act only in edit or insert state, so a click while browsing makes no
        // dataset call.
        if (ds.State() == dsEdit || ds.State() == dsInsert) ds.Post();
    });
    button(nbCancel, "nbCancel", "Cancel", "Cancel edit", [](TDataSet& ds) {
        if (ds.State() == dsEdit || ds.State() == dsInsert) ds.Cancel();
    });
    button(nbRefresh, "nbRefresh", "Refresh", "Refresh data", [](TDataSet& ds) { ds.Refresh(); });
    // The stretch keeps the buttons packed at the left.
    row->addStretch();
}
