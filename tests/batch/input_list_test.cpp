#include "batch/input_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../exchange/test_files.h"

namespace emission::batch {
namespace {

namespace fs = std::filesystem;

class InputListTest : public testing::TemporaryFolder {};

// The text a record names a file by is its path's, to the byte: files of listed folders (given
// with and without a last separator), files named (relative ones, one without ".txt"), and a
// folder that cannot be listed, which stands for itself.
TEST_F(InputListTest, EachPathsTextIsThePathsString) {
    for (const char* name : {"d1/a.txt", "d1/b c.txt", "d2/e.txt", "h"}) {
        fs::create_directories((folder() / name).parent_path());
        testing::WriteBytes(folder() / name, "");
    }
    const std::vector<std::string> arguments{(folder() / "d1").string(), (folder() / "d2").string() + "/", "x/g.txt",
                                             (folder() / "h").string(), "relative"};
    const InputList inputs(arguments);
    ASSERT_EQ(inputs.size(), 6u);
    for (std::size_t input = 0; input < inputs.size(); ++input)
        EXPECT_EQ(inputs.pathText(input), inputs.path(input).string()) << input;
    EXPECT_EQ(inputs.pathText(0), (folder() / "d1" / "a.txt").string());
    EXPECT_EQ(inputs.pathText(2), (folder() / "d2").string() + "/e.txt");  // the folder as given
}

// A folder gives its "*.txt" files in name order, without earlier results and without folders,
// also those behind a link, while a link to a file counts as the file.
TEST_F(InputListTest, AFolderGivesItsDataFilesInNameOrder) {
    const fs::path data = folder() / "data";
    fs::create_directories(data / "folder.txt");
    for (const char* name : {"b.txt", "a.txt", "Z.txt", "a.result.txt", "notes.csv", "c.TXT"})
        testing::WriteBytes(data / name, "");
    std::vector<std::string> expected{"Z.txt", "a.txt", "b.txt"};
#ifndef _WIN32  // links need rights there that a test run may not have
    fs::create_directory_symlink(data / "folder.txt", data / "linked folder.txt");
    fs::create_symlink(data / "a.txt", data / "linked file.txt");
    expected = {"Z.txt", "a.txt", "b.txt", "linked file.txt"};
#endif
    const InputList inputs({data.string()});
    std::vector<std::string> names;
    for (std::size_t input = 0; input < inputs.size(); ++input) {
        EXPECT_EQ(inputs.folderOf(input), 1u);
        names.emplace_back(inputs.nameOf(input));
    }
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace emission::batch
