// emission-batch: the calculator's import, compute, export and limit assessment for many files
// from the command line, without a window.
#include <cstdio>
#include <exception>
#include <iostream>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "batch/batch_options.h"
#include "batch/batch_run.h"

int main(int argc, char* argv[]) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // records end their lines with "\n" alone, as elsewhere
#endif
    const emission::batch::ParsedCommandLine command = emission::batch::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (!command.options)
        return command.exitStatus;
    try {
        return emission::batch::RunBatch(*command.options, stdout, stderr);
    } catch (const std::exception& error) {  // the run could not start, e.g. no character converter
        std::fprintf(stderr, "emission-batch: %s\n", error.what());
        return 1;
    }
}
