#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../exchange/test_files.h"

extern char** environ;

namespace emission::testing {

// What a run of emission-batch printed and how it ended.
struct BatchRun {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// Runs the built emission-batch with the arguments, its output caught in files of `folder`
// (standard output in `recordsFile` instead when one is given). The environment is the test's own
// without its locale settings, so that a run uses the C locale unless `environment` names
// another ("LC_ALL=de_DE.UTF-8"). A `launcher` (a program by its full path and its arguments)
// starts the program instead, with it as its last argument.
inline BatchRun RunBatchProgram(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                                const std::vector<std::string>& environment = {},
                                const std::filesystem::path& recordsFile = {},
                                const std::vector<std::string>& launcher = {}) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        if (text.rfind("LC_", 0) != 0 && text.rfind("LANG=", 0) != 0 && text.rfind("LANGUAGE=", 0) != 0)
            variables.push_back(text);
    }
    variables.insert(variables.end(), environment.begin(), environment.end());

    std::vector<std::string> words = launcher;
    words.push_back(EMISSION_BATCH_PROGRAM);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const std::filesystem::path outFile = recordsFile.empty() ? folder / "batch-stdout" : recordsFile;
    const std::filesystem::path errFile = folder / "batch-stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    BatchRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
        return run;
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (recordsFile.empty()) {
        run.out = ReadBytes(outFile);
        std::filesystem::remove(outFile);
    }
    run.err = ReadBytes(errFile);
    std::filesystem::remove(errFile);
    return run;
}

}  // namespace emission::testing
