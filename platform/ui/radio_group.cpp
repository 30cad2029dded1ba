/*
 * Builds a group box of radio buttons stacked without spacing, one per item, each with its item's
 * index as its button-group id.
 */
#include "platform/ui/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* owner)
    : QGroupBox(caption, owner), buttons_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        // The id is the index, so checkedId gives the chosen item, or -1 when none is chosen.
        buttons_->addButton(item, i);
        layout->addWidget(item);
    }
    // idToggled fires for the button turned off as well; only the one turned on emits.
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) emit itemChosen(id);
    });
}

int TRadioGroup::itemIndex() const { return buttons_->checkedId(); }

int TRadioGroup::count() const { return static_cast<int>(buttons_->buttons().size()); }

void TRadioGroup::setItemIndex(int index) {
    if (QAbstractButton* item = buttons_->button(index)) {
        item->setChecked(true);
        return;
    }
    // No item: none chosen.
    buttons_->setExclusive(false);
    if (QAbstractButton* checked = buttons_->checkedButton()) checked->setChecked(false);
    buttons_->setExclusive(true);
}
