#include "ui/basis_selector.h"

#include <QLineEdit>

namespace emission::ui {

BasisSelector::BasisSelector(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    addItems({QStringLiteral("干基"), QStringLiteral("湿基")});
    setCurrentIndex(0);
    setToolTip(QStringLiteral("默认为干基"));
    setAccessibleDescription(toolTip());
    // The window's menu opens over the selector too, from the mouse and from the keyboard, instead
    // of the field's own menu.
    setContextMenuPolicy(Qt::NoContextMenu);
    hide();
    // Only the user's actions: setting the item or the text from code emits neither.
    connect(this, &QComboBox::activated, this, &BasisSelector::choiceChanged);
    connect(lineEdit(), &QLineEdit::textEdited, this, &BasisSelector::choiceChanged);
}

int BasisSelector::itemIndex() const {
    return findText(currentText());
}

}  // namespace emission::ui
