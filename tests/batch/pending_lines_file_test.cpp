// Prepared files: complete beside their targets, in place only after the commit's flush.
#include "batch/pending_lines_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "../exchange/test_files.h"

namespace emission::batch {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class PreparedLinesFileTest : public testing::TemporaryFolder {
protected:
    const std::string bytes_ = "first\t\r\n\r\n\xCA\xD4\xD1\xE9\r\n";
};

TEST_F(PreparedLinesFileTest, TargetsChangeOnlyAtTheCommit) {
    const auto created = folder() / "created.txt";
    const auto replaced = folder() / "replaced.txt";
    WriteBytes(replaced, std::string(5000, 'x'));
    std::filesystem::permissions(replaced, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::vector<PendingLinesFile> pending;
    const mode_t previous = ::umask(027);
    for (const auto& file : {created, replaced}) {
        std::optional<PendingLinesFile> prepared = PrepareWholeFile(file, bytes_);
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->shown(), file);
        pending.push_back(std::move(*prepared));
    }
    ::umask(previous);
    EXPECT_FALSE(std::filesystem::exists(created));
    EXPECT_EQ(ReadBytes(replaced), std::string(5000, 'x'));

    std::vector<std::size_t> failed;
    CommitLinesFiles(pending, {}, [&](std::size_t index, const FileWriteError&) { failed.push_back(index); });
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(ReadBytes(created), bytes_);
    EXPECT_EQ(ReadBytes(replaced), bytes_);
    EXPECT_EQ(std::filesystem::status(replaced).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    struct stat status {};
    ASSERT_EQ(::stat(created.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);  // as a plain create under the umask
    pending.clear();  // committed files are not removed with their records
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"created.txt", "replaced.txt"}));
}

TEST_F(PreparedLinesFileTest, UncommittedFilesLeaveNothingBehind) {
    const auto replaced = folder() / "result.txt";
    WriteBytes(replaced, "old");
    {
        std::optional<PendingLinesFile> created = PrepareWholeFile(folder() / "new.txt", bytes_);
        std::optional<PendingLinesFile> prepared = PrepareWholeFile(replaced, bytes_);
        ASSERT_TRUE(created.has_value() && prepared.has_value());
        std::optional<PendingLinesFile> moved = std::move(prepared);
        EXPECT_GT(Entries(folder()).size(), 1u);  // the replacing text waits beside the file
    }
    EXPECT_EQ(ReadBytes(replaced), "old");
    EXPECT_EQ(Entries(folder()), std::set<std::string>{"result.txt"});
}

// A target that became a folder after the preparation fails alone; the others still take their
// places and no temporary file stays.
TEST_F(PreparedLinesFileTest, FileThatCannotTakeItsPlaceFailsAlone) {
    std::vector<PendingLinesFile> pending;
    for (const char* name : {"first.txt", "blocked.txt", "last.txt"})
        pending.push_back(*PrepareWholeFile(folder() / name, bytes_));
    std::filesystem::create_directory(folder() / "blocked.txt");
    WriteBytes(folder() / "blocked.txt" / "inside", "kept");

    std::vector<std::size_t> failed;
    CommitLinesFiles(pending, {}, [&](std::size_t index, const FileWriteError& error) {
        failed.push_back(index);
        EXPECT_EQ(error.file(), folder() / "blocked.txt");
        EXPECT_EQ(error.step(), FileWriteError::Step::Write);
    });
    EXPECT_EQ(failed, std::vector<std::size_t>{1});
    pending.clear();
    EXPECT_EQ(ReadBytes(folder() / "first.txt"), bytes_);
    EXPECT_EQ(ReadBytes(folder() / "last.txt"), bytes_);
    EXPECT_EQ(ReadBytes(folder() / "blocked.txt" / "inside"), "kept");
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"first.txt", "blocked.txt", "last.txt"}));
}

// A file known to be new is not looked at before the commit; one that appears meanwhile under
// its name is kept, and only that file fails.
TEST_F(PreparedLinesFileTest, NewFileDoesNotReplaceOneThatAppearedMeanwhile) {
    std::vector<PendingLinesFile> pending;
    for (const char* name : {"new.txt", "taken.txt"})
        pending.push_back(*PrepareNewWholeFile(folder() / name, bytes_));
    EXPECT_TRUE(Entries(folder()).empty());
    WriteBytes(folder() / "taken.txt", "someone else's");

    std::vector<std::size_t> failed;
    CommitLinesFiles(pending, {}, [&](std::size_t index, const FileWriteError& error) {
        failed.push_back(index);
        EXPECT_EQ(error.file(), folder() / "taken.txt");
        EXPECT_EQ(error.reason(), std::errc::file_exists);
    });
    EXPECT_EQ(failed, std::vector<std::size_t>{1});
    pending.clear();
    EXPECT_EQ(ReadBytes(folder() / "new.txt"), bytes_);
    EXPECT_EQ(ReadBytes(folder() / "taken.txt"), "someone else's");
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"new.txt", "taken.txt"}));
}

// A file that no new file may replace unnoticed (here one with a second name) is rewritten in
// place at once, as WriteLinesFile does; nothing waits for the commit.
TEST_F(PreparedLinesFileTest, FileRewrittenInPlaceIsWrittenAtOnce) {
    const auto file = folder() / "result.txt";
    WriteBytes(file, "old");
    std::filesystem::create_hard_link(file, folder() / "second name.txt");
    EXPECT_FALSE(PrepareWholeFile(file, bytes_).has_value());
    EXPECT_EQ(ReadBytes(file), bytes_);
    EXPECT_EQ(ReadBytes(folder() / "second name.txt"), bytes_);
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"result.txt", "second name.txt"}));
}

}  // namespace
}  // namespace emission::batch
