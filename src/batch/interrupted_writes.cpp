/*
 * Writes the journal of a commit and, in a later run, works through what an interrupted one left
 * in a folder. WriteCommitJournal stores the steps as lines of text with hex paths; ParseJournal
 * reads them back and FinishCommit carries them out. TidyInterruptedWrites drives the later run:
 * it lists the folder once, finishes the journals of ended processes, and only then looks at the
 * copies that remain. Both stages add their counts and notes to the same InterruptedWrites.
 */
#include "batch/interrupted_writes.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/batch_system.h"
#include "batch/hex_bytes.h"
#include "exchange/line_file_writer.h"
#include "exchange/temporary_file_name.h"

namespace emission::batch {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalEnd = ".journal";
constexpr std::string_view kResultEnd = ".result.txt", kReportEnd = ".report.pdf";
constexpr std::string_view kCopyEnd = kRewriteCopySuffix;

// A journal names its paths in hex digits (HexBytes), so that no name (with blanks, tabs or line
// breaks) can be read back as another.
std::optional<std::string> FromHex(std::string_view hex) {
    // Takes lower-case digits only, as HexBytes writes them; anything else gives -1 and makes the
    // whole text unreadable.
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    // An empty text is refused too, so a word missing from a journal line never passes for a path.
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For example, "2f" gives 2 * 16 + 15 = 47, the byte of "/".
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// The steps of a journal's text; nothing where it is not one.
std::optional<std::vector<JournalStep>> ParseJournal(const std::string& text) {
    // One unreadable line rejects the whole journal, so no step is carried out from a text
    // understood only in part. The heading alone gives an empty list of steps, which is valid.
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kCommitJournalHeading)
        return std::nullopt;
    std::vector<JournalStep> steps;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind, from, to;
        // A missing word leaves its string empty: a "remove" line has no third word, and its `to`
        // must stay empty.
        words >> kind >> from >> to;
        const std::optional<std::string> fromPath = FromHex(from);
        const std::optional<std::string> toPath = FromHex(to);
        if (kind == "place" && fromPath && toPath)
            steps.push_back({*fromPath, *toPath});
        else if (kind == "remove" && fromPath && to.empty())
            steps.push_back({*fromPath, {}});
        else
            return std::nullopt;
    }
    return steps;
}

// lstat looks at the name itself, so a symbolic link counts as there even where its target is
// gone.
bool Exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Does the steps of the journal that are still to do, then removes it.
void FinishCommit(const fs::path& journal, InterruptedWrites& found) {
    std::ifstream in(journal, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<std::vector<JournalStep>> steps = ParseJournal(text);
    if (!steps) {
        found.notes.push_back(Quoted(journal) + " is no commit journal of this program; it is left as it is");
        return;
    }
    // The steps can be repeated: each one done makes its `from` vanish, by rename or by unlink, so
    // a `from` that is gone marks a finished step. A run stopped in the middle of this loop can
    // therefore be taken up again by the next one.
    for (const JournalStep& step : *steps) {
        if (!Exists(step.from))
            continue;  // done before the run ended
        // On POSIX systems rename replaces an existing `to` in one move, so the name never goes
        // missing in between.
        if (step.to.empty() ? ::unlink(step.from.c_str()) == 0 : ::rename(step.from.c_str(), step.to.c_str()) == 0) {
            ++found.stepsFinished;
            continue;
        }
        // errno is read before any other call can change it.
        const std::string reason = std::generic_category().message(errno);
        found.notes.push_back(step.to.empty()
                                  ? "cannot remove " + Quoted(step.from) + " for an interrupted commit: " + reason
                                  : "cannot put " + Quoted(step.to) + " in place for an interrupted commit (" + reason +
                                        "): it and the other file of its pair may be of different runs");
    }
    ::unlink(journal.c_str());
}

// The other file of a result file's or test report's pair, where the name is one of them.
std::optional<std::string> PartnerName(std::string_view name) {
    // "a.result.txt" gives "a.report.pdf", and the other way round.
    if (name.ends_with(kResultEnd))
        return std::string(name.substr(0, name.size() - kResultEnd.size())) + std::string(kReportEnd);
    if (name.ends_with(kReportEnd))
        return std::string(name.substr(0, name.size() - kReportEnd.size())) + std::string(kResultEnd);
    return std::nullopt;
}

// A copy left beside a result file or report: removed where incomplete, else named.
void LookAtCopy(const fs::path& folder, std::string_view copyName, InterruptedWrites& found) {
    const fs::path copy = folder / copyName;
    if (!Exists(copy.string()))
        return;  // a finished commit removed it
    // The caller passes only names that end in kCopyEnd, so the subtraction cannot wrap.
    const std::string_view fileName = copyName.substr(0, copyName.size() - kCopyEnd.size());
    const fs::path file = folder / fileName;
    if (!HoldsWholeWrittenFile(copy)) {
        if (::unlink(copy.c_str()) == 0)
            ++found.incompleteCopiesRemoved;
        return;
    }
    std::string note = Quoted(copy) + " is left from an interrupted rewrite and holds the complete new text of " +
                       Quoted(file) + ", which may be mixed";
    // PartnerName has a value here because TidyInterruptedWrites collects a copy only where its
    // name without the ending belongs to a pair.
    const fs::path partner = folder / *PartnerName(fileName);
    if (Exists(partner.string()))
        note += "; " + Quoted(partner) + " beside it may be of another run";
    note += ": put the copy in the file's place (cp keeps the file's other names) and remove it, or remove it";
    found.notes.push_back(std::move(note));
}

}  // namespace

fs::path WriteCommitJournal(const fs::path& folder, const std::vector<JournalStep>& steps) {
    std::string text(kCommitJournalHeading);
    text += '\n';
    // One line a step, in the order given, which is also the order FinishCommit follows. The blank
    // between the words is safe because hex digits contain none.
    for (const JournalStep& step : steps) {
        text += step.to.empty() ? "remove " + HexBytes(step.from)
                                : "place " + HexBytes(step.from) + ' ' + HexBytes(step.to);
        text += '\n';
    }
    // The name carries this process's id, by which a later run tells whether the commit's process
    // has ended.
    const fs::path journal = folder / TemporaryFileName(static_cast<unsigned long>(::getpid()),
                                                        NextTemporaryNameNumber(), kJournalEnd);
    WriteWholeFile(journal, text);
    return journal;
}

void TidyInterruptedWrites(const fs::path& folder, InterruptedWrites& found) {
    // Names are gathered first and handled after the listing, so the folder is not changed while
    // it is being read.
    std::vector<std::string> journals, copies;
    ListFolder(folder, [&](std::string_view name, bool isFolder, FileIdentity) {
        if (isFolder)
            return;
        // The journal of a process still running belongs to a commit that may be under way, so it
        // is left alone.
        if (const std::optional<long> process = TemporaryFileProcess(name, kJournalEnd);
            process && *process >= 0 && ProcessHasEnded(*process))
            journals.emplace_back(name);
        else if (name.ends_with(kCopyEnd) && PartnerName(name.substr(0, name.size() - kCopyEnd.size())))
            copies.emplace_back(name);
    });
    // Journals come before copies: a journal's step may remove a copy, which would otherwise be
    // reported as left over.
    for (const std::string& journal : journals)
        FinishCommit(folder / journal, found);
    for (const std::string& copy : copies)
        LookAtCopy(folder, copy, found);
}

}  // namespace emission::batch
