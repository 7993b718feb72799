#include "batch/result_plan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../exchange/test_files.h"

namespace emission::batch {
namespace {

namespace fs = std::filesystem;
using testing::WriteBytes;

class ResultPlanTest : public testing::TemporaryFolder {
protected:
    EvaluationSettings Settings() const {
        EvaluationSettings settings;
        settings.workingFolder = folder();
        return settings;
    }
    bool Names(const std::string& clash, const fs::path& other) const {
        return clash.find("\"" + other.string() + "\"") != std::string::npos;
    }
};

TEST_F(ResultPlanTest, InputsWithOneResultFileInTheOutputFolderNameEachOther) {
    for (const char* name : {"d1/r.txt", "d2/r.txt", "d2/s.txt"}) {
        fs::create_directories((folder() / name).parent_path());
        WriteBytes(folder() / name, "");
    }
    EvaluationSettings settings = Settings();
    settings.outFolder = folder() / "out";
    fs::create_directory(*settings.outFolder);
    const InputList inputs({(folder() / "d1/r.txt").string(), (folder() / "d2/r.txt").string(),
                            (folder() / "d2/s.txt").string()});
    const ResultPlan plan(inputs, ResultTargets(inputs, settings));
    EXPECT_TRUE(Names(plan.clash(0), inputs.path(1))) << plan.clash(0);
    EXPECT_TRUE(Names(plan.clash(1), inputs.path(0))) << plan.clash(1);
    EXPECT_EQ(plan.clash(2), "");
    ASSERT_EQ(plan.folders().size(), 1u);
    EXPECT_TRUE(fs::equivalent(plan.folders()[0], *settings.outFolder));
}

TEST_F(ResultPlanTest, ANameWithAndWithoutTxtAndAFileNamedTwiceClash) {
    for (const char* name : {"a.txt", "a", "b.txt", "c.txt"})
        WriteBytes(folder() / name, "");
    const InputList inputs({(folder() / "a.txt").string(), (folder() / "a").string(), (folder() / "b.txt").string(),
                            (folder() / "c.txt").string(), (folder() / "c.txt").string()});
    const ResultPlan plan(inputs, ResultTargets(inputs, Settings()));
    EXPECT_TRUE(Names(plan.clash(0), inputs.path(1))) << plan.clash(0);
    EXPECT_TRUE(Names(plan.clash(1), inputs.path(0))) << plan.clash(1);
    EXPECT_EQ(plan.clash(2), "");
    for (const std::size_t twice : {3u, 4u})
        EXPECT_NE(plan.clash(twice).find("named more than once"), std::string::npos) << plan.clash(twice);
}

// Among many inputs, three with one result file: the first names the second, the later ones the
// first; no other input clashes.
TEST_F(ResultPlanTest, ThreeInputsOfOneResultFileAmongManyNameTheFirst) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back((folder() / ("f" + std::to_string(i) + ".txt")).string());
    names.insert(names.begin() + 10, (folder() / "x.txt").string());
    names.insert(names.begin() + 150, (folder() / "x").string());
    names.push_back((folder() / "x.txt").string());
    for (const std::string& name : names)
        WriteBytes(name, "");
    const InputList inputs(names);
    const ResultPlan plan(inputs, ResultTargets(inputs, Settings()));
    EXPECT_TRUE(Names(plan.clash(10), inputs.path(150))) << plan.clash(10);
    EXPECT_TRUE(Names(plan.clash(150), inputs.path(10))) << plan.clash(150);
    EXPECT_NE(plan.clash(names.size() - 1).find("named more than once"), std::string::npos)
        << plan.clash(names.size() - 1);
    for (std::size_t input = 0; input + 1 < names.size(); ++input) {
        if (input != 10 && input != 150) {
            EXPECT_EQ(plan.clash(input), "") << input;
        }
    }
}

// Files found by listing folders: two listed folders with one output folder; and, where symbolic
// links can be made, the same file listed through a folder and through a link to it, and named on
// the command line as well. Each clash names the other input and the result file as its folder's
// links resolve.
TEST_F(ResultPlanTest, ListedFoldersClashThroughLinksNamedFilesAndOneOutputFolder) {
    for (const char* name : {"d/r.txt", "d/s.txt", "e/r.txt", "e/t.txt"}) {
        fs::create_directories((folder() / name).parent_path());
        WriteBytes(folder() / name, "");
    }
    {
        EvaluationSettings settings = Settings();
        settings.outFolder = folder() / "out";
        fs::create_directory(*settings.outFolder);
        const InputList inputs({(folder() / "d").string(), (folder() / "e").string()});  // d/r, d/s, e/r, e/t
        const ResultPlan plan(inputs, ResultTargets(inputs, settings));
        EXPECT_TRUE(Names(plan.clash(0), inputs.path(2))) << plan.clash(0);
        EXPECT_TRUE(Names(plan.clash(2), inputs.path(0))) << plan.clash(2);
        EXPECT_TRUE(Names(plan.clash(0), fs::canonical(*settings.outFolder) / "r.result.txt")) << plan.clash(0);
        EXPECT_EQ(plan.clash(1), "");
        EXPECT_EQ(plan.clash(3), "");
    }
    std::error_code noLinks;
    fs::create_directory_symlink(folder() / "d", folder() / "link", noLinks);
    if (noLinks)
        GTEST_SKIP() << "no symbolic links here: " << noLinks.message();
    // d: r.txt, s.txt; link: r.txt, s.txt; then d/r.txt named.
    const InputList inputs({(folder() / "d").string(), (folder() / "link").string(), (folder() / "d/r.txt").string()});
    ASSERT_EQ(inputs.size(), 5u);
    const ResultPlan plan(inputs, ResultTargets(inputs, Settings()));
    EXPECT_TRUE(Names(plan.clash(0), inputs.path(2))) << plan.clash(0);  // d/r.txt, link/r.txt
    EXPECT_TRUE(Names(plan.clash(2), inputs.path(0))) << plan.clash(2);
    EXPECT_TRUE(Names(plan.clash(0), fs::canonical(folder() / "d") / "r.result.txt")) << plan.clash(0);
    // The named d/r.txt is the listed one named again.
    EXPECT_NE(plan.clash(4).find("named more than once"), std::string::npos) << plan.clash(4);
    EXPECT_TRUE(Names(plan.clash(1), inputs.path(3))) << plan.clash(1);  // d/s.txt, link/s.txt
    EXPECT_TRUE(Names(plan.clash(3), inputs.path(1))) << plan.clash(3);
}

}  // namespace
}  // namespace emission::batch
