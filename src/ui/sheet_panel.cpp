/*
 * Keeps one child widget fitted inside the group box without a layout, setting its geometry when
 * it is handed over and again at each resize.
 */
#include "ui/sheet_panel.h"

namespace emission::ui {

SheetPanel::SheetPanel(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void SheetPanel::setContent(QWidget* content) {
    content_ = content;
    content_->setAccessibleName(title());
    content_->setGeometry(innerArea());
}

QRect SheetPanel::innerArea() const {
    return QRect(kInnerLeft, kInnerTop, width() - kInnerLeft - kInnerRight,
                 height() - kInnerTop - kInnerBottom);
}

void SheetPanel::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    // A resize may arrive before setContent, while content_ is still null.
    if (content_)
        content_->setGeometry(innerArea());
}

}  // namespace emission::ui
