// `corvane check` as its users run it: the four modules keep the host's
// contract; probe modules that each break one part of it fail exactly the
// check of that part, with the reason; a crash fails one check and the
// others still run.
#include <map>
#include <set>
#include <sstream>

#include "host_fixture.h"

namespace {

// The checks the heap replacement serves; a sanitizer's runtime takes the
// heap over, and then they report that they cannot count. The sanitizer
// also stops the crashing probe before it crashes.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
bool heapWatched() {
    return !kSanitized;
}
const std::set<std::string> kHeapChecks = {"lifecycle.exit-destroys", "frames.no-allocation"};

// One line per check: "passed NAME DETAIL" or "FAILED NAME REASON".
struct Report {
    std::map<std::string, std::string> passed, failed; // name -> detail
};

Report parse(const std::string& out) {
    Report r;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string verdict, name, detail;
        words >> verdict >> name;
        std::getline(words >> std::ws, detail);
        if (verdict == "passed")
            r.passed[name] = detail;
        else if (verdict == "FAILED")
            r.failed[name] = detail;
    }
    return r;
}

// The names of a set that this build can check (all but the heap checks
// in a sanitizer build).
std::set<std::string> checkable(const std::set<std::string>& names) {
    std::set<std::string> kept;
    for (const std::string& name : names)
        if (heapWatched() || !kHeapChecks.count(name))
            kept.insert(name);
    return kept;
}

std::set<std::string> namesOf(const std::map<std::string, std::string>& m) {
    std::set<std::string> names;
    for (const auto& [name, detail] : m)
        names.insert(name);
    return checkable(names);
}

constexpr size_t kCheckCount = 13;

class CheckCommand : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Two groups: 0 the body, 1 the lid.
        writeMesh("ProbeBox",
                  "g body\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\ng lid\nv 0 0 1\nv 1 0 1\nv 0 1 1\nf 4 5 6\n");
        for (const char* probe :
             {"ProbeSound", "ProbeBadGroup", "ProbeNoDefaultState", "ProbeCrash", "ProbeAllocates",
              "ProbeDrawsOutside", "ProbeWritesNaN", "ProbeLeaks", "ProbeExtraExport", "ProbeHangs"})
            writeConfig(probe, probe);
    }
    CommandResult check(const std::string& arguments) {
        return runCorvane("check " + arguments + " --modules '" PROBE_DIR "'");
    }
};

