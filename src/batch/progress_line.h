#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace emission::batch {

// A line on a terminal that tells how far a run has come: files done, total, rate and time
// left. It appears only once the run has lasted half a second, and is redrawn at most ten times
// a second.
class ProgressLine {
public:
    // Shown on `terminal` when it is a terminal (and not at all when `enabled` is false).
    ProgressLine(std::FILE* terminal, std::size_t total, bool enabled);

    void update(std::size_t done);
    // Draws the final state and ends the line, if the line was ever shown.
    void finish(std::size_t done);

private:
    using Clock = std::chrono::steady_clock;

    void draw(std::size_t done, Clock::time_point now);

    std::FILE* terminal_;
    std::size_t total_;
    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDrawn_;
};

}  // namespace emission::batch
