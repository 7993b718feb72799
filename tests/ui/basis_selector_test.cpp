/*
 * Drives the drop-down that sets each gas's basis with simulated mouse and key events, and checks
 * where it shows, what it stores in the book's state and when it closes. A left click on a gas
 * heading, rows 6 to 8 of column 0, opens it for that gas, and BasisTarget remembers which one. A
 * user's choice or edit writes that gas's flag; opening, moving and closing leave the flags as
 * they were. N2 computes and shows the results, N3 goes back to the data.
 */
#include <QComboBox>
#include <QLineEdit>

#include "grid_mouse.h"
#include "window_fixture.h"

namespace emission::ui {
namespace {

class BasisSelectorTest : public WindowFixture {
protected:
    QComboBox* Selector() { return form.findChild<QComboBox*>("ComboBox1"); }
    const WorkbookState& State() { return form.book().state; }
    const MainWindow::WindowState& Trackers() { return form.windowState(); }
    void ExpectFlags(int co, int hc, int nox) {
        EXPECT_EQ(State().CoBasis, co);
        EXPECT_EQ(State().HcBasis, hc);
        EXPECT_EQ(State().NoxBasis, nox);
    }

    GridMouse data{Grid("StringGrid1")};
};

// Over the heading cell, one pixel left of and above it: the sheet's cells begin at (4, 17) in
// the panel and every row takes 18 pixels and a grid line.
TEST_F(BasisSelectorTest, OpensOverTheGasHeadingShowingItsFlag) {
    struct Gas {
        int row;
        int target;
        QString shown;
        QRect place;
    };
    // Row 6 begins at 17 + 6 * 19 = 131, so the selector's top is 130; each further row adds 19.
    // The last entry returns to CO, to show that the selector moves back up and shows that gas's
    // flag again.
    const Gas gases[] = {{6, 1, QStringLiteral("湿基"), QRect(3, 130, 53, 18)},
                         {7, 2, QStringLiteral("干基"), QRect(3, 149, 53, 18)},
                         {8, 3, QStringLiteral("干基"), QRect(3, 168, 53, 18)},
                         {6, 1, QStringLiteral("湿基"), QRect(3, 130, 53, 18)}};
    for (const Gas& gas : gases) {
        data.Click(0, gas.row);
        QComboBox* selector = Selector();
        ASSERT_NE(selector, nullptr);
        EXPECT_TRUE(selector->isVisible()) << gas.row;
        EXPECT_EQ(selector->parentWidget(), Panel("GroupBox1"));
        EXPECT_EQ(selector->geometry(), gas.place) << gas.row;
        EXPECT_EQ(selector->currentText(), gas.shown) << gas.row;
        EXPECT_EQ(Trackers().BasisTarget, gas.target);
    }
    ExpectFlags(1, 0, 0);  // moving the selector stores nothing
    QComboBox* selector = Selector();
    EXPECT_EQ(selector->toolTip(), QStringLiteral("默认为干基"));
    EXPECT_TRUE(selector->isEditable());
    // An item's index is the value stored as the flag, 0 for dry and 1 for wet, so the order of
    // the items matters.
    ASSERT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->itemText(0), QStringLiteral("干基"));
    EXPECT_EQ(selector->itemText(1), QStringLiteral("湿基"));
}

TEST_F(BasisSelectorTest, AChoiceStoresTheFlagAndTheNextComputeUsesIt) {
    FillComputableData();
    Item("N2")->trigger();
    const std::string wetCo = form.book().results.text(1, 6);  // CO_WET of mode 1
    Item("N3")->trigger();

    data.Click(0, 6);
    QComboBox* selector = Selector();
    selector->showPopup();
    QAbstractItemView* list = selector->view();
    const QPoint dry = list->visualRect(list->model()->index(0, 0)).center();
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a release just after opening
    QTest::mouseMove(list->viewport(), dry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, dry);
    // Only the CO flag goes from 1 to 0, and the choice closes the selector.
    ExpectFlags(0, 0, 0);
    EXPECT_FALSE(selector->isVisible());

    Item("N2")->trigger();
    // A computation that ignored the new flag would give the first value again.
    EXPECT_NE(form.book().results.text(1, 6), wetCo);
    EXPECT_EQ(form.book().results.text(1, 6), "300") << "the CO concentration as it stands";
    Item("N3")->trigger();
    data.Click(0, 6);
    EXPECT_EQ(selector->currentText(), QStringLiteral("干基"));
}

TEST_F(BasisSelectorTest, AnEditOfTheFieldStoresNoItem) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    data.Click(0, 8);
    QComboBox* selector = Selector();
    // The field's geometry is relative to the selector, so its centre is mapped into the form,
    // whose window receives the click.
    const QPoint field = selector->mapTo(&form, selector->lineEdit()->geometry().center());
    QTest::mouseClick(data.Window(), Qt::LeftButton, {}, field);
    ASSERT_EQ(QApplication::focusWidget(), selector);  // which hands the keys to its field
    QTest::keyClick(data.Window(), Qt::Key_X);
    // The edited text matches no item, so the index -1 is stored for NOx as soon as the key is
    // typed, and the selector closes.
    ExpectFlags(1, 0, -1);
    EXPECT_FALSE(selector->isVisible());

