#pragma once

#include <stdexcept>

namespace emission {

// The failures the core reports, one kind for each thing the user can mend. Both front ends answer
// them as their commands say (the compute and import boxes, the default error box, a record's
// reason). Anything else thrown (memory exhausted, a broken invariant) is a program fault: it is
// never answered as bad data, and reaches the user as a fault of the program.

// The data is at fault: a text that is no number, arithmetic that fails on the values (division by
// zero, an invalid operation, an overflow).
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file cannot be read or written, or holds no valid data: the import's, the export's, the saved
// test data's, a report's.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace emission
