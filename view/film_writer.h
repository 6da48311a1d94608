// Films: RGBA frames piped to the ffmpeg command, which encodes them into a
// video file (H.264 in an MP4 file, or whatever the file's name asks for).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace view {

class FilmWriter {
public:
    FilmWriter() = default;
    ~FilmWriter(); // closes the film if still open
    FilmWriter(const FilmWriter&) = delete;
    FilmWriter& operator=(const FilmWriter&) = delete;

    // Starts ffmpeg writing `path` from width x height frames at fps frames
    // per second. False with a message when it cannot be started.
    bool open(const std::string& path, int width, int height, double fps, std::string* error);
    // One frame, RGBA, top row first, width x height pixels.
    bool write(const std::vector<unsigned char>& rgba, std::string* error);
    // Ends the film; false with a message when ffmpeg failed.
    bool close(std::string* error);
    int frames() const { return count; }

private:
    FILE* pipe = nullptr; // ffmpeg's standard input
    int child = -1;       // ffmpeg's process id
    std::string target;
    int w = 0, h = 0, count = 0;
};

} // namespace view
