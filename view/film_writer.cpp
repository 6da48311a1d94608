/*
 * Encodes a film by piping raw RGBA frames into an ffmpeg child process. open starts ffmpeg with
 * its standard input on a pipe and records the frame size. write sends whole frames of exactly
 * width × height × 4 bytes. close ends the input, waits for ffmpeg to exit and reports its exit
 * status. The destructor calls close, so an open film is finished even if close is never called.
 */
#include "view/film_writer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace view {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

FilmWriter::~FilmWriter() {
    close(nullptr);
}

// A second open is refused while a pipe exists. The !(…) form also rejects a NaN frame rate.
bool FilmWriter::open(const std::string& path, int width, int height, double fps, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what;
        return false;
    };
    if (pipe)
        return fail("a film is already being written");
    if (width < 2 || height < 2 || !(fps > 0 && fps <= 1000))
        return fail("a film needs at least 2x2 pixels and 0 to 1000 frames per second");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.6g", fps);
    // Raw RGBA frames in on standard input; H.264 in 4:2:0 (which needs even
    // sides, hence the padding) for the common video containers.
    std::vector<std::string> args = {"ffmpeg",      "-y",       "-loglevel",     "error",
                                     "-f",          "rawvideo", "-pixel_format", "rgba",
                                     "-video_size", size,       "-framerate",    rate,
                                     "-i",          "-",        "-vf",           "pad=ceil(iw/2)*2:ceil(ih/2)*2"};
    // Codec options are added only for these three extensions; any other name is left to ffmpeg's
    // defaults for its container.
    if (endsWith(path, ".mp4") || endsWith(path, ".mkv") || endsWith(path, ".mov"))
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p"});
    if (endsWith(path, ".mp4") || endsWith(path, ".mov"))
        args.insert(args.end(), {"-movflags", "+faststart"});
    args.push_back(path);
    // argv points into the strings held by args, so args must stay alive until posix_spawnp has
    // run.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0)
        return fail(std::string("cannot make a pipe for ffmpeg: ") + std::strerror(errno));
    // The write end is close-on-exec so ffmpeg does not inherit it. If it did, ffmpeg would hold
    // its own input open and never see end of file.
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    // posix_spawnp returns an error number rather than setting errno, so status is what goes to
    // strerror.
    const int status = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (status != 0) {
        ::close(fds[1]);
        return fail(std::string("cannot start ffmpeg (is it installed?): ") + std::strerror(status));
    }
    child = pid;
    pipe = fdopen(fds[1], "wb");
    target = path;
    w = width;
    h = height;
    count = 0;
    // A broken pipe (ffmpeg gone) is reported by write, not by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

bool FilmWriter::write(const std::vector<unsigned char>& rgba, std::string* error) {
    // For example, a 640 × 480 film takes frames of exactly 1228800 bytes.
    if (!pipe || rgba.size() != static_cast<size_t>(w) * h * 4) {
        if (error)
            *error = pipe ? "a film frame of the wrong size" : "no film is being written";
        return false;
    }
    if (std::fwrite(rgba.data(), 1, rgba.size(), pipe) != rgba.size()) {
        if (error)
            *error = "ffmpeg stopped taking frames for " + target;
        return false;
    }
    ++count;
    return true;
}

bool FilmWriter::close(std::string* error) {
    if (!pipe)
        return true;
    // Closing the stream gives ffmpeg end of input, so it can finish the file and exit. waitpid is
    // retried when a signal interrupts it.
    std::fclose(pipe);
    pipe = nullptr;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    child = -1;
    // Death by a signal counts as a failure, as does a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (error)
            *error = "ffmpeg could not write " + target;
        return false;
    }
    return true;
}

} // namespace view
