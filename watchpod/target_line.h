// The scenario item that names the camera's target: "TARGET <name>".
#pragma once

#include <cstddef>

namespace watchpod {

// Whether `line` is a target item: its first six characters are "TARGET" in
// any case. When it is and a word follows (after any blanks; the key may be
// followed by the word without a blank, "TARGETProbe"), the word's first
// `maxChars` characters and a NUL are written to `name`, which has room for
// maxChars + 1 characters; a target item without a word leaves `name` as
// it is.
bool readTargetLine(const char* line, char* name, size_t maxChars);

} // namespace watchpod
