// The Windows way of result files: each takes its place whole at the commit, an existing file
// keeps its attributes, and nothing is left behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../exchange/test_files.h"
#include "batch/pending_lines_file.h"

namespace emission::batch {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Fixture for files prepared in a temporary folder; the failed indexes it returns refer to
// positions in the vector passed to Commit.
class PendingLinesFileWindows : public testing::TemporaryFolder {
protected:
    // Commits the files and returns the indexes that failed.
    std::vector<std::size_t> Commit(std::vector<PendingLinesFile>& files) {
        std::vector<std::size_t> failed;
        CommitLinesFiles(files, {}, [&](std::size_t index, const FileWriteError&) { failed.push_back(index); });
        return failed;
    }
};

TEST_F(PendingLinesFileWindows, FilesTakeTheirPlaceOnlyAtTheCommit) {
    const fs::path existing = folder() / "old.result.txt";
    WriteBytes(existing, "old text");
    ASSERT_TRUE(SetFileAttributesW(existing.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    std::vector<PendingLinesFile> files;
    // Covers both ways of preparing: the existing file goes through PrepareWholeFile, the fresh
    // one through PrepareNewWholeFile, which expects no file under that name.
    for (const auto& [name, fresh] : {std::pair{"old.result.txt", false}, std::pair{"new.result.txt", true}}) {
        std::optional<PendingLinesFile> file = fresh ? PrepareNewWholeFile(folder() / name, "a\r\nb\r\n")
                                                     : PrepareWholeFile(folder() / name, "a\r\nb\r\n");
        ASSERT_TRUE(file.has_value()) << name;
        files.push_back(std::move(*file));
    }
    // Preparation alone must not show under either target name.
    EXPECT_EQ(ReadBytes(existing), "old text");
    EXPECT_FALSE(fs::exists(folder() / "new.result.txt"));

    EXPECT_TRUE(Commit(files).empty());
    EXPECT_EQ(ReadBytes(existing), "a\r\nb\r\n");
    EXPECT_EQ(ReadBytes(folder() / "new.result.txt"), "a\r\nb\r\n");
    EXPECT_TRUE(GetFileAttributesW(existing.c_str()) & FILE_ATTRIBUTE_HIDDEN) << "the replaced file's attributes";
    // The prepared files are still held here, so a temporary name left by the commit itself would
    // be listed.
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"old.result.txt", "new.result.txt"}));
}

TEST_F(PendingLinesFileWindows, AWriteProtectedFileIsAnErrorAndStaysAsItWas) {
    const fs::path file = folder() / "kept.result.txt";
    WriteBytes(file, "kept");
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    // The write protection is reported while preparing, before there is anything to commit.
    EXPECT_THROW(PrepareWholeFile(file, "new\r\n"), FileWriteError);
    EXPECT_EQ(ReadBytes(file), "kept");
    // Windows refuses to delete a read-only file through DeleteFileW, so the attribute is cleared
    // before the test's folder goes away.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Entries(folder()), std::set<std::string>{"kept.result.txt"});
}

TEST_F(PendingLinesFileWindows, AFileThatCannotTakeItsPlaceFailsAloneAndLeavesNothing) {
    fs::create_directory(folder() / "taken.result.txt");  // a folder where the file should go
    std::vector<PendingLinesFile> files;
    // Preparing succeeds although a folder holds the name; the conflict surfaces only at the
    // commit. The optional is dereferenced unchecked, so both preparations must yield a file.
    files.push_back(*PrepareNewWholeFile(folder() / "taken.result.txt", "x\r\n"));
    files.push_back(*PrepareNewWholeFile(folder() / "free.result.txt", "y\r\n"));
    // Only index 0 fails. The file after it is still committed, so one failure must not end the
    // loop over the rest.
    EXPECT_EQ(Commit(files), std::vector<std::size_t>{0});
    EXPECT_TRUE(fs::is_directory(folder() / "taken.result.txt"));
    EXPECT_EQ(ReadBytes(folder() / "free.result.txt"), "y\r\n");
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"taken.result.txt", "free.result.txt"}));
}

TEST_F(PendingLinesFileWindows, AFileNeverCommittedIsRemoved) {
    {
        // Leaving the block destroys the prepared file without a commit, and its destruction has
        // to remove whatever was written for it. The folder is empty afterwards, with neither the
        // target nor a temporary name.
        std::optional<PendingLinesFile> file = PrepareNewWholeFile(folder() / "dropped.result.txt", "x\r\n");
        ASSERT_TRUE(file.has_value());
    }
    EXPECT_TRUE(Entries(folder()).empty());
}

}  // namespace
}  // namespace emission::batch
