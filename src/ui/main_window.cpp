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

TForm1::TForm1(Dialogs& dialogs, QWidget* parent)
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
    // window is shown sooner; KeepFocusOrder then puts them in their place in the focus order.
    GroupBox2 = new SheetPanel(QStringLiteral("计算结果："), this);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(272, 24, 289, 193);
    GroupBox2->hide();
    resultModel_ = new SheetTableModel(book_.StringGrid2, false, uncaughtErrors_, this);

    GroupBox1 = new SheetPanel(QStringLiteral("试验数据："), this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(0, 0, 313, 233);
    StringGrid1 = new SheetGridView(true, uncaughtErrors_, GroupBox1);
    StringGrid1->setObjectName("StringGrid1");
    dataModel_ = new SheetTableModel(book_.StringGrid1, true, uncaughtErrors_, this);
    uncaughtErrors_.SetAfterEachRun([this] {
        RefreshViews();
        ShowCaption();
    });
    StringGrid1->setModel(dataModel_);
    GroupBox1->SetContent(StringGrid1);

    PopupMenu1 = new CommandMenu(this);
    ConnectCommand(PopupMenu1->N6, &TForm1::N6Click);
    ConnectCommand(PopupMenu1->N1, &TForm1::N1Click);
    ConnectCommand(PopupMenu1->kl, &TForm1::klClick);
    ConnectCommand(PopupMenu1->N2, &TForm1::N2Click);
    ConnectCommand(PopupMenu1->N7, &TForm1::N7Click);
    ConnectCommand(PopupMenu1->exportReport, &TForm1::ExportReport);
    ConnectCommand(PopupMenu1->printReport, &TForm1::PrintReport);
    ConnectCommand(PopupMenu1->N3, &TForm1::N3Click);
    ConnectCommand(PopupMenu1->N10, &TForm1::N10Click);
    ConnectCommand(PopupMenu1->N11, &TForm1::N11Click);
    ConnectCommand(PopupMenu1->copySelection, &TForm1::CopySelection);
    ConnectCommand(PopupMenu1->copyWholeSheet, &TForm1::CopyWholeSheet);
    ConnectCommand(PopupMenu1->undoDataChange, &TForm1::UndoDataChange);
    ConnectCommand(PopupMenu1->redoDataChange, &TForm1::RedoDataChange);
    ConnectCommand(PopupMenu1->saveTestData, &TForm1::SaveTestData);

    undoStack_ = new QUndoStack(this);
    PopupMenu1->undoDataChange->setEnabled(false);
    PopupMenu1->redoDataChange->setEnabled(false);
    connect(undoStack_, &QUndoStack::canUndoChanged, PopupMenu1->undoDataChange, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::canRedoChanged, PopupMenu1->redoDataChange, &QAction::setEnabled);
    dataModel_->RecordEditsWith(
        [this](int col, int row, std::string text) { RecordCellEdit(col, row, std::move(text)); });
    connect(StringGrid1, &SheetGridView::EditorClosed, this, [this] { ++editorsClosed_; });

    auto* menuShortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    ConnectHandler(menuShortcut, &QShortcut::activated, &TForm1::OpenMenuFromKeyboard);

    ConnectDataSheetHandlers();

    autoSize_ = new PanelAutoSize(this, {GroupBox1, GroupBox2}, uncaughtErrors_);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    FillStartupContents(book_);
    GroupBox2->resize(GroupBox2->width(), 477);
    // StringGrid2, created with the result view, fills the panel's inner area: 460 high.
    GroupBox1->resize(721, GroupBox1->height());
    GroupBox1->resize(GroupBox1->width(), 229);
    GroupBox2->resize(721, GroupBox2->height());
    // The window's height follows the test-data panel: the auto-size rule fits the whole window.
    autoSize_->Fit();
}

// The result grid fills its panel's inner area. Its handlers are connected after the model has
// made cell (1, 1) current, which is no selection by the user: ResultRow keeps its start value.
void TForm1::CreateResultGrid() {
    StringGrid2 = new SheetGridView(false, uncaughtErrors_, GroupBox2);
    StringGrid2->setObjectName("StringGrid2");
    StringGrid2->setModel(resultModel_);
    GroupBox2->SetContent(StringGrid2);
    ConnectHandler(StringGrid2, &SheetGridView::SelectCell, &TForm1::StringGrid2SelectCell);
    ConnectHandler(StringGrid2, &SheetGridView::DblClick, &TForm1::StringGrid2DblClick);
    KeepFocusOrder();
}

// The selector lies in the test-data panel, in front of the grid; ShowBasisSelector places it.
void TForm1::CreateBasisSelector() {
    ComboBox1 = new BasisSelector(GroupBox1);
    ComboBox1->setObjectName("ComboBox1");
    ConnectHandler(ComboBox1, &BasisSelector::Change, &TForm1::ComboBox1Change);
    KeepFocusOrder();
}

// A widget created later joins the end of the focus chain, and setTabOrder moves the second
// widget directly after the first. Qt 6.4 leaves StringGrid1 in place when asked to move it after
// a StringGrid2 that lies beyond the selector, so StringGrid2 first comes next to StringGrid1.
void TForm1::KeepFocusOrder() {
    if (StringGrid2) {
        QWidget::setTabOrder(StringGrid1, StringGrid2);
        QWidget::setTabOrder(StringGrid2, StringGrid1);
    }
    if (ComboBox1)
        QWidget::setTabOrder(StringGrid1, ComboBox1);
}

void TForm1::ConnectCommand(QAction* item, void (TForm1::*command)()) {
    connect(item, &QAction::triggered, this, [this, command] { uncaughtErrors_.Run([this, command] { (this->*command)(); }); });
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    uncaughtErrors_.Run([&] { PopupMenu1->exec(event->globalPos()); });
    event->accept();
}

void TForm1::OpenMenuFromKeyboard() {
    QWidget* target = focusWidget() ? focusWidget() : this;
    const QPoint center = target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, center, target->mapToGlobal(center));
    QCoreApplication::sendEvent(target, &request);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        uncaughtErrors_.Run([this] { book_.DecimalSeparator = DecimalSeparatorOf(QLocale::system()); });
    QWidget::changeEvent(event);
}

void TForm1::RefreshViews() {
    dataModel_->Refresh();
    resultModel_->Refresh();
}

}  // namespace emission::ui
