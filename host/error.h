#pragma once

#include <stdexcept>
#include <string>

namespace host {

// A problem with the host's input (a file, an option, a missing module),
// carrying one line of text for the user, "file:line: what" where it can.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A vessel class without a configuration file: mostly a wrong installation
// tree, so the command suggests another.
struct MissingConfiguration : Error {
    using Error::Error;
};

} // namespace host
