// The `corvane` command as a user runs it: exit status, messages, output
// files.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include "host_fixture.h"

namespace {

struct Result {
    int status;
    std::string out; // standard output and standard error together
};

class CorvaneCommand : public HostFixture {
protected:
    Result corvane(const std::string& arguments) {
#if defined(_WIN32)
        // The command processor there is cmd.exe: double quotes, and
        // backslashes in the paths it reads itself.
        auto native = [](std::string path) {
            std::replace(path.begin(), path.end(), '/', '\\');
            return path;
        };
        std::string quoted = arguments;
        std::replace(quoted.begin(), quoted.end(), '\'', '"');
        std::string command =
            "cd /d \"" + native(root()) + "\" && \"" + native(CORVANE_BIN ".exe") + "\" " + quoted + " 2>&1";
        FILE* p = _popen(command.c_str(), "r");
#else
        std::string command = "cd '" + root() + "' && '" CORVANE_BIN "' " + arguments + " 2>&1";
        FILE* p = popen(command.c_str(), "r");
#endif
        Result r{-1, ""};
        if (!p)
            return r;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            r.out.append(buf, n);
#if defined(_WIN32)
        r.status = _pclose(p); // the exit status of the command
#else
        int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
        return r;
    }
    std::string read(const std::string& relativePath) {
        std::ifstream in(root() + "/" + relativePath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string examples() { return std::string(CORVANE_SOURCE_DIR) + "/examples"; }
};

TEST_F(CorvaneCommand, RunsTheShippedExample) {
    Result r = corvane("run '" + examples() + "/Scenarios/demo.scn' --time 1 --journal journal.jsonl");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ran "), std::string::npos) << r.out;
    for (const char* name : {"Car ", "Truck ", "Bike ", "Crate1 "})
        EXPECT_NE(r.out.find(name), std::string::npos) << name << " missing from:\n" << r.out;

    // The log has the modules' lines as written, no prefix.
    std::string log = read("corvane.log");
    EXPECT_EQ(log.rfind("Car: Meshname:Roverkin/Car\n", 0), 0u) << log.substr(0, 400);

    // Every journal line is one JSON object with t, vessel, op and args.
    std::istringstream journal(read("journal.jsonl"));
    std::string line;
    int lines = 0;
    while (std::getline(journal, line)) {
        ++lines;
        ASSERT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
        EXPECT_NE(line.find(",\"vessel\":\""), std::string::npos) << line;
        EXPECT_NE(line.find(",\"op\":\""), std::string::npos) << line;
        EXPECT_NE(line.find(",\"args\":["), std::string::npos) << line;
        EXPECT_EQ(line.back(), '}') << line;
    }
    EXPECT_GT(lines, 50);
}

TEST_F(CorvaneCommand, SavesToStandardOutputAndToAFile) {
    Result r = corvane("run '" + examples() + "/Scenarios/demo.scn' --time 0.1 --save -");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("; Corvane scenario\n", 0), 0u) << "only the scenario on standard output:\n" << r.out;
    EXPECT_NE(r.out.find("VESSEL Truck RoverkinTruck\n  POS "), std::string::npos) << r.out;

    r = corvane("run '" + examples() + "/Scenarios/demo.scn' --time 0.1 --save saved.scn");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(read("saved.scn").find("VESSEL Car RoverkinCar"), std::string::npos);
}

TEST_F(CorvaneCommand, BadInputGivesOneLineAndStatusOne) {
    writeConfig("Ghost", "NoSuchModule");
    writeConfig("Crate", "");
    writeFile("Scenarios/ghost.scn", "VESSEL A Ghost\nEND\n");
    writeFile("Scenarios/nocfg.scn", "VESSEL A Nothing\nEND\n");
    writeFile("Scenarios/bad.scn", "VESSEL A Crate\n  POS north\nEND\n");
    writeFile("Scenarios/unended.scn", "VESSEL A Crate\n");
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        // arguments                       message on stderr
        {"run missing.scn", "corvane: missing.scn: cannot open file\n"},
        {"run Scenarios/ghost.scn",
         "corvane: Scenarios/ghost.scn:1: class 'Ghost': module 'NoSuchModule' not found"},
        {"run Scenarios/nocfg.scn", "corvane: Scenarios/nocfg.scn:1: class 'Nothing' has no configuration"},
        {"run Scenarios/bad.scn", "corvane: Scenarios/bad.scn:2: expected 'POS longitude latitude'"},
        {"run Scenarios/unended.scn", "corvane: Scenarios/unended.scn:1: the block of vessel 'A' has no END\n"},
    };
    for (const Case& c : cases) {
        Result r = corvane(c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments << "\n" << r.out;
        EXPECT_EQ(r.out.rfind(c.message, 0), 0u) << c.arguments << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line: " << r.out;
    }
}

TEST_F(CorvaneCommand, UsageErrorsGiveStatusTwo) {
    EXPECT_EQ(corvane("").status, 2);
    EXPECT_EQ(corvane("run").status, 2);
    EXPECT_EQ(corvane("run x.scn --dt -1").status, 2);
    Result help = corvane("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("run"), std::string::npos);
}

TEST_F(CorvaneCommand, ListsModulesWithVersionAndDate) {
    Result r = corvane("modules --modules '" CORVANE_MODULE_DIR "'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Roverkin             version 20160828   date Jun 26 2017"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Watchpod             version 20160828   date Jun 26 2017"), std::string::npos) << r.out;
}

} // namespace
