#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A captioned group of radio items, one of them chosen (or none: -1). Choosing another item, by
// the user or through setItemIndex, emits itemChosen.
class TRadioGroup : public QGroupBox {
    Q_OBJECT

  public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* owner = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const;

  signals:
    void itemChosen(int index);

  private:
    QButtonGroup* buttons_;
};
