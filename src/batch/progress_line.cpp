/*
 * Keeps one terminal line up to date from the counts passed to update, timed by a steady clock
 * that starts when the object is built. update decides whether a drawing is due and leaves it to
 * draw, which sets shown_; finish relies on that flag, so a short run prints nothing, not even a
 * line break.
 */
#include "batch/progress_line.h"

#include <unistd.h>

namespace emission::batch {

namespace {

constexpr auto kFirstShown = std::chrono::milliseconds(500);
constexpr auto kRedrawn = std::chrono::milliseconds(100);

}  // namespace

ProgressLine::ProgressLine(std::FILE* terminal, std::size_t total, bool enabled)
    : terminal_(terminal), total_(total), enabled_(enabled && isatty(fileno(terminal)) == 1) {}

void ProgressLine::update(std::size_t done) {
    if (!enabled_)
        return;
    const Clock::time_point now = Clock::now();
    // Until shown_ is set, lastDrawn_ holds no drawing time, so the redraw interval counts only
    // from the second drawing on.
    if (now - start_ < kFirstShown || (shown_ && now - lastDrawn_ < kRedrawn))
        return;
    draw(done, now);
}

void ProgressLine::finish(std::size_t done) {
    if (!shown_)
        return;
    draw(done, Clock::now());
    std::fputc('\n', terminal_);
    std::fflush(terminal_);
}

void ProgressLine::draw(std::size_t done, Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    // The subtraction is unsigned, so done must not exceed total_. With 200 of 1000 files done
    // after 4 s, the rate is 50 files/s and 16 s are left.
    const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0.0;
    // "\r" goes back to the start of the line, "\x1b[K" erases what a longer line left there.
    std::fprintf(terminal_, "\r%zu/%zu files, %.0f files/s, %.0f s left\x1b[K", done, total_, rate, left);
    std::fflush(terminal_);
    shown_ = true;
    lastDrawn_ = now;
}

}  // namespace emission::batch
