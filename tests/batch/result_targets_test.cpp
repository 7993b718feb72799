#include "batch/result_targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../exchange/test_files.h"

namespace emission::batch {
namespace {

namespace fs = std::filesystem;
using testing::WriteBytes;

class ResultTargetsTest : public testing::TemporaryFolder {};

// Every input's result file is ResultFilePath's, to the byte: files of listed folders (given with
// and without a last separator, names with blanks and dots) through their folder's text, files
// named on the command line (relative ones, a name without ".txt") the full way; beside the
// inputs, into an absolute --out folder and into a relative one.
TEST_F(ResultTargetsTest, EveryResultFileIsTheOneResultFilePathGives) {
    for (const char* name : {"d1/a.txt", "d1/b c.txt", "d1/d..txt", "d2/e.txt", "d2/f.txt", "x/g.txt", "h"}) {
        fs::create_directories((folder() / name).parent_path());
        WriteBytes(folder() / name, "");
    }
    const std::vector<std::string> arguments{(folder() / "d1").string(), (folder() / "d2").string() + "/",
                                             "x/g.txt", (folder() / "h").string(), "relative.txt"};
    const InputList inputs(arguments);
    ASSERT_EQ(inputs.size(), 8u);
    const std::vector<std::optional<fs::path>> outFolders{std::nullopt, folder() / "out", fs::path("out")};
    for (const auto& outFolder : outFolders) {
        EvaluationSettings settings;
        settings.workingFolder = folder();
        settings.outFolder = outFolder;
        const ResultTargets targets(inputs, settings);
        for (std::size_t input = 0; input < inputs.size(); ++input)
            EXPECT_EQ(targets.of(input).native(), ResultFilePath(inputs.path(input), settings).native())
                << inputs.path(input) << " with --out " << (outFolder ? outFolder->string() : "none");
    }
}

}  // namespace
}  // namespace emission::batch
