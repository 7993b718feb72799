// emission-batch: the calculator's import, compute, export and limit assessment for many files
// from the command line, without a window.
#include <cstdio>
#include <iostream>

#include "batch/batch_options.h"
#include "batch/batch_run.h"

int main(int argc, char* argv[]) {
    const emission::batch::ParsedCommandLine command = emission::batch::ParseCommandLine(argc, argv, std::cout, std::cerr);
    if (!command.options)
        return command.exitStatus;
    return emission::batch::RunBatch(*command.options, stdout, stderr);
}
