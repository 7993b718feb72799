/*
 * Checks how CommitGroup puts finished result files in place and hands their records on. Each test
 * prepares files under a temporary folder, adds records by item number and lets a callback note
 * what it sees at the moment of delivery. The callback can run on another thread than the one
 * adding, so the tests read what it noted after finish(), or before a group is full.
 */
#include "batch/commit_group.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "../exchange/test_files.h"

namespace emission::batch {
namespace {

namespace fs = std::filesystem;

class CommitGroupTest : public testing::TemporaryFolder {
protected:
    // A successful file's record whose result file waits to be put in place.
    FileRecord RecordWithFile(const std::string& name) {
        // The status stays at its default, which the last test relies on being Ok.
        FileRecord record;
        record.values = {"1.0000", "0.1000", "5.0000", ""};
        record.resultFile = PrepareWholeFile(folder() / name, "result of " + name + "\r\n");
        EXPECT_TRUE(record.resultFile.has_value());
        return record;
    }

    struct Delivered {
        std::size_t item;
        FileStatus status;
        std::string message;
        // Sampled inside the callback; a look after finish() could not show that the file came
        // before its record.
        bool fileInPlace;
    };
    std::vector<Delivered> delivered_;
};

TEST_F(CommitGroupTest, RecordsGoOnInOrderOnlyOnceTheirFilesAreInPlace) {
    const std::vector<std::string> names{"a.result.txt", "", "c.result.txt"};  // the second failed earlier
    CommitGroup group(3, 3, [&](std::size_t item, const FileRecord& record) {
        // The empty name needs its own check, since folder() / "" is the folder itself, which
        // exists.
        const bool inPlace = !names[item].empty() && fs::exists(folder() / names[item]);
        delivered_.push_back({item, record.status, record.message, inPlace});
    });
    group.add(0, RecordWithFile(names[0]));
    group.add(1, FailedRecord(FileStatus::ImportFailed, "notice"));
    // Two of three records are in, so no commit has started and delivered_ can be read without a
    // lock.
    EXPECT_TRUE(delivered_.empty());
    EXPECT_FALSE(fs::exists(folder() / names[0]));

    group.add(2, RecordWithFile(names[2]));  // the group is full and goes to be committed
    group.finish();
    ASSERT_EQ(delivered_.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(delivered_[i].item, i);
    EXPECT_TRUE(delivered_[0].fileInPlace);
    EXPECT_EQ(delivered_[1].status, FileStatus::ImportFailed);
    EXPECT_TRUE(delivered_[2].fileInPlace);
    EXPECT_EQ(testing::ReadBytes(folder() / names[2]), "result of c.result.txt\r\n");
}

// Groups fill while earlier ones are still being committed; the records still come in order.
TEST_F(CommitGroupTest, ManyGroupsHandOnEveryRecordOnceInOrder) {
    // 41 is no multiple of 4, so groups of four would leave one record for finish() to commit.
    constexpr std::size_t kRecords = 41;
    CommitGroup group(4, 8, [&](std::size_t item, const FileRecord& record) {
        const bool inPlace = fs::exists(folder() / ("r" + std::to_string(item) + ".result.txt"));
        delivered_.push_back({item, record.status, record.message, inPlace});
    });
    for (std::size_t item = 0; item < kRecords; ++item)
        group.add(item, RecordWithFile("r" + std::to_string(item) + ".result.txt"));
    group.finish();
    ASSERT_EQ(delivered_.size(), kRecords);
    for (std::size_t i = 0; i < kRecords; ++i) {
        EXPECT_EQ(delivered_[i].item, i);
        EXPECT_TRUE(delivered_[i].fileInPlace) << i;
    }
}

// While a commit is slow, records keep being taken up to the limit, and all that waited go
// together in the next group.
TEST_F(CommitGroupTest, RecordsTakenDuringASlowCommitGoTogetherInTheNextOne) {
    // Declared before the group, and so destroyed after it, because the callback uses them by
    // reference.
    std::promise<void> firstCommitting;
    std::promise<void> release;
    std::vector<bool> lastInPlaceAtDelivery;
    CommitGroup group(2, 6, [&](std::size_t item, const FileRecord&) {
        if (item == 0) {  // the first commit takes long
            firstCommitting.set_value();
            release.get_future().wait();
        }
        lastInPlaceAtDelivery.push_back(fs::exists(folder() / "r7.result.txt"));
    });
    const auto add = [&](std::size_t item) { group.add(item, RecordWithFile("r" + std::to_string(item) + ".result.txt")); };
    add(0);
    add(1);
    firstCommitting.get_future().wait();
    // Items 2 to 7 fill the limit of six exactly. If items 0 and 1, still being committed, counted
    // too, add() would block before release is set and the test would hang.
    for (std::size_t item = 2; item < 8; ++item)  // returns: six may wait
        add(item);
    release.set_value();
    group.finish();
    // Items 0 and 1 are delivered before r7 is in place. Item 2 already sees it, so 2 to 7 went as
    // one group; in pairs, item 2 would have given false.
    EXPECT_EQ(lastInPlaceAtDelivery, (std::vector<bool>{false, false, true, true, true, true, true, true}));
}

TEST_F(CommitGroupTest, FileThatCannotTakeItsPlaceMakesItsRecordAnExportFailure) {
    CommitGroup group(10, 10, [&](std::size_t item, const FileRecord& record) {
        delivered_.push_back({item, record.status, record.message, false});
    });
    group.add(0, RecordWithFile("blocked.result.txt"));
    group.add(1, RecordWithFile("free.result.txt"));
    // Made after the file was prepared, so the failure comes at the commit; having content, the
    // directory can't simply be replaced.
    fs::create_directory(folder() / "blocked.result.txt");
    testing::WriteBytes(folder() / "blocked.result.txt" / "inside", "kept");
    group.finish();

    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[0].status, FileStatus::ExportFailed);
    EXPECT_NE(delivered_[0].message.find((folder() / "blocked.result.txt").string()), std::string::npos)
        << delivered_[0].message;
    EXPECT_EQ(delivered_[1].status, FileStatus::Ok);
    EXPECT_EQ(testing::ReadBytes(folder() / "blocked.result.txt" / "inside"), "kept");
    // The failed file's temporary must be gone as well.
    EXPECT_EQ(Entries(folder()), (std::set<std::string>{"blocked.result.txt", "free.result.txt"}));
}

}  // namespace
}  // namespace emission::batch
