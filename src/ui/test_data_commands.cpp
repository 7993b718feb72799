/*
 * Implements two undo steps that differ in their first redo, which the stack calls on push: a cell
 * edit writes its text then, while a whole-data change only clears made_ and restores from the
 * next redo on.
 */
#include "ui/test_data_commands.h"

namespace emission::ui {

// Reads the old text from the sheet, so the command must be built before the cell is written.
CellEditCommand::CellEditCommand(Sheet& sheet, int col, int row, std::string text, std::uint64_t editorsClosed)
    : sheet_(sheet),
      col_(col),
      row_(row),
      before_(sheet.text(col, row)),
      after_(std::move(text)),
      editorsClosed_(editorsClosed) {}

void CellEditCommand::redo() { sheet_.setText(col_, row_, after_); }

void CellEditCommand::undo() { sheet_.setText(col_, row_, before_); }

bool CellEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* edit = static_cast<const CellEditCommand*>(other);  // the stack merges only equal ids
    if (edit->col_ != col_ || edit->row_ != row_ || edit->editorsClosed_ != editorsClosed_)
        return false;
    after_ = edit->after_;
    // Typing a letter and deleting it again makes both texts equal, and the stack then drops the
    // merged step.
    setObsolete(after_ == before_);
    return true;
}

TestDataChangeCommand::TestDataChangeCommand(TestDataState before, TestDataState after, Restore restore)
    : before_(std::move(before)), after_(std::move(after)), restore_(std::move(restore)) {}

void TestDataChangeCommand::redo() {
    if (made_) {
        made_ = false;
        return;
    }
    restore_(after_);
}

void TestDataChangeCommand::undo() { restore_(before_); }

}  // namespace emission::ui