    data.Click(0, 8);
    EXPECT_EQ(selector->currentIndex(), -1);
    EXPECT_TRUE(selector->currentText().isEmpty());
    ExpectFlags(1, 0, -1);  // choosing the item from code stores nothing
}

// The menu opens on the press and takes the release; the selector opens once the menu has closed,
// also when the button is held until after that.
TEST_F(BasisSelectorTest, RightClickOnAGasHeadingOpensTheMenuFirstThenTheSelector) {
    for (const bool releasedInTheMenu : {true, false}) {
        // The selector stands on HC before the right click on CO, so its target, place and text
        // must all change.
        data.Click(0, 7);
        ASSERT_TRUE(Selector()->isVisible());
        bool hiddenWhileMenuOpen = false;
        EXPECT_TRUE(WhileMenuOpen([&] { data.Press(0, 6, Qt::RightButton); },
                                  [&](QMenu*) {
                                      // Noted here and checked afterwards, because after a release
                                      // in the menu the selector is visible again by then.
                                      hiddenWhileMenuOpen = !Selector()->isVisible();
                                      if (releasedInTheMenu)
                                          data.Release(0, 6, Qt::RightButton);
                                  }));
        EXPECT_TRUE(hiddenWhileMenuOpen);
        // With the button still down, the closing of the menu alone does not bring the selector
        // back; the release does.
        if (!releasedInTheMenu) {
            EXPECT_FALSE(Selector()->isVisible());
            data.Release(0, 6, Qt::RightButton);
        }
        EXPECT_TRUE(Selector()->isVisible()) << releasedInTheMenu;
        EXPECT_EQ(Selector()->geometry(), QRect(3, 130, 53, 18));
        EXPECT_EQ(Selector()->currentText(), QStringLiteral("湿基"));
        EXPECT_EQ(Trackers().BasisTarget, 1);
    }
}

TEST_F(BasisSelectorTest, ReleasesElsewhereCloseItWithoutStoring) {
    // The heading of row 10 is left out: a click there switches the cycle and keeps the selector
    // open, as the last test shows.
    const std::vector<std::pair<const char*, std::function<void()>>> releases{
        {"mode number", [&] { data.Click(3, 0); }},
        {"MODE", [&] { data.Click(0, 0); }},
        {"Bh_kg/h", [&] { data.Click(0, 1); }},
        {"P_kW", [&] { data.Click(0, 9); }},
        {"data cell", [&] { data.Click(2, 4); }},
        {"middle button", [&] { data.Click(5, 5, Qt::MiddleButton); }},
        {"right button",
         [&] {
             WhileMenuOpen([&] { data.Press(5, 5, Qt::RightButton); }, [](QMenu*) {});
             data.Release(5, 5, Qt::RightButton);
         }},
        {"outside the cells",
         [&] {
             data.Press(0, 2);
             EXPECT_TRUE(Selector()->isVisible()) << "a press on a heading leaves it open";
             QTest::mouseRelease(data.Window(), Qt::LeftButton, {}, QPoint(300, 5));  // the panel caption
         }},
        {"keyboard move",
         [&] {
             Grid("StringGrid1")->setFocus();
             QTest::keyClick(Grid("StringGrid1"), Qt::Key_Down);
         }},
    };
    for (const auto& [where, release] : releases) {
        data.Click(0, 6);
        ASSERT_TRUE(Selector()->isVisible()) << where;
        release();
        EXPECT_FALSE(Selector()->isVisible()) << where;
        ExpectFlags(1, 0, 0);
    }
}

TEST_F(BasisSelectorTest, StaysOpenThroughACycleSwitchAndComesBackWithTheDataView) {
    data.Click(0, 8);
    // The click on row 10 changes the cycle from 13 modes to 8, while the selector opened for NOx
    // stays.
    data.Click(0, 10);
    ASSERT_EQ(State().ModeCount, 8);
    EXPECT_TRUE(Selector()->isVisible());

    FillComputableData();
    Item("N2")->trigger();
    ASSERT_TRUE(InResultView());
    EXPECT_FALSE(Selector()->isVisible());
    // No click on a heading is needed: going back to the data brings the selector up at the NOx
    // row again, at 17 + 8 * 19 - 1 = 168.
    Item("N3")->trigger();
    EXPECT_TRUE(Selector()->isVisible());
    EXPECT_EQ(Selector()->geometry(), QRect(3, 168, 53, 18));
}

}  // namespace
}  // namespace emission::ui
