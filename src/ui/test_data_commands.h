#pragma once

#include <QString>
#include <QUndoCommand>
#include <cstdint>
#include <functional>
#include <string>

#include "sheets/test_data_snapshot.h"

namespace emission::ui {

// The test data together with what the window shows of the cycle: the panels' widths and the
// caption (without the unsaved marker).
struct TestDataState {
    TestDataSnapshot data;
    QString caption;
    int dataPanelWidth = 0;
    int resultPanelWidth = 0;

    friend bool operator==(const TestDataState&, const TestDataState&) = default;
};

// One edit of a cell of the test-data sheet, kept as the cell's text before and after. Every
// keystroke of an editor writes the cell, so the writes of one editor to one cell merge into one
// step: an edit merges with the step before it when both write the same cell and no editor closed
// between them. An edit that ends where it began is no step at all.
class CellEditCommand : public QUndoCommand {
public:
    // `editorsClosed` counts the editors closed so far; the text is in code page 936.
    CellEditCommand(Sheet& sheet, int col, int row, std::string text, std::uint64_t editorsClosed);

    void redo() override;
    void undo() override;
    int id() const override { return kId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    static constexpr int kId = 1;

    Sheet& sheet_;
    int col_;
    int row_;
    std::string before_;
    std::string after_;
    std::uint64_t editorsClosed_;
};

// A change of the test data as a whole (import, paste, clear, cycle switch), already made when
// the step is pushed: it keeps the state before and after, and `restore` brings either back.
class TestDataChangeCommand : public QUndoCommand {
public:
    using Restore = std::function<void(const TestDataState&)>;

    TestDataChangeCommand(TestDataState before, TestDataState after, Restore restore);

    void redo() override;
    void undo() override;

private:
    TestDataState before_;
    TestDataState after_;
    Restore restore_;
    bool made_ = true;  // the change is made already when the stack first redoes it
};

}  // namespace emission::ui
