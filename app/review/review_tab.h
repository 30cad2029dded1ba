#pragma once

#include <QPixmap>
#include <QWidget>

#include <vector>

class QLabel;

// The Review tab: the lamps that compare an order with its DMV record.
class TReviewTab : public QWidget {
    Q_OBJECT

  public:
    explicit TReviewTab(QWidget* owner = nullptr);

    // Every lamp shows the green picture.
    void setLampsGreen();
    // The lamps in their fixed order (iVIN ... iMilAdd).
    const std::vector<QLabel*>& lamps() const { return lamps_; }

    // The lamp pictures.
    QPixmap iGreen, iRed, iYellow;

  private:
    std::vector<QLabel*> lamps_;
};
