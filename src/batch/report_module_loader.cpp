/*
 * Finds the report module, loads it and has its start function build the renderer, which the
 * caller then owns. A module that does not load or lacks the start symbol ends in
 * std::runtime_error.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

#include "batch/batch_report.h"

namespace emission::batch {

namespace {

constexpr char kModuleName[] = "emission-batch-report.so";

// The module beside the running program (a build tree), else where it is installed.
std::filesystem::path ModulePath() {
    std::error_code unknown;
    // This link names the running executable whatever the working directory is; if it cannot be
    // read, the installed path is taken.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (!unknown) {
        std::filesystem::path beside = program.parent_path() / kModuleName;
        if (std::filesystem::exists(beside, unknown))
            return beside;
    }
    return std::filesystem::path(EMISSION_REPORT_MODULE_DIR) / kModuleName;
}

}  // namespace

std::unique_ptr<ReportRenderer> LoadReportModule(const ReportFieldTexts& fields) {
    const std::filesystem::path module = ModulePath();
    // RTLD_NOW makes unresolved functions fail here rather than in a later call. The handle stays
    // open after success, because the renderer's code lies in the module.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error(std::string("test reports: cannot load ") + ::dlerror());
    const auto start = reinterpret_cast<StartReportsFunction>(::dlsym(handle, kStartReportsSymbol));
    if (start == nullptr)
        throw std::runtime_error("test reports: " + module.string() + " has no " + kStartReportsSymbol);
    return std::unique_ptr<ReportRenderer>(start(fields));
}

}  // namespace emission::batch
