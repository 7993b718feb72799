#include "exchange/line_file_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>
#include <string>
#ifndef _WIN32
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "test_files.h"

namespace emission {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class WriteLinesFileTest : public testing::TemporaryFolder {
protected:
    // "result.txt" with the old text and a second name, so that it is rewritten in place.
    std::filesystem::path HardLinkedFile(const std::string& old) {
        const auto file = folder() / "result.txt";
        WriteBytes(file, old);
        std::filesystem::create_hard_link(file, folder() / "second name.txt");
        return file;
    }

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

TEST_F(WriteLinesFileTest, NewFileGetsTheModeOfAPlainCreateUnderTheUmask) {
    const mode_t previous = ::umask(027);
    WriteLinesFile(folder() / "result.txt", lines_);
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat((folder() / "result.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(status.st_nlink, 1u);
}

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

// Permission cases: the export runs in a forked child. When the tests run as root, which no
// permission stops, the child first gives up root for an unprivileged user (the exporter) and the
// other users' files belong to further unprivileged ids; as an ordinary user the child keeps that
// user, and the cases that need a file of another user cannot be set up.
constexpr uid_t kExporter = 65534;
constexpr gid_t kExporterGroup = 65534;
constexpr uid_t kOtherUser = 4242;
constexpr gid_t kOtherGroup = 4242;
constexpr gid_t kSharedGroup = 4343;

bool RunningAsRoot() { return geteuid() == 0; }

class ExportAsUser : public WriteLinesFileTest {
protected:
    void SetUp() override {
        WriteLinesFileTest::SetUp();
        std::filesystem::permissions(folder(), std::filesystem::perms(0755));  // the exporter may look in
        files_ = folder() / "files";
        std::filesystem::create_directory(files_);
        GiveTo(files_, kExporter, kExporterGroup);
    }
    void TearDown() override {
        std::filesystem::permissions(files_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        WriteLinesFileTest::TearDown();
    }

    // Hands a file to a user when the tests run as root; otherwise it stays the test user's.
    static void GiveTo(const std::filesystem::path& file, uid_t user, gid_t group) {
        if (RunningAsRoot()) {
            ASSERT_EQ(::lchown(file.c_str(), user, group), 0) << file;
        }
    }

    // Exports `lines` to `file` in a child process as the exporter, a member of `groups` as well,
    // with a file size limit where one is given. Returns the error's message, or nothing when the
    // export succeeded.
    static std::optional<std::string> Export(const std::filesystem::path& file, const std::vector<std::string>& lines,
                                             std::vector<gid_t> groups = {}, rlim_t sizeLimit = RLIM_INFINITY) {
        int channel[2];
        if (::pipe(channel) != 0)
            return "no pipe";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            std::string outcome = "+";
            if (RunningAsRoot() &&
                (::setgroups(groups.size(), groups.data()) != 0 ||
                 ::setresgid(kExporterGroup, kExporterGroup, kExporterGroup) != 0 ||
                 ::setresuid(kExporter, kExporter, kExporter) != 0)) {
                outcome = "-the child cannot give up root";
            } else {
                if (sizeLimit != RLIM_INFINITY) {
                    std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
                    const rlimit limit{sizeLimit, sizeLimit};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                }
                try {
                    WriteLinesFile(file, lines);
                } catch (const std::exception& error) {
                    outcome = std::string("-") + error.what();
                }
            }
            const bool written = ::write(channel[1], outcome.data(), outcome.size()) ==
                                 static_cast<ssize_t>(outcome.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(channel[1]);
        std::string outcome;
        char buffer[256];
        for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;)
            outcome.append(buffer, static_cast<std::size_t>(count));
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || outcome.empty())
            return "the child did not report";
        if (outcome == "+")
            return std::nullopt;
        return outcome.substr(1);
    }

    static struct stat Status(const std::filesystem::path& file) {
        struct stat status {};
        EXPECT_EQ(::lstat(file.c_str(), &status), 0) << file;
        return status;
    }

    // A file of the test's folder with old contents, owned as given, with the given mode.
    std::filesystem::path OldFile(const char* name, uid_t user, gid_t group, mode_t mode) {
        const auto file = files_ / name;
        WriteBytes(file, "old contents\r\n");
        GiveTo(file, user, group);
        std::filesystem::permissions(file, std::filesystem::perms(mode));
        return file;
    }

    // Expects the file to have been rewritten where it stands: same inode, owner, group, mode.
    void ExpectRewrittenInPlace(const std::filesystem::path& file, const struct stat& before) {
        const struct stat after = Status(file);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(ReadBytes(file), bytes_);
    }

    std::filesystem::path files_;  // the folder of the exported files, the exporter's own
};

TEST_F(ExportAsUser, WriteProtectedFileIsAnErrorAlthoughTheFolderIsWritable) {
    const auto file = OldFile("result.txt", kExporter, kExporterGroup, 0444);
    const std::optional<std::string> error = Export(file, lines_);
    ASSERT_TRUE(error.has_value()) << "a write-protected file was replaced";
    EXPECT_NE(error->find("Cannot create file \"" + file.string() + "\""), std::string::npos) << *error;
    EXPECT_NE(error->find(std::generic_category().message(EACCES)), std::string::npos) << *error;
    EXPECT_EQ(ReadBytes(file), "old contents\r\n");
    EXPECT_EQ(Entries(files_), std::set<std::string>{"result.txt"});
}

TEST_F(ExportAsUser, WritableFileInAFolderThatMayNotBeWrittenIsRewritten) {
    const auto file = OldFile("result.txt", kExporter, kExporterGroup, 0644);
    std::filesystem::permissions(files_, std::filesystem::perms(0555));
    const struct stat before = Status(file);
    EXPECT_EQ(Export(file, lines_), std::nullopt);
    ExpectRewrittenInPlace(file, before);
    EXPECT_EQ(Entries(files_), std::set<std::string>{"result.txt"});
}

TEST_F(ExportAsUser, NewFileInAFolderThatMayNotBeWrittenIsAnError) {
    std::filesystem::permissions(files_, std::filesystem::perms(0555));
    const std::optional<std::string> error = Export(files_ / "result.txt", lines_);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(std::generic_category().message(EACCES)), std::string::npos) << *error;
    EXPECT_TRUE(Entries(files_).empty());
}

TEST_F(ExportAsUser, OtherUsersWritableFileInAStickyFolderKeepsItsOwner) {
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can give a file to another user";
    GiveTo(files_, 0, 0);
    std::filesystem::permissions(files_, std::filesystem::perms(01777));
    const auto file = OldFile("result.txt", kOtherUser, kOtherGroup, 0666);
    const struct stat before = Status(file);
    EXPECT_EQ(Export(file, lines_), std::nullopt);
    ExpectRewrittenInPlace(file, before);
    EXPECT_EQ(Entries(files_), std::set<std::string>{"result.txt"});
}

TEST_F(ExportAsUser, GroupSharedFileKeepsItsOwnerGroupAndMode) {
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can give a file to another user";
    GiveTo(files_, kOtherUser, kSharedGroup);
    std::filesystem::permissions(files_, std::filesystem::perms(0770));
    const auto file = OldFile("report.txt", kOtherUser, kSharedGroup, 0660);
    const struct stat before = Status(file);
    EXPECT_EQ(Export(file, lines_, {kSharedGroup}), std::nullopt);
    ExpectRewrittenInPlace(file, before);
    EXPECT_EQ(Entries(files_), std::set<std::string>{"report.txt"});
}

// The exporter's own file, of one of the exporter's other groups, may be replaced by a new file; that
// file gets the old one's group and whole mode, the set-group-ID bit included.
TEST_F(ExportAsUser, OwnFileOfAnotherOfTheUsersGroupsKeepsGroupAndMode) {
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can give the exporter a second group";
    const auto file = OldFile("result.txt", kExporter, kSharedGroup, 02750);
    EXPECT_EQ(Export(file, lines_, {kSharedGroup}), std::nullopt);
    const struct stat after = Status(file);
    EXPECT_EQ(after.st_uid, kExporter);
    EXPECT_EQ(after.st_gid, kSharedGroup);
    EXPECT_EQ(after.st_mode & 07777, 02750u);
    EXPECT_EQ(ReadBytes(file), bytes_);
    EXPECT_EQ(Entries(files_), std::set<std::string>{"result.txt"});
}

TEST_F(ExportAsUser, HardLinkedFileIsRewrittenUnderEveryName) {
    const auto file = OldFile("result.txt", kExporter, kExporterGroup, 0644);
    std::filesystem::create_hard_link(file, files_ / "copy.txt");
    const struct stat before = Status(file);
    EXPECT_EQ(Export(file, lines_), std::nullopt);
    ExpectRewrittenInPlace(file, before);
    EXPECT_EQ(ReadBytes(files_ / "copy.txt"), bytes_);
    EXPECT_EQ(Entries(files_), (std::set<std::string>{"copy.txt", "result.txt"}));
}

// With no room for the new text, a file rewritten in place keeps its old contents: the text goes to
// its copy beside the file completely before the file itself is touched, and the failed copy goes.
TEST_F(ExportAsUser, FullDiskLeavesAFileRewrittenInPlaceIntact) {
    const auto file = OldFile("result.txt", kExporter, kExporterGroup, 0644);
    std::filesystem::create_hard_link(file, files_ / "copy.txt");
    const std::vector<std::string> manyLines(1000, std::string(60, '7'));
    const std::optional<std::string> error = Export(file, manyLines, {}, 4096);
    ASSERT_TRUE(error.has_value()) << "the write past the size limit did not fail";
    EXPECT_NE(error->find("Cannot write file \"" + file.string() + "\""), std::string::npos) << *error;
    EXPECT_EQ(ReadBytes(file), "old contents\r\n");
    EXPECT_EQ(Entries(files_), (std::set<std::string>{"copy.txt", "result.txt"}));
}

TEST_F(ExportAsUser, DanglingLinkGetsTheFileItPointsTo) {
    std::filesystem::create_directory(files_ / "data");
    GiveTo(files_ / "data", kExporter, kExporterGroup);
    const auto link = files_ / "result.txt";
    std::filesystem::create_symlink("data/real.txt", link);
    GiveTo(link, kExporter, kExporterGroup);
    EXPECT_EQ(Export(link, lines_), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(files_ / "data" / "real.txt"), bytes_);
    EXPECT_EQ(Entries(files_ / "data"), std::set<std::string>{"real.txt"});
    EXPECT_EQ(Entries(files_), (std::set<std::string>{"data", "result.txt"}));
}

TEST_F(ExportAsUser, NamedPipeWithoutAReaderIsAnErrorNotAWait) {
    const auto pipe = files_ / "result.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    GiveTo(pipe, kExporter, kExporterGroup);
    const std::optional<std::string> error = Export(pipe, lines_);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(std::generic_category().message(ENXIO)), std::string::npos) << *error;
}

// The window's export shares the in-place rewrite. These tests run this test program again, alone,
// under strace, which kills it with SIGKILL at a chosen step of an in-place rewrite of the file
// named in EMISSION_KILLED_REWRITE_TARGET. False where strace cannot run it here (under an
// emulator, for instance), or where the child was not killed.
constexpr char kKilledRewriteTarget[] = "EMISSION_KILLED_REWRITE_TARGET";

bool KillDuringRewrite(const std::filesystem::path& file, const std::vector<std::string>& straceOptions) {
    if (::access("/usr/bin/strace", X_OK) != 0)
        return false;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();  // this test program
    const std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                               "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> words{"strace", "-f", "-qq", "-o", "/dev/null"};
    words.insert(words.end(), straceOptions.begin(), straceOptions.end());
    words.insert(words.end(), {self, filter});
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(kKilledRewriteTarget, file.c_str(), 1);
        ::execv("/usr/bin/strace", argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
}

// The child's part of a test that kills a rewrite: true in the child, which has then written.
bool IsKilledRewriteChild(const std::vector<std::string>& lines) {
    const char* target = std::getenv(kKilledRewriteTarget);
    if (target == nullptr)
        return false;
    WriteLinesFile(target, lines);  // the child ends inside this call
    return true;
}

// Killed between the write of the new text over the old and the cut, the rewrite leaves the
// complete new text beside the file as "<file>.new"; a later export refuses to touch the file while
// that copy is there, naming it; after the user has put the copy in place, exports work as before
// and leave no copy.
TEST_F(WriteLinesFileTest, InPlaceRewriteKilledBeforeTheCutLeavesTheCompleteTextBeside) {
    if (IsKilledRewriteChild(lines_))
        return;
    const std::string old(4000, 'o');
    const auto file = HardLinkedFile(old);

    if (!KillDuringRewrite(file, {"-e", "inject=ftruncate:signal=SIGKILL"})) {
        ASSERT_EQ(ReadBytes(file), old) << "written, yet not killed";
        GTEST_SKIP() << "strace cannot run this test program here (under an emulator, for instance)";
    }
    const auto copy = folder() / "result.txt.new";
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(ReadBytes(copy), bytes_);
    EXPECT_EQ(ReadBytes(file), bytes_ + old.substr(bytes_.size())) << "killed between the write and the cut";

    try {
        WriteLinesFile(file, lines_);
        ADD_FAILURE() << "the export went on beside a copy left over";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot write file \"" + file.string() + "\". \"" + copy.string() +
                      "\" is left from an interrupted rewrite and holds the file's complete new text; put it in the "
                      "file's place or remove it");
    }
    EXPECT_EQ(ReadBytes(copy), bytes_);

    WriteBytes(file, ReadBytes(copy));
    std::filesystem::remove(copy);
    WriteLinesFile(file, {"again"});
    EXPECT_EQ(ReadBytes(folder() / "second name.txt"), "again\r\n");
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"result.txt", "second name.txt"}));
}

