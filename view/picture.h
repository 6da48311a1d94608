// Pictures of the view: RGBA pixels written as a PNG file.
#pragma once

#include <string>
#include <vector>

namespace view {

// Writes width x height RGBA pixels (top row first) as a PNG file, through
// path + ".part" renamed at the end. False with a message on failure.
bool writePng(const std::vector<unsigned char>& rgba, int width, int height, const std::string& path,
              std::string* error);

} // namespace view
