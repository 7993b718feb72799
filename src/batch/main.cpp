// emission-batch: the calculator's import, compute, export and limit assessment for many files
// from the command line, without a window.
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "batch/batch_system.h"

int main(int argc, char* argv[]) {
    // Before anything is read or written: a stop signal from here on ends the run as documented.
    emission::batch::CatchStopSignals();
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // records end their lines with "\n" alone, as elsewhere
#endif
    const emission::batch::ParsedCommandLine command = emission::batch::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (!command.options)
        return command.exitStatus;
    // Once files are evaluated nothing throws (a file that fails gets its record, memory running
    // short included), so an exception here means that the run could not start.
    try {
        return emission::batch::RunBatch(*command.options, stdout, stderr);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr,
                     "emission-batch: out of memory before the first file (is the limit on virtual memory, "
                     "ulimit -v, too low?)\n");
    } catch (const std::exception& error) {  // e.g. no character converter
        std::fprintf(stderr, "emission-batch: cannot start: %s\n", error.what());
    }
    return emission::batch::kCannotStartExitStatus;
}
