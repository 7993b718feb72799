// Start-up time of the program beside a bare Qt Widgets program: from starting the process until
// its window is mapped on the X server named by DISPLAY (bench/run_startup.sh starts one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

extern char** environ;

namespace {

// A connection to the X server that hears of every top-level window being mapped.
class MapWatch {
public:
    MapWatch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to the X server named by DISPLAY");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // Blocks until a top-level window that is not a popup gets mapped.
    void WaitForMappedWindow() {
        while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_wait_for_event(connection_), &std::free}) {
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            if (!reinterpret_cast<xcb_map_notify_event_t*>(event.get())->override_redirect)
                return;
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
};

void StartUntilShown(benchmark::State& state, const char* program, const char* option) {
    MapWatch watch;
    posix_spawn_file_actions_t quiet;  // the programs' own messages would mix with the report
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, program, &quiet, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        watch.WaitForMappedWindow();
        const auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        watch.Discard();
    }
    posix_spawn_file_actions_destroy(&quiet);
}

void ShowOnce(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(3);
}

BENCHMARK_CAPTURE(StartUntilShown, emission_calculator, EMISSION_CALCULATOR_PROGRAM, nullptr)->Apply(ShowOnce);
BENCHMARK_CAPTURE(StartUntilShown, bare_qt_window, BARE_QT_WINDOW_PROGRAM, nullptr)->Apply(ShowOnce);
BENCHMARK_CAPTURE(StartUntilShown, bare_qt_window_with_label, BARE_QT_WINDOW_PROGRAM, "--label")->Apply(ShowOnce);

}  // namespace
