#include "app/review/review_tab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QPixmap lampPicture(const QColor& colour) {
    QPixmap picture(18, 18);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    p.drawEllipse(1, 1, 16, 16);
    return picture;
}

struct Lamp {
    const char* name;
    const char* caption;
};

constexpr Lamp kLamps[] = {
    {"iVIN", "VIN"},        {"iVLT", "VLT"},       {"IDOJ", "DOJ"},
    {"iConfAdd", "Conf. Address"}, {"iYear", "Year"}, {"iMake", "Make"},
    {"iBody", "Body"},      {"iExpDate", "Expires"}, {"iLic", "License"},
    {"iEng", "Engine"},     {"iOther", "Other"},   {"iTIP", "TIP"},
    {"iMilAdd", "Mil. Address"},
};

}  // namespace

TReviewTab::TReviewTab(QWidget* owner)
    : QWidget(owner),
      iGreen(lampPicture(QColor(0, 170, 0))),
      iRed(lampPicture(QColor(210, 0, 0))),
      iYellow(lampPicture(QColor(230, 200, 0))) {
    setObjectName("tsReview");
    auto* group = new QGroupBox("DMV Record Check", this);
    auto* grid = new QGridLayout(group);
    int i = 0;
    for (const Lamp& l : kLamps) {
        auto* lamp = new QLabel(group);
        lamp->setObjectName(l.name);
        lamp->setPixmap(iGreen);
        lamps_.push_back(lamp);
        grid->addWidget(lamp, i / 4, (i % 4) * 2);
        grid->addWidget(new QLabel(l.caption, group), i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
}

void TReviewTab::setLampsGreen() {
    for (QLabel* lamp : lamps_) lamp->setPixmap(iGreen);
}
