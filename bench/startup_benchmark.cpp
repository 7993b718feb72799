// Start-up time of the program beside a bare Qt Widgets program, measured from outside the process
// on the X server named by DISPLAY (bench/run_startup.sh starts one). The benchmark's time runs
// from starting the process until its window is mapped; the counter "first_frame" runs until the
// program has first drawn into that window, so that work moved from before the map to the first
// paint still shows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A connection to the X server that hears of every top-level window being created and mapped,
// and of the first drawing into each of them.
class WindowWatch {
public:
    WindowWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to the X server named by DISPLAY");
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            throw std::runtime_error("the X server has no DAMAGE extension");
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~WindowWatch() { xcb_disconnect(connection_); }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    struct Moments {
        Clock::time_point mapped;
        Clock::time_point firstFrame;
    };

    // Blocks until a top-level window that is not a popup has been mapped and drawn into. Every
    // top-level window gets a damage record when it is created, before the program can draw.
    Moments WaitForShownWindow() {
        Moments moments{};
        xcb_window_t shown = XCB_NONE;
        while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_wait_for_event(connection_), &std::free}) {
            const auto now = Clock::now();
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
                if (!created->override_redirect) {
                    xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(connection_);
                }
            } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
                if (!mapped->override_redirect) {
                    shown = mapped->window;
                    moments.mapped = now;
                }
            } else if (type == damageNotify_ && shown != XCB_NONE &&
                       reinterpret_cast<xcb_damage_notify_event_t*>(event.get())->drawable == shown) {
                moments.firstFrame = now;
                return moments;
            }
        }
        throw std::runtime_error("the X server connection broke");
    }

    // Forgets the events of a program that has ended.
    void Discard() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

private:
    xcb_connection_t* connection_;
    std::uint8_t damageNotify_ = 0;
};

void StartUntilShown(benchmark::State& state, const char* program, const char* option) {
    WindowWatch watch;
    posix_spawn_file_actions_t quiet;  // the programs' own messages would mix with the report
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    double firstFrameSeconds = 0;
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};
        const auto start = Clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, program, &quiet, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        const WindowWatch::Moments moments = watch.WaitForShownWindow();
        state.SetIterationTime(std::chrono::duration<double>(moments.mapped - start).count());
        firstFrameSeconds += std::chrono::duration<double>(moments.firstFrame - start).count();
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        watch.Discard();
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrameSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

void ShowOnce(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(15);
}

BENCHMARK_CAPTURE(StartUntilShown, emission_calculator, EMISSION_CALCULATOR_PROGRAM, nullptr)->Apply(ShowOnce);
BENCHMARK_CAPTURE(StartUntilShown, bare_qt_window, BARE_QT_WINDOW_PROGRAM, nullptr)->Apply(ShowOnce);
BENCHMARK_CAPTURE(StartUntilShown, bare_qt_window_with_label, BARE_QT_WINDOW_PROGRAM, "--label")->Apply(ShowOnce);

}  // namespace
