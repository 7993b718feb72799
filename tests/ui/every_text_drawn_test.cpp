// Every character of every text the window can show is drawn with ink in the window's typeface: a
// face that claims a character but holds an empty glyph for it leaves a gap that Qt does not fill
// from another face.
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include "grid_mouse.h"
#include "ui/application_setup.h"
#include "window_fixture.h"

namespace emission::ui {
namespace {

// Whether the character, drawn alone in the font, leaves any ink.
bool LeavesInk(const QFont& font, const QString& character) {
    const int size = 4 * QFontMetrics(font).height();
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, character);
    painter.end();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

class EveryTextDrawn : public WindowFixture {
protected:
    void AddGridTexts(const char* grid) {
        const QAbstractItemModel* model = Grid(grid)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int col = 0; col < model->columnCount(); ++col)
                texts << model->index(row, col).data().toString();
    }

    void ShowComparisonOf(const char* co, const char* hc, const char* nox, const char* pm) {
        form.book().results.setText(1, 23, co);
        form.book().results.setText(2, 23, hc);
        form.book().results.setText(3, 23, nox);
        form.book().state.PmText = pm;
        GridMouse(Grid("StringGrid2")).DoubleClick(1, 23);
    }

    // Runs every command that shows a text of its own and gathers every text the window, its menu,
    // its grids in every cycle, the basis selector and the dialogs show.
    void GatherTexts() {
        texts << ApplicationTitle() << form.windowTitle() << Panel("GroupBox1")->title()
              << Panel("GroupBox2")->title();
        for (const QAction* item : form.findChildren<QAction*>())
            texts << item->text();
        AddGridTexts("StringGrid1");

        Item("N2")->trigger();  // the empty sheet fails to compute: the error message
        QTemporaryDir folder;
        dialogs.openAnswers.push_back(folder.filePath("missing.txt"));
        Item("N6")->trigger();  // the import's file filters and its notice
        texts << dialogs.openFilters;

        GridMouse data(Grid("StringGrid1"));
        data.Click(0, 6);  // the basis selector over the CO heading
        const auto* selector = form.findChild<QComboBox*>("ComboBox1");
        EXPECT_TRUE(selector && selector->isVisible());
        if (selector) {
            for (int item = 0; item < selector->count(); ++item)
                texts << selector->itemText(item);
            texts << selector->toolTip();
        }

        FillComputableData();
        dialogs.inputAnswers.push_back(QStringLiteral("0.1"));
        Item("kl")->trigger();  // the PM entry, then the result view
        EXPECT_TRUE(InResultView());
        AddGridTexts("StringGrid2");
        Item("N7")->trigger();  // the export's name dialog, cancelled
        ShowComparisonOf("CO:1.0000", "HC:0.1000", "NOx:1.0000", "0.1");
        ShowComparisonOf("CO:9.0000", "HC:9.0000", "NOx:9.0000", "9");
        ShowComparisonOf("CO:9.0000", "HC:9.0000", "NOx:9.0000", "x");  // the default error box
        Item("N3")->trigger();

        for (int cycle = 0; cycle < 3; ++cycle) {
            data.Click(0, 10);  // the next cycle: its caption and the heading of row 10
            texts << form.windowTitle();
            AddGridTexts("StringGrid1");
        }
        for (const auto& message : dialogs.messages)
            texts << message.title << message.text;
        for (const auto& input : dialogs.inputs)
            texts << input.caption << input.prompt;
    }

    QStringList texts;
};

TEST_F(EveryTextDrawn, EveryCharacterOfEveryTextLeavesInk) {
    GatherTexts();
    EXPECT_EQ(dialogs.messages.size(), 5u) << "failed compute, import notice, two comparisons, error box";
    EXPECT_EQ(dialogs.inputs.size(), 2u) << "PM entry, export name";

    const QFont font = InterfaceFont();
    ASSERT_FALSE(LeavesInk(font, QStringLiteral(" "))) << "the check must tell a blank from a glyph";
    QSet<char32_t> checked;
    for (const QString& text : texts) {
        for (const char32_t code : text.toUcs4()) {
            const QString character = QString::fromUcs4(&code, 1);
            if (character.trimmed().isEmpty() || checked.contains(code))
                continue;
            checked.insert(code);
            EXPECT_TRUE(LeavesInk(font, character))
                << "'" << character.toStdString() << "' (U+" << QString::number(code, 16).toUpper().toStdString()
                << ") of \"" << text.toStdString() << "\" draws nothing in " << font.families().join(", ").toStdString();
        }
    }
    for (const char* needed : {"℃", "≤", "－", "ｇ", "：", "！"})
        EXPECT_TRUE(checked.contains(QString::fromUtf8(needed).toUcs4().constFirst())) << needed << " was not gathered";
}

}  // namespace
}  // namespace emission::ui
