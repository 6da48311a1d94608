// The 3D view of a run without a display: films (`corvane run --film`) and
// the key script's snapshots, drawn offscreen (see docs/view.md).
#pragma once

#include <memory>
#include <string>

namespace CLI {
class App;
}
namespace host {
class Simulation;
struct Options;
} // namespace host

struct FilmSettings {
    std::string path;             // FILE.mp4; "" for no film
    std::string camera = "orbit"; // cockpit, orbit or ground
    bool cameraGiven = false;     // --film-camera was given (snapshots follow it then)
    std::string size;             // WxH; "" = the viewport's size
    double fps = 25.0;            // frames per second of simulation time
};

// Adds --film, --film-camera, --film-size and --film-fps to `run`.
void addFilmOptions(CLI::App& run, FilmSettings& film);

// Draws the film's frames and the snapshots of one run. Made only when a
// film or a snapshot is asked for; the offscreen context is made on first
// use. Every failure throws host::Error.
class FilmOutput {
public:
    explicit FilmOutput(const FilmSettings& settings);
    ~FilmOutput();
    // Before the first frame: starts the film at the viewport's size.
    void start(host::Simulation& sim);
    // After each frame: adds the frames of the film that are due.
    void frame(host::Simulation& sim);
    // A picture of the current view with the head-up display; camera "" is
    // the film's camera when given, else the host's camera.
    void snapshot(host::Simulation& sim, const std::string& path, const std::string& camera);
    // Ends the film; the number of frames written.
    int finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Sets the viewport's size (pixels) to --film-size, when it is given.
void applyFilmSize(const FilmSettings& film, host::Options& options);
