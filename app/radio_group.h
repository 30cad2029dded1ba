#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A captioned group of radio buttons, one chosen at a time, read and set by the index of the
// chosen item (-1: none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* owner = nullptr);

    int ItemIndex() const;
    void setItemIndex(int index);

  private:
    QButtonGroup* buttons_;
};
