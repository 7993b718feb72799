/*
 * Turns the command line's arguments into one flat list of files. The constructor sends each
 * argument to addFolder or add. All names share one string, and an entry holds only its folder's
 * index and the name's place in that string, from which the path functions join the full path on
 * demand. Folder 0 is an empty prefix, so an argument that is no folder comes out as it was given.
 */
#include "batch/input_list.h"

#include <algorithm>
#include <system_error>

#include "batch/batch_system.h"

namespace emission::batch {

namespace fs = std::filesystem;

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    // The length is compared first because the subtraction would wrap for a name shorter than the
    // ending.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

bool IsEvaluatedName(std::string_view name) { return EndsWith(name, ".txt") && !EndsWith(name, ".result.txt"); }

InputList::InputList(const std::vector<std::string>& arguments) : folders_{fs::path()}, folderTexts_{std::string()} {
    for (const std::string& argument : arguments) {
        std::error_code error;
        if (fs::is_directory(argument, error))
            addFolder(argument);
        else
            add(0, argument);
    }
}

fs::path InputList::path(std::size_t index) const {
    const Entry& entry = entries_[index];
    return folders_[entry.folder] / name(entry);
}

std::string InputList::pathText(std::size_t index) const {
    std::string text;
    pathTextInto(text, index);
    return text;
}

void InputList::pathTextInto(std::string& text, std::size_t index) const {
    const Entry& entry = entries_[index];
    text = folderTexts_[entry.folder];
    text += name(entry);
}

void InputList::addFolder(const std::string& folder) {
    const auto folderIndex = static_cast<std::uint32_t>(folders_.size());
    folders_.emplace_back(folder);
    // "data" and "data/" both give "data/", so pathTextInto can simply append the name.
    folderTexts_.push_back((folders_.back() / "").string());  // the separator as joining a name adds it
    const std::size_t first = entries_.size();
    const bool listed = ListFolder(folder, [&](std::string_view name, bool isFolder, FileIdentity) {
        if (IsEvaluatedName(name) && !isFolder)
            add(folderIndex, name);
    });
    if (!listed) {
        // Drops the entries added before the listing failed; the folder then takes their place as
        // a single file entry.
        entries_.resize(first);
        add(0, folder);
        return;
    }
    // Sorts this folder's entries only, so the arguments keep their order. Names compare by bytes:
    // "B.txt" comes before "a.txt".
    std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(first), entries_.end(),
              [this](const Entry& a, const Entry& b) { return name(a) < name(b); });
}

void InputList::add(std::uint32_t folder, std::string_view name) {
    entries_.push_back({folder, static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(name.size())});
    names_.append(name);
}

std::string_view InputList::name(const Entry& entry) const {
    return std::string_view(names_).substr(entry.offset, entry.length);
}

}  // namespace emission::batch
