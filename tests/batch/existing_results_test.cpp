#include "batch/existing_results.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../exchange/test_files.h"

namespace emission::batch {
namespace {

namespace fs = std::filesystem;

class ExistingResultsTest : public testing::TemporaryFolder {};

// Only a result name missing from a listed folder is known to be new; every other file may exist.
TEST_F(ExistingResultsTest, OnlyNamesMissingFromAListedFolderAreNew) {
    const fs::path listed = folder() / "listed";
    fs::create_directories(listed / "sub.result.txt");  // a folder of that name counts as well
    testing::WriteBytes(listed / "old.result.txt", "");
    testing::WriteBytes(listed / "input.txt", "");
    fs::create_symlink(folder() / "nowhere", listed / "link.result.txt");
    ExistingResults existing;
    existing.addFolder(listed / "");  // a trailing separator names the same folder
    existing.addFolder(folder() / "missing");

    for (const char* name : {"old.result.txt", "sub.result.txt", "link.result.txt"})
        EXPECT_TRUE(existing.mayExist(listed / name)) << name;
    EXPECT_FALSE(existing.mayExist(listed / "input.result.txt"));
    EXPECT_FALSE(existing.mayExist(listed / "new.result.txt"));
    EXPECT_TRUE(existing.mayExist(folder() / "missing" / "new.result.txt"));  // could not be listed
    EXPECT_TRUE(existing.mayExist(folder() / "new.result.txt"));             // never listed
    EXPECT_TRUE(existing.mayExist(listed / "deeper" / "new.result.txt"));
}

}  // namespace
}  // namespace emission::batch
