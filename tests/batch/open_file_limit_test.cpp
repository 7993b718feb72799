#include "batch/open_file_limit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace emission::batch {
namespace {

// A soft limit below the hard one is raised to it; the test's own limit is put back after.
TEST(OpenFileLimit, SoftLimitIsRaisedToTheHardOne) {
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &previous), 0);
    if (previous.rlim_max < 64)
        GTEST_SKIP() << "hard limit too low to lower the soft one";
    rlimit low = previous;
    low.rlim_cur = 32;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    RaiseOpenFileLimit();
    rlimit raised{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &raised), 0);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &previous), 0);
    EXPECT_EQ(raised.rlim_cur, previous.rlim_max);
    EXPECT_EQ(raised.rlim_max, previous.rlim_max);
}

}  // namespace
}  // namespace emission::batch
