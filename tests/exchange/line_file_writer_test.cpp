#include "exchange/line_file_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "test_files.h"

namespace emission {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class WriteLinesFileTest : public testing::TemporaryFolder {
protected:
    const std::vector<std::string> lines_{"first\t", "", "\xCA\xD4\xD1\xE9"};
    const std::string bytes_ = "first\t\r\n\r\n\xCA\xD4\xD1\xE9\r\n";
};

TEST_F(WriteLinesFileTest, EndsEveryLineWithCrLf) {
    WriteLinesFile(folder() / "result.txt", lines_);
    EXPECT_EQ(ReadBytes(folder() / "result.txt"), bytes_);
    EXPECT_EQ(Entries(folder()), std::set<std::string>{"result.txt"});
}

TEST_F(WriteLinesFileTest, MissingFolderLeavesNoFile) {
    const auto file = folder() / "missing" / "result.txt";
    try {
        WriteLinesFile(file, lines_);
        FAIL() << "no error for a missing folder";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(error.file(), file);
        EXPECT_NE(std::string(error.what()).find("\"" + file.string() + "\""), std::string::npos) << error.what();
    }
    EXPECT_TRUE(Entries(folder()).empty());
}

TEST_F(WriteLinesFileTest, TargetThatIsAFolderStaysAsItWas) {
    const auto target = folder() / "result.txt";
    std::filesystem::create_directory(target);
    WriteBytes(target / "inside", "kept");
    EXPECT_THROW(WriteLinesFile(target, lines_), FileWriteError);
    EXPECT_EQ(ReadBytes(target / "inside"), "kept");
    EXPECT_EQ(Entries(folder()), std::set<std::string>{"result.txt"});
}

// Permission bits, symbolic links and file size limits as POSIX systems have them.
#ifndef _WIN32

TEST_F(WriteLinesFileTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
    const auto file = folder() / "result.txt";
    WriteBytes(file, std::string(5000, 'x'));
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    WriteLinesFile(file, lines_);
    EXPECT_EQ(ReadBytes(file), bytes_);
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Entries(folder()), std::set<std::string>{"result.txt"});
}

// As a plain overwrite would: the link stays and the file it points to gets the new text.
TEST_F(WriteLinesFileTest, WritesThroughASymbolicLink) {
    std::filesystem::create_directory(folder() / "data");
    const auto real = folder() / "data" / "real.txt";
    WriteBytes(real, "old");
    const auto link = folder() / "result.txt";
    std::filesystem::create_symlink(real, link);
    WriteLinesFile(link, lines_);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), bytes_);
    EXPECT_EQ(Entries(folder() / "data"), std::set<std::string>{"real.txt"});
}

// A file size limit makes the write fail part-way, whatever the user's rights (also as root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // let the write fail instead of ending the process
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

TEST_F(WriteLinesFileTest, FailedWriteLeavesTheOldFileIntact) {
    const auto file = folder() / "result.txt";
    WriteBytes(file, "old contents\r\n");
    const std::vector<std::string> manyLines(1000, std::string(60, '7'));
    try {
        const FileSizeLimit limit(4096);
        WriteLinesFile(file, manyLines);
        FAIL() << "the write past the size limit did not fail";
    } catch (const FileWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + file.string() + "\""), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadBytes(file), "old contents\r\n");
    EXPECT_EQ(Entries(folder()), std::set<std::string>{"result.txt"});
}

TEST_F(WriteLinesFileTest, WriteProtectedFileIsAnError) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    const auto file = folder() / "result.txt";
    WriteBytes(file, "old");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_THROW(WriteLinesFile(file, lines_), FileWriteError);
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Entries(folder()), std::set<std::string>{"result.txt"});
}

#endif  // _WIN32

}  // namespace
}  // namespace emission
