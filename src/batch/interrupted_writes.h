#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// What a run killed in the middle (kill -9, a crash) can leave half done in a result folder, and
// how the next run puts it right or names it before it starts its own work. POSIX systems only:
// there alone are files rewritten in place and pairs committed through a journal.
//
// A commit that puts a result file and its test report in place together first writes a journal
// beside them (".export-<process id>-<8 hex digits>.journal", complete or not there at all) that
// lists its steps: each complete temporary file and the file it is to replace, and each copy of a
// file rewritten in place that is to go once its partner is in place. The journal goes when every
// step is done. A run that finds the journal of an ended process does the steps still to do, so
// that every pair is new.
namespace emission::batch {

// One step of a commit's journal: the complete temporary file `from` takes the place of `to`; or,
// with `to` empty, the copy `from` of a file rewritten in place is removed.
struct JournalStep {
    std::string from;
    std::string to;
};

// Writes a journal of these steps into `folder`, complete on the disk, and returns its path.
// Throws FileWriteError where it cannot be written.
std::filesystem::path WriteCommitJournal(const std::filesystem::path& folder, const std::vector<JournalStep>& steps);

// What TidyInterruptedWrites found and did.
struct InterruptedWrites {
    std::size_t stepsFinished = 0;  // files put in place and copies removed for interrupted commits
    std::size_t incompleteCopiesRemoved = 0;
    std::vector<std::string> notes;  // one line each for standard error, without the program's name
};

// Finishes the interrupted commits whose journals are in `folder` (of processes that have ended),
// then looks at the copies of result files and test reports ("<name>.new") left there by
// interrupted in-place rewrites: an incomplete one was left before its file was touched, holds
// nothing the file lacks, and is removed; a whole one stays, and a note names it with its file,
// and with the other file of the pair where there is one, as they may be of different runs.
void TidyInterruptedWrites(const std::filesystem::path& folder, InterruptedWrites& found);

}  // namespace emission::batch
