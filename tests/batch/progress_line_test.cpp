/*
 * Checks when ProgressLine writes and what it writes, using a pseudo-terminal whose other end the
 * test reads. Real sleeps of 600 ms carry a run past the half second before which no line appears.
 * The silent cases wait just as long, so that their silence comes from the kind of stream or the
 * flag and not from the time.
 */
#include "batch/progress_line.h"

#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace emission::batch {
namespace {

// A pseudo-terminal: what the program writes to `terminal` can be read from the other end.
class Terminal {
public:
    Terminal() {
        int slave = -1;
        EXPECT_EQ(openpty(&master_, &slave, nullptr, nullptr, nullptr), 0);
        terminal = fdopen(slave, "w");
    }
    ~Terminal() {
        // Closes the slave descriptor too, as fdopen gave it to the stream; the master is closed
        // separately.
        std::fclose(terminal);
        close(master_);
    }

    // Everything written so far.
    std::string Shown() {
        std::string shown;
        char buffer[512];
        fd_set ready;
        timeval none{};
        for (;;) {
            FD_ZERO(&ready);
            FD_SET(master_, &ready);
            // The zero timeout makes select return at once when nothing waits. Each call drains
            // the terminal, so the next one gives only what was written since.
            if (select(master_ + 1, &ready, nullptr, nullptr, &none) <= 0)
                return shown;
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0)
                return shown;
            shown.append(buffer, static_cast<std::size_t>(got));
        }
    }

    std::FILE* terminal = nullptr;

private:
    int master_ = -1;
};

TEST(ProgressLine, OnATerminalAfterHalfASecondOnly) {
    Terminal screen;
    ProgressLine line(screen.terminal, 40, true);
    line.update(1);
    EXPECT_EQ(screen.Shown(), "") << "a run shorter than half a second shows no line";
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    line.update(10);
    // Text still in the stream's buffer cannot be read here, so the line must have been flushed
    // although it has no newline.
    const std::string shown = screen.Shown();
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(shown.rfind("\r10/40 files, ", 0), 0u) << shown;
    EXPECT_NE(shown.find(" files/s, "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" s left\x1b[K"), std::string::npos) << shown;
    line.finish(40);
    const std::string last = screen.Shown();
    EXPECT_EQ(last.rfind("\r40/40 files, ", 0), 0u) << last;
    EXPECT_NE(last.find("0 s left"), std::string::npos) << last;
    EXPECT_EQ(last.back(), '\n');
}

TEST(ProgressLine, NothingWhenNotATerminalOrWhenQuiet) {
    std::FILE* file = std::tmpfile();
    {
        ProgressLine line(file, 5, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        line.update(3);
        line.finish(5);
    }
    // The position also counts text still buffered in the stream, so an unflushed line would be
    // noticed.
    EXPECT_EQ(std::ftell(file), 0L);
    std::fclose(file);

    Terminal screen;
    ProgressLine quiet(screen.terminal, 5, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    quiet.update(3);
    quiet.finish(5);
    EXPECT_EQ(screen.Shown(), "");
}

}  // namespace
}  // namespace emission::batch
