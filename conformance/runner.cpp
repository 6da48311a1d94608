/*
 * Runs the selected checks and prints a line for each, either in this process or, by default, each
 * in a forked child that re-executes the program with --run-check and writes its one-line result
 * to descriptor 3. runChecks picks the way per run; runInChild sets up the pipe, the output file
 * and a temporary working folder, waits with a deadline, and turns the result line, the exit
 * status or the signal into an Outcome. In the child, runCheckForParent installs reportCrash for
 * fatal signals, so a crash still writes a "failed crashed:" line naming the current step before
 * the process dies of that signal.
 */
#include "conformance/runner.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "conformance/harness.h"

namespace conformance {

namespace {

// The outcome as the child process writes it: "passed DETAIL" or
// "failed REASON", one line.
std::string encode(const Outcome& o) {
    // Newlines become spaces so the result stays one line: a detail "x\ny" is sent as "passed x
    // y".
    std::string line = (o.passed ? "passed " : "failed ") + o.detail;
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    return line + "\n";
}

// What a check's process printed that tells most: the first error a
// sanitizer or the C++ library reported, else the last non-empty lines, at
// most `count`, joined by " | ".
std::string telling(const std::string& path, size_t count) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // The first such line wins over all that follow; "terminate called" counts only at the
        // start of a line.
        if (line.find("runtime error") != std::string::npos || line.find("ERROR:") != std::string::npos ||
            line.rfind("terminate called", 0) == 0)
            return line;
        if (!line.empty())
            lines.push_back(line);
    }
    std::string out;
    // Only the last `count` non-empty lines: of a, b, c, d, e with count 2, the result is "d | e".
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        out += (out.empty() ? "" : " | ") + lines[i];
    return out;
}

// A temporary folder, removed with this object.
struct TemporaryFolder {
    std::string path;
    TemporaryFolder() {
        char made[] = "/tmp/corvane-check-XXXXXX";
        // mkdtemp fills in the Xs in place; on failure path stays empty, which runChecks reports
        // and the destructor skips.
        if (mkdtemp(made))
            path = made;
    }
    ~TemporaryFolder() {
        // The error_code form keeps remove_all from throwing out of a destructor.
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

// Runs one check in a child process working in `folder`; its own output
// goes to folder/output.
Outcome runInChild(const RunSettings& s, const Check& check, const std::string& folder) {
    int result[2];
    if (pipe(result) != 0)
        return failed(std::string("cannot start the check: ") + std::strerror(errno));
    const std::string output = folder + "/output";
    std::vector<std::string> words = s.arguments;
    // The child is told to write its result to descriptor 3, where dup2 below places the pipe's
    // write end.
    for (const char* extra : {"--run-check", check.name, "--result-fd", "3"})
        words.push_back(extra);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(s.program.c_str()));
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    // Buffered output is flushed so it is not written a second time by the forked copy.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The result pipe becomes descriptor 3; standard output and error
        // go to the output file; the working folder is the check's own,
        // for files the module writes.
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A failed setup exits with 125, a failed execv with 126; the parent sees either as a
        // status without a result line.
        if (out < 0 || dup2(result[1], 3) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 ||
            chdir(folder.c_str()) != 0)
            _exit(125);
        execv(s.program.c_str(), argv.data());
        _exit(126);
    }
    // The parent closes its write end so that reading reaches end of file once the child's end is
    // closed.
    close(result[1]);
    if (child < 0) {
        close(result[0]);
        return failed(std::string("cannot start the check: ") + std::strerror(errno));
    }
    // The child writes one short line: the pipe holds it until it is read.
    int status = 0;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(s.timeout);
    // Polling every 5 ms keeps the deadline enforceable; at the deadline the child is killed and
    // then reaped.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string line;
    char buffer[4096];
    ssize_t n;
    while ((n = read(result[0], buffer, sizeof buffer)) > 0)
        line.append(buffer, static_cast<size_t>(n));
    close(result[0]);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();

