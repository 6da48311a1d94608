// Small text helpers shared by the host's file readers.
#pragma once

#include <string>
#include <vector>

namespace host {

// Whether c is a blank: space, tab, CR, LF, VT or FF.
bool blank(char c);
std::string trim(const std::string& s);
// Splits at runs of blanks.
std::vector<std::string> words(const std::string& s);
// Whole-text conversions: false unless all of s is one finite number.
bool parseDouble(const std::string& s, double& out);
bool parseInt(const std::string& s, int& out);
bool equalsIgnoreCase(const std::string& a, const std::string& b);
// Text from a file as a message shows it: at most about `max` bytes,
// followed by "..." when cut; control characters and bytes that are not
// UTF-8 as "\xNN".
std::string shown(const std::string& text, size_t max = 64);
// Reads a whole file; throws host::Error when it cannot.
std::string readFile(const std::string& path);
// Puts the file `from` in place of `to`, replacing `to` when it exists (a
// rename does so on POSIX systems; Windows' rename refuses). False when it
// cannot.
bool replaceFile(const std::string& from, const std::string& to);
// Splits text into lines (without line ends; a trailing "\r" is dropped).
std::vector<std::string> splitLines(const std::string& text);

} // namespace host
