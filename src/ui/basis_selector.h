#pragma once

#include <QComboBox>

namespace emission::ui {

// The concentration-basis selector: a drop-down with an editable field and the items "干基"
// (index 0) and "湿基" (index 1), with the hint "默认为干基", which also describes it to screen
// readers; hidden at first, with item 0 chosen. The window's context menu opens over it.
// Choosing the item from code (setCurrentIndex) gives no notification.
class BasisSelector : public QComboBox {
    Q_OBJECT
public:
    explicit BasisSelector(QWidget* parent);

    // The item the field shows: the one chosen, or after an edit of the field the item whose text
    // it now holds; -1 when it holds none of them.
    int itemIndex() const;

signals:
    // The user chose an item from the list or edited the text in the field.
    void choiceChanged();
};

}  // namespace emission::ui
