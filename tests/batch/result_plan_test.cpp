#include "batch/result_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../exchange/test_files.h"
#include "batch/batch_system.h"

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

// Inputs that are the result file (or, with reports, the test report) of an input, or its own:
// by name however it is spelled, and as the same file under another name. Each such input and
// the input whose output it is fail, naming each other; no other input clashes.
struct OutputInputCase {
    const char* name;
    // Made in the case's folder: "f" a file, "d/" a folder, "f=>t" a hard link to t, "f->t" a
    // symbolic link to t.
    std::vector<std::string> made;
    // The inputs, relative to the case's folder, which is the working folder; a leading "@" makes
    // one absolute. A folder is listed.
    std::vector<std::string> arguments;
    const char* out;  // --out, or null
    bool reports;
    bool byIdentity;  // found only where the system tells files apart by more than their names
    struct Expected {
        std::size_t input, named;
        const char* saying;
    };
    std::vector<Expected> expected;
};

class OutputInputTest : public ResultPlanTest {
protected:
    void SetUp() override {
        ResultPlanTest::SetUp();
        previous_ = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(previous_);
        ResultPlanTest::TearDown();
    }

private:
    fs::path previous_;
};

// False where the system cannot make the link.
bool Make(const fs::path& folder, const std::string& made) {
    std::error_code error;
    if (made.ends_with("/"))
        fs::create_directories(folder / made);
    else if (const std::size_t arrow = made.find("->"); arrow != std::string::npos)
        fs::create_symlink(folder / made.substr(arrow + 2), folder / made.substr(0, arrow), error);
    else if (const std::size_t link = made.find("=>"); link != std::string::npos)
        fs::create_hard_link(folder / made.substr(link + 2), folder / made.substr(0, link), error);
    else
        WriteBytes(folder / made, "");
    return !error;
}

TEST_F(OutputInputTest, AnInputThatIsAnOutputFileAndTheInputWritingItNameEachOther) {
    const char* const isResult = "is the result file of";
    const char* const resultIs = "its result file (";
    const char* const isReport = "is the test report of";
    const char* const reportIs = "its test report (";
    const OutputInputCase cases[] = {
        {"named beside, relative", {"X/", "X/x", "X/x.result.txt"}, {"X/x", "X/x.result.txt"}, nullptr, false, false,
         {{0, 1, resultIs}, {1, 0, isResult}}},
        {"named beside, absolute and relative", {"X/", "X/x.txt", "X/x.result.txt"}, {"X/x.result.txt", "@X/x.txt"},
         nullptr, false, false, {{0, 1, isResult}, {1, 0, resultIs}}},
        {"./ and .. in the path", {"X/", "Y/", "X/x", "X/x.result.txt"}, {"./X/x", "Y/../X/./x.result.txt"}, nullptr,
         false, false, {{0, 1, resultIs}, {1, 0, isResult}}},
        {"through a linked folder", {"X/", "X/x", "X/x.result.txt", "L->X"}, {"X/x", "@L/x.result.txt"}, nullptr, false,
         false, {{0, 1, resultIs}, {1, 0, isResult}}},
        {"a listed file into --out", {"X/", "out/", "X/x.txt", "X/y.txt", "out/x.result.txt"}, {"X", "out/x.result.txt"},
         "out", false, false, {{0, 2, resultIs}, {2, 0, isResult}}},
        {"the test report", {"X/", "X/x", "X/x.report.pdf"}, {"X/x", "X/x.report.pdf"}, nullptr, true, false,
         {{0, 1, reportIs}, {1, 0, isReport}}},
        {"a report's name without reports", {"X/", "X/x", "X/x.report.pdf"}, {"X/x", "X/x.report.pdf"}, nullptr, false,
         false, {}},
        {"a hard link named", {"X/", "X/x", "X/x.result.txt", "X/h.txt=>X/x.result.txt"}, {"X/h.txt", "X/x"}, nullptr,
         false, true, {{0, 1, isResult}, {1, 0, resultIs}}},
        {"a symbolic link in a listed folder", {"D/", "D/y.txt", "D/y.result.txt", "S/", "S/s.txt->D/y.result.txt"},
         {"D", "S"}, nullptr, false, true, {{0, 1, resultIs}, {1, 0, isResult}}},
        {"a hard link in a listed folder to a report",
         {"D/", "D/a.txt", "D/y.txt", "D/y.report.pdf", "D/b.txt=>D/y.report.pdf"}, {"D"}, nullptr, true, true,
         {{1, 2, isReport}, {2, 1, reportIs}}},
        {"a result file linked to an input", {"X/", "X/z", "X/w.txt", "X/z.result.txt->X/w.txt"}, {"X/z", "X/w.txt"},
         nullptr, false, true, {{0, 1, resultIs}, {1, 0, isResult}}},
        {"its own result file", {"X/", "X/s.txt", "X/s.result.txt=>X/s.txt"}, {"X"}, nullptr, false, true,
         {{0, 0, "is its own result file"}}},
        {"earlier outputs, no links", {"D/", "D/a.txt", "D/b.txt", "D/a.result.txt", "D/b.report.pdf"}, {"D"}, nullptr,
         true, false, {}},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const OutputInputCase& c = cases[index];
        SCOPED_TRACE(c.name);
        const fs::path work = folder() / std::to_string(index);
        fs::create_directory(work);
        if (!std::ranges::all_of(c.made, [&](const std::string& made) { return Make(work, made); }))
            continue;  // no links here
        if (c.byIdentity && !IdentityOf(work).known())
            continue;  // files told apart by their names only
        fs::current_path(work);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument.starts_with("@") ? (work / argument.substr(1)).string() : argument);
        const InputList inputs(arguments);
        EvaluationSettings settings;
        settings.workingFolder = work;
        if (c.out)
            settings.outFolder = c.out;
        if (c.reports)
            settings.renderReport = [](const Workbook&, const fs::path&) { return std::string(); };
        const ResultPlan plan(inputs, ResultTargets(inputs, settings));
        std::vector<bool> clashes(inputs.size());
        for (const auto& expected : c.expected) {
            const std::string clash = plan.clash(expected.input);
            EXPECT_NE(clash.find(expected.saying), std::string::npos) << expected.input << ": " << clash;
            if (expected.named != expected.input) {
                EXPECT_TRUE(Names(clash, inputs.path(expected.named))) << expected.input << ": " << clash;
            }
            clashes[expected.input] = true;
        }
        for (std::size_t input = 0; input < inputs.size(); ++input) {
            if (!clashes[input]) {
                EXPECT_EQ(plan.clash(input), "") << input;
            }
        }
    }
}

}  // namespace
}  // namespace emission::batch
