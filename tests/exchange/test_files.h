/*
 * Gives tests their file access: paths of data files, whole files read and written as bytes, and a
 * fixture with a folder of its own. Binary mode keeps CR LF from being translated.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace emission::testing {

inline std::filesystem::path DataFile(const std::string& name) {
    return std::filesystem::path(EMISSION_TEST_DATA_DIR) / name;
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. A file that does
// not open records a failure and yields an empty string.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(out.good()) << file;
}

// A fresh, empty folder for one test, removed with everything in it afterwards.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("emission-test-" + std::to_string(seed()) + std::to_string(seed()));
        // create_directory returns false for a folder that already exists, so a name clash fails
        // here.
        ASSERT_TRUE(std::filesystem::create_directory(folder_));
    }
    void TearDown() override {
        // With an error code, a failed removal neither throws nor fails the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& folder() const { return folder_; }

    std::set<std::string> Entries(const std::filesystem::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path folder_;
};

}  // namespace emission::testing