// Killed while the copy is written or named, the rewrite leaves no copy under the copy's name (only
// a temporary file) and the file as it was: the next export writes it.
TEST_F(WriteLinesFileTest, InPlaceRewriteKilledWhileMakingItsCopyLeavesNoCopy) {
    if (IsKilledRewriteChild(lines_))
        return;
    const std::string old(4000, 'o');
    const auto file = HardLinkedFile(old);
    const auto copy = folder() / "result.txt.new";

    // Every call that writes to the copy or gives it its name kills.
    if (!KillDuringRewrite(file, {"-P", copy.string(), "-e",
                                  "inject=write,link,linkat,rename,renameat,renameat2:signal=SIGKILL"})) {
        ASSERT_EQ(ReadBytes(file), old) << "written, yet not killed";
        GTEST_SKIP() << "strace cannot run this test program here (under an emulator, for instance)";
    }
    EXPECT_FALSE(std::filesystem::exists(copy)) << "a copy that may not be whole";
    EXPECT_EQ(ReadBytes(file), old);
    WriteLinesFile(file, lines_);
    EXPECT_EQ(ReadBytes(folder() / "second name.txt"), bytes_);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

// A copy cut short (as earlier versions, which wrote it under its own name, could leave it) was
// left before the file was touched: it is removed and said so, and the next export writes the
// file. A whole copy stays and stops the export.
TEST_F(WriteLinesFileTest, AnIncompleteCopyIsRemovedAndSaidSoAWholeOneKept) {
    const auto file = HardLinkedFile("old\r\n");
    const auto copy = folder() / "result.txt.new";
    for (const std::string& incomplete : {std::string(), std::string("first\t\r\n\r\n\xCA")}) {
        WriteBytes(copy, incomplete);
        try {
            WriteLinesFile(file, lines_);
            ADD_FAILURE() << "an incomplete copy went unsaid";
        } catch (const FileWriteError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot write file \"" + file.string() + "\". \"" + copy.string() +
                          "\" was left incomplete by an interrupted rewrite that had not touched the file yet, so "
                          "the file keeps its earlier text; the copy has been removed: write the file again");
        }
        EXPECT_FALSE(std::filesystem::exists(copy));
        EXPECT_EQ(ReadBytes(file), "old\r\n");
    }
    WriteLinesFile(file, lines_);
    EXPECT_EQ(ReadBytes(folder() / "second name.txt"), bytes_);

    WriteBytes(copy, "whole\r\n");
    EXPECT_THROW(WriteLinesFile(file, {"again"}), LeftoverRewriteCopy);
    EXPECT_EQ(ReadBytes(copy), "whole\r\n");
    EXPECT_EQ(ReadBytes(file), bytes_);
}

#endif  // _WIN32

}  // namespace
}  // namespace emission
