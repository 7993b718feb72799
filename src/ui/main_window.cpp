#include "ui/main_window.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLocale>
#include <QShortcut>
#include <QUndoStack>

#include "sheets/startup_contents.h"
#include "ui/basis_selector.h"
#include "ui/command_menu.h"
#include "ui/panel_auto_size.h"
#include "ui/regional_settings.h"
#include "ui/sheet_grid_view.h"
#include "ui/sheet_panel.h"
#include "ui/sheet_table_model.h"

namespace emission::ui {

namespace {

QString StartCaption() {
    return QStringLiteral("压燃式发动机13-8-5各工况排放计算程序 10/12/2006 -KWL");
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      uncaughtErrors_(dialogs, this) {
    setObjectName("Form1");
    caption_ = StartCaption();
    setWindowTitle(caption_);
    move(192, 111);
    book_.DecimalSeparator = DecimalSeparatorOf(QLocale::system());

    // Designed components, in creation order (which is also the keyboard focus order). The result
    // grid and the basis selector, hidden at start, are created when first shown, so that the
    // window is shown sooner; keepFocusOrder then puts them in their place in the focus order.
    resultPanel_ = new SheetPanel(QStringLiteral("计算结果："), this);
    resultPanel_->setObjectName("GroupBox2");
    resultPanel_->setGeometry(272, 24, 289, 193);
    resultPanel_->hide();
    resultModel_ = new SheetTableModel(book_.results, false, uncaughtErrors_, this);

    dataPanel_ = new SheetPanel(QStringLiteral("试验数据："), this);
    dataPanel_->setObjectName("GroupBox1");
    dataPanel_->setGeometry(0, 0, 313, 233);
    dataGrid_ = new SheetGridView(true, uncaughtErrors_, dataPanel_);
    dataGrid_->setObjectName("StringGrid1");
    dataModel_ = new SheetTableModel(book_.testData, true, uncaughtErrors_, this);
    uncaughtErrors_.setAfterEachRun([this] {
        refreshViews();
        showCaption();
    });
    dataGrid_->setModel(dataModel_);
    dataPanel_->setContent(dataGrid_);

    commandMenu_ = new CommandMenu(this);
    connectCommand(commandMenu_->importFile, &MainWindow::importTestData);
    connectCommand(commandMenu_->pasteRow, &MainWindow::pasteRow);
    connectCommand(commandMenu_->enterPm, &MainWindow::enterPmAndCompute);
    connectCommand(commandMenu_->compute, &MainWindow::computeResults);
    connectCommand(commandMenu_->exportAll, &MainWindow::exportAllData);
    connectCommand(commandMenu_->exportReport, &MainWindow::exportReport);
    connectCommand(commandMenu_->printReport, &MainWindow::printReport);
    connectCommand(commandMenu_->reenter, &MainWindow::reenterData);
    connectCommand(commandMenu_->clearData, &MainWindow::clearData);
    connectCommand(commandMenu_->exitProgram, &MainWindow::exitItemChosen);
    connectCommand(commandMenu_->copySelection, &MainWindow::copySelection);
    connectCommand(commandMenu_->copyWholeSheet, &MainWindow::copyWholeSheet);
    connectCommand(commandMenu_->undoDataChange, &MainWindow::undoDataChange);
    connectCommand(commandMenu_->redoDataChange, &MainWindow::redoDataChange);
    connectCommand(commandMenu_->saveTestData, &MainWindow::saveTestData);

    undoStack_ = new QUndoStack(this);
    commandMenu_->undoDataChange->setEnabled(false);
    commandMenu_->redoDataChange->setEnabled(false);
    connect(undoStack_, &QUndoStack::canUndoChanged, commandMenu_->undoDataChange, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::canRedoChanged, commandMenu_->redoDataChange, &QAction::setEnabled);
    dataModel_->recordEditsWith(
        [this](int col, int row, std::string text) { recordCellEdit(col, row, std::move(text)); });
    connect(dataGrid_, &SheetGridView::editorClosed, this, [this] { ++editorsClosed_; });

    auto* menuShortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connectHandler(menuShortcut, &QShortcut::activated, &MainWindow::openMenuFromKeyboard);

    connectTestDataHandlers();

    autoSize_ = new PanelAutoSize(this, {dataPanel_, resultPanel_}, uncaughtErrors_);
    startUp();
}

MainWindow::~MainWindow() {
    // Qt's own part of the destruction, which runs after this window's members are gone, takes the
    // focus from an open cell editor, and the editor would then hand its text to the workbook: the
    // editors close first (every keystroke has already written its cell).
    dataGrid_->closeCellEditor();
    if (resultGrid_)
        resultGrid_->closeCellEditor();
}

void MainWindow::startUp() {
    FillStartupContents(book_);
    resultPanel_->resize(resultPanel_->width(), 477);
    // resultGrid_, created with the result view, fills the panel's inner area: 460 high.
    dataPanel_->resize(721, dataPanel_->height());
    dataPanel_->resize(dataPanel_->width(), 229);
    resultPanel_->resize(721, resultPanel_->height());
    // The window's height follows the test-data panel: the auto-size rule fits the whole window.
    autoSize_->fit();
}

// The result grid fills its panel's inner area. Its handlers are connected after the model has
// made cell (1, 1) current, which is no selection by the user: ResultRow keeps its start value.
void MainWindow::createResultGrid() {
    resultGrid_ = new SheetGridView(false, uncaughtErrors_, resultPanel_);
    resultGrid_->setObjectName("StringGrid2");
    resultGrid_->setModel(resultModel_);
    resultPanel_->setContent(resultGrid_);
    connectHandler(resultGrid_, &SheetGridView::cellSelected, &MainWindow::resultCellSelected);
    connectHandler(resultGrid_, &SheetGridView::sheetDoubleClicked, &MainWindow::resultsDoubleClicked);
    keepFocusOrder();
}

// The selector lies in the test-data panel, in front of the grid; showBasisSelector places it.
void MainWindow::createBasisSelector() {
    basisSelector_ = new BasisSelector(dataPanel_);
    basisSelector_->setObjectName("ComboBox1");
    connectHandler(basisSelector_, &BasisSelector::choiceChanged, &MainWindow::basisChoiceChanged);
    keepFocusOrder();
}

// A widget created later joins the end of the focus chain, and setTabOrder moves the second
// widget directly after the first. Qt 6.4 leaves dataGrid_ in place when asked to move it after
// a resultGrid_ that lies beyond the selector, so resultGrid_ first comes next to dataGrid_.
void MainWindow::keepFocusOrder() {
    if (resultGrid_) {
        QWidget::setTabOrder(dataGrid_, resultGrid_);
        QWidget::setTabOrder(resultGrid_, dataGrid_);
    }
    if (basisSelector_)
        QWidget::setTabOrder(dataGrid_, basisSelector_);
}

void MainWindow::connectCommand(QAction* item, void (MainWindow::*command)()) {
    connect(item, &QAction::triggered, this, [this, command] { uncaughtErrors_.run([this, command] { (this->*command)(); }); });
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    uncaughtErrors_.run([&] { commandMenu_->exec(event->globalPos()); });
    event->accept();
}

void MainWindow::openMenuFromKeyboard() {
    QWidget* target = focusWidget() ? focusWidget() : this;
    const QPoint center = target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, center, target->mapToGlobal(center));
    QCoreApplication::sendEvent(target, &request);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        uncaughtErrors_.run([this] { book_.DecimalSeparator = DecimalSeparatorOf(QLocale::system()); });
    QWidget::changeEvent(event);
}

void MainWindow::refreshViews() {
    dataModel_->refresh();
    resultModel_->refresh();
}

}  // namespace emission::ui
