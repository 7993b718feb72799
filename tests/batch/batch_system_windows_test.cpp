// The Windows way of finding the temporary files that killed runs left: by name, process and
// contents, whoever owns them.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "../exchange/test_files.h"
#include "batch/batch_system.h"
#include "exchange/temporary_file_name.h"

namespace emission::batch {
namespace {

namespace fs = std::filesystem;
using testing::WriteBytes;

using LeftoverTemporaryFilesWindows = testing::TemporaryFolder;

// What a killed run left is removed; what a running process may still write, and what is no
// temporary file of the writer, stays.
TEST_F(LeftoverTemporaryFilesWindows, OnlyTemporaryFilesOfEndedRunsAreRemoved) {
    const std::string exportStart = "\xCA\xD4\xD1\xE9\xCA\xFD\xBE\xDD\xA3\xBA\r\n";
    constexpr unsigned long kEnded = 4000000000;  // no process has this id
    WriteBytes(folder() / TemporaryFileName(kEnded, 1), exportStart + "HC:1\r\n");
    WriteBytes(folder() / ".export-0000abcd.tmp", "");  // an older version's, named by no process
    const std::set<std::string> kept{TemporaryFileName(GetCurrentProcessId(), 2), TemporaryFileName(kEnded, 3),
                                     TemporaryFileName(kEnded, 4), "notes.tmp"};
    WriteBytes(folder() / TemporaryFileName(GetCurrentProcessId(), 2), exportStart);  // still running
    WriteBytes(folder() / TemporaryFileName(kEnded, 3), "someone else's text");
    fs::create_directory(folder() / TemporaryFileName(kEnded, 4));
    WriteBytes(folder() / "notes.tmp", exportStart);

    EXPECT_EQ(RemoveLeftoverTemporaryFiles(folder()), 2u);
    EXPECT_EQ(Entries(folder()), kept);
}

}  // namespace
}  // namespace emission::batch
