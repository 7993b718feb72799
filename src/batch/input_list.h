#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace emission::batch {

// Whether a listed folder's file of that name is one of its data files: "*.txt" but not
// "*.result.txt".
bool IsEvaluatedName(std::string_view name);

// The files to evaluate, in order: each command-line FILE that is no folder as given, and for a
// folder every "*.txt" directly in it, sorted by name, without the outputs of earlier runs
// ("*.result.txt"). A folder that cannot be listed stands for itself, so that its evaluation fails
// like that of a file that cannot be read. The names are kept back to back, so that a list of
// many files stays small.
class InputList {
public:
    explicit InputList(const std::vector<std::string>& arguments);

    std::size_t size() const { return entries_.size(); }
    // The file's path as it is shown: the folder argument joined with the name.
    std::filesystem::path path(std::size_t index) const;
    // The same as text, path(index).string(), joined as text: a record names every file, and
    // building a path parses it into parts.
    std::string pathText(std::size_t index) const;
    // The same into `text`, whose room is reused: no memory is taken where it suffices.
    void pathTextInto(std::string& text, std::size_t index) const;
    // The folder arguments that were listed, as given.
    std::vector<std::filesystem::path> listedFolders() const { return {folders_.begin() + 1, folders_.end()}; }
    // The listed folder the file was found in (from 1, in the order of listedFolders), or 0 for a
    // file named on the command line; and its name there (for a file named, the argument).
    std::uint32_t folderOf(std::size_t index) const { return entries_[index].folder; }
    std::string_view nameOf(std::size_t index) const { return name(entries_[index]); }
    std::size_t folderCount() const { return folders_.size(); }  // with the 0 of the files named

private:
    struct Entry {
        std::uint32_t folder;  // index into folders_
        std::uint32_t offset;  // of the name in names_
        std::uint32_t length;
    };

    void addFolder(const std::string& folder);
    void add(std::uint32_t folder, std::string_view name);
    std::string_view name(const Entry& entry) const;

    std::vector<std::filesystem::path> folders_;  // folders_[0] is empty: arguments that are files
    std::vector<std::string> folderTexts_;        // each folder as text with its separator after it
    std::string names_;
    std::vector<Entry> entries_;
};

}  // namespace emission::batch