TEST_F(CheckCommand, EachBrokenProbeFailsExactlyTheCheckItBreaks) {
    struct Case {
        const char* probe;
        const char* check;  // the one check that fails, "" for none
        const char* reason; // part of its reason
    };
    const Case cases[] = {
        // probe               failing check              reason contains
        {"ProbeSound", "", ""},
        {"ProbeBadGroup", "animations.components", "moves group 5 of mesh 0 ('ProbeBox'), which has 2 groups"},
        {"ProbeNoDefaultState", "save-load", "does not write the default state (SaveDefaultState)"},
        {"ProbeCrash", "callbacks.no-exceptions",
         kSanitized ? "member call on null pointer" : "crashed: segmentation fault during clbkFocusChanged"},
        {"ProbeAllocates", "frames.no-allocation",
         "1200 allocations over 600 frames, the first asked for by ProbeAllocates.so"},
        {"ProbeDrawsOutside", "hud.viewport", "DrawLine (0, 768, 1023, 768) outside the 1024x768 viewport"},
        {"ProbeWritesNaN", "callbacks.finite", "cvapiCameraSetCockpitDir [0,null,false]"},
        {"ProbeLeaks", "lifecycle.exit-destroys", "blocks the module allocated for the vessel are still held"},
        {"ProbeExtraExport", "exports", "exports 1 name of its own (probeScratch)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        const CommandResult r = check(c.probe);
        const Report report = parse(r.out);
        std::set<std::string> expected;
        if (*c.check && (heapWatched() || !kHeapChecks.count(c.check)))
            expected.insert(c.check);
        EXPECT_EQ(namesOf(report.failed), expected) << r.out;
        EXPECT_EQ(report.passed.size() + report.failed.size(), kCheckCount) << r.out;
        EXPECT_EQ(r.status, report.failed.empty() ? 0 : 1) << r.out;
        if (expected.count(c.check)) {
            EXPECT_NE(report.failed.at(c.check).find(c.reason), std::string::npos) << report.failed.at(c.check);
        }
    }
}

TEST_F(CheckCommand, AHangingCheckIsStoppedAndTheOthersRun) {
    const CommandResult r = check("ProbeHangs callbacks.no-exceptions exports --timeout 2");
    const Report report = parse(r.out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(namesOf(report.passed), std::set<std::string>{"exports"}) << r.out;
    ASSERT_EQ(report.failed.count("callbacks.no-exceptions"), 1u) << r.out;
    // Stopped after the time given; the next check ran.
    EXPECT_EQ(report.failed.at("callbacks.no-exceptions").rfind("no result within 2 s: stopped", 0), 0u)
        << report.failed.at("callbacks.no-exceptions");
}

TEST_F(CheckCommand, TheFourModulesPass) {
    for (const char* cls : {"RoverkinCar", "Watchpod", "ZellarinOmbilic", "ZellarinPortique"}) {
        SCOPED_TRACE(cls);
        const CommandResult r =
            runCorvane(std::string("check ") + cls +
                       " --root '" CORVANE_SOURCE_DIR "/examples' --modules '" CORVANE_MODULE_DIR "'");
        const Report report = parse(r.out);
        EXPECT_TRUE(namesOf(report.failed).empty()) << r.out;
        EXPECT_EQ(report.passed.size() + report.failed.size(), kCheckCount) << r.out;
        if (heapWatched()) {
            EXPECT_EQ(r.status, 0) << r.out;
        }
        EXPECT_NE(r.out.find("corvane: " + std::string(cls) + ": " + (heapWatched() ? "13 of 13" : "")),
                  std::string::npos)
            << r.out;
    }
}

TEST_F(CheckCommand, WhatIsConsumedIsReported) {
    const Report report = parse(check("ProbeSound keys").out);
    ASSERT_EQ(report.passed.count("keys"), 1u);
    // G down is consumed with each modifier; nothing else.
    EXPECT_NE(
        report.passed.at("keys").find("consumed 4: G down, Shift+G down, Ctrl+G down, Alt+G down"),
        std::string::npos)
        << report.passed.at("keys");
}

TEST_F(CheckCommand, ListFilterOnlyFailedAndInProcess) {
    // --list names every check, one a line.
    const CommandResult list = runCorvane("check --list");
    EXPECT_EQ(list.status, 0);
    for (const char* name :
         {"exports", "lifecycle.independent", "callbacks.finite", "save-load", "references.deleted"})
        EXPECT_NE(("\n" + list.out).find(std::string("\n") + name + " "), std::string::npos) << name << "\n"
                                                                                             << list.out;

    // Patterns, positional or --filter, select checks in their order.
    Report some = parse(check("ProbeNoDefaultState 'lifecycle.*' --filter save-load").out);
    EXPECT_EQ(namesOf(some.passed),
              checkable({"lifecycle.independent", "lifecycle.exit-destroys", "lifecycle.library-entry"}));
    EXPECT_EQ(namesOf(some.failed), std::set<std::string>{"save-load"});

    // --only-failed hides the passed checks, not the summary.
    const CommandResult only = check("ProbeNoDefaultState --only-failed");
    Report failedOnly = parse(only.out);
    EXPECT_TRUE(failedOnly.passed.empty()) << only.out;
    EXPECT_EQ(namesOf(failedOnly.failed), std::set<std::string>{"save-load"});
    EXPECT_NE(only.out.find(heapWatched()
                                ? "corvane: ProbeNoDefaultState: 12 of 13 checks passed; failed: save-load"
                                : "corvane: ProbeNoDefaultState: 10 of 13 checks passed; failed: "),
              std::string::npos)
        << only.out;

    // In one process, for a debugger: the same verdicts.
    Report inProcess = parse(check("ProbeDrawsOutside --in-process 'hud.*' exports").out);
    EXPECT_EQ(namesOf(inProcess.passed), std::set<std::string>{"exports"});
    EXPECT_EQ(namesOf(inProcess.failed), std::set<std::string>{"hud.viewport"});
}

TEST_F(CheckCommand, BadInputIsNamed) {
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        // arguments                      status  message
        {"check ProbeSound no-such-check", 2, "corvane: check: no check is named 'no-such-check'"},
        {"check NoSuchClass", 1, "corvane: check: no class 'NoSuchClass' in "},
        {"check", 2, "corvane: check: name the vessel class to check"},
        {"check ProbeSound --modules /nonexistent", 1,
         "corvane: check: module 'ProbeSound' of class 'ProbeSound' is "
         "not in /nonexistent; name its folder with --modules"},
    };
    for (const Case& c : cases) {
        const CommandResult r = runCorvane(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.arguments << "\n" << r.out;
    }
    // A class without a module line.
    writeConfig("Plain", "");
    const CommandResult plain = runCorvane("check Plain");
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.out.find("corvane: check: class 'Plain' names no module"), std::string::npos) << plain.out;
}

} // namespace
