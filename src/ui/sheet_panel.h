#pragma once

#include <QGroupBox>

namespace emission::ui {

// A captioned panel holding one grid that fills its inner area: 2 pixels in from the left,
// right and bottom edges and 15 below the top edge (the caption's 13 pixels plus 2).
class SheetPanel : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kInnerLeft = 2;
    static constexpr int kInnerTop = 15;
    static constexpr int kInnerRight = 2;
    static constexpr int kInnerBottom = 2;

    SheetPanel(const QString& caption, QWidget* parent);

    // The content is named after the panel's caption for screen readers.
    void setContent(QWidget* content);
    QRect innerArea() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_ = nullptr;
};

}  // namespace emission::ui