    // Up to two telling lines of the child's output are added to each failure below that is not a
    // plain "failed" line.
    const std::string said = telling(output, 2);
    const std::string tail = said.empty() ? "" : " (last output: " + said + ")";
    if (timedOut)
        return failed("no result within " + std::to_string(static_cast<int>(s.timeout)) + " s: stopped" + tail);
    if (WIFSIGNALED(status))
        return failed(line.rfind("failed crashed: ", 0) == 0
                          ? line.substr(7) + tail
                          : std::string("crashed: ") + strsignal(WTERMSIG(status)) + tail);
    // A "passed" line counts only with exit status 0; with any other status it falls through to
    // the last failure.
    if (line.rfind("passed ", 0) == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return passed(line.substr(7));
    if (line.rfind("failed ", 0) == 0)
        return failed(line.substr(7));
    return failed("the check's process ended with status " +
                  std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + " and no result" + tail);
}

// The result descriptor of a check's process, for the crash handler.
int crashResultFd = -1;

// A check's process that crashes reports what it was doing, then dies of
// the signal as it would have. Only async-signal-safe calls here.
void reportCrash(int signal) {
    // The name is picked by comparison only, with no formatting, as the handler allows.
    const char* name = signal == SIGSEGV   ? "segmentation fault"
                       : signal == SIGBUS  ? "bus error"
                       : signal == SIGFPE  ? "arithmetic exception"
                       : signal == SIGILL  ? "illegal instruction"
                       : signal == SIGABRT ? "aborted"
                                           : "signal";
    auto put = [](const char* text) {
        // A failed write is ignored: the handler goes on to die of the signal either way.
        if (write(crashResultFd, text, std::strlen(text)) < 0)
            return;
    };
    put("failed crashed: ");
    put(name);
    if (*currentStep()) {
        put(" during ");
        put(currentStep());
    }
    put("\n");
    ::signal(signal, SIG_DFL);
    // With the default action restored, raising again ends the process by the same signal, which
    // the parent sees through WIFSIGNALED.
    raise(signal);
}

} // namespace

Outcome runCheck(const Check& check, const Target& target) {
    try {
        // Any exception a check throws becomes a failure carrying its message.
        return check.run(target);
    } catch (...) {
        return failed("error: " + currentException());
    }
}

int runCheckForParent(const Check& check, const Target& target, int resultFd) {
    crashResultFd = resultFd;
    // The handlers are in place before the check starts, so a crash anywhere in it is reported.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::signal(signal, reportCrash);
    const Outcome o = runCheck(check, target);
    const std::string line = encode(o);
    // Output is flushed first so the output file holds everything printed before the result.
    std::fflush(nullptr);
    if (write(resultFd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return 1;
    // The exit status mirrors the outcome; the parent accepts "passed" only with 0.
    return o.passed ? 0 : 1;
}

std::vector<const Check*> selectChecks(const std::vector<std::string>& patterns,
                                       std::vector<std::string>* unmatched) {
    std::vector<const Check*> chosen;
    std::vector<bool> used(patterns.size(), false);
    for (const Check& check : allChecks()) {
        // No patterns selects every check; a check matching several patterns is still listed once.
        bool take = patterns.empty();
        for (size_t i = 0; i < patterns.size(); ++i)
            if (fnmatch(patterns[i].c_str(), check.name, 0) == 0)
                take = used[i] = true;
        if (take)
            chosen.push_back(&check);
    }
    for (size_t i = 0; i < patterns.size(); ++i)
        if (!used[i] && unmatched)
            unmatched->push_back(patterns[i]);
    return chosen;
}

int runChecks(const RunSettings& s) {
    // The longest name sets the column width for the %-*s alignment below.
    size_t width = 0;
    for (const Check* c : s.checks)
        width = std::max(width, std::strlen(c->name));
    std::vector<std::string> failures;
    for (const Check* check : s.checks) {
        Outcome o;
        if (s.inProcess) {
            o = runCheck(*check, s.target);
        } else {
            // The folder and the module's files in it are removed at the end of each iteration.
            TemporaryFolder folder;
            o = folder.path.empty() ? failed("cannot make a temporary folder for the check")
                                    : runInChild(s, *check, folder.path);
        }
        if (!o.passed)
            failures.push_back(check->name);
        // onlyFailed hides passed lines; the summary below is printed regardless.
        if (!o.passed || !s.onlyFailed)
            std::printf("%s  %-*s  %s\n", o.passed ? "passed" : "FAILED", static_cast<int>(width), check->name,
                        o.detail.c_str());
        std::fflush(stdout);
    }
    std::string list;
    for (const std::string& f : failures)
        list += (list.empty() ? "" : ", ") + f;
    std::printf("corvane: %s: %zu of %zu checks passed%s\n", s.target.className.c_str(),
                s.checks.size() - failures.size(), s.checks.size(),
                failures.empty() ? "" : ("; failed: " + list).c_str());
    // Exit status 1 when any check failed, 0 otherwise, an empty selection included.
    return failures.empty() ? 0 : 1;
}

} // namespace conformance
