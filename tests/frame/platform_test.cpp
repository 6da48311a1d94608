// The platform layer's file creation: a file is made only where none
// exists, and an existing one is never opened or emptied. Built with the
// platform source of the system it runs on (on Windows with the C runtime
// the module libraries use).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CreateNewFile : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(CORVANE_BINARY_DIR) / "test-tmp" / (std::string("platform-") + t->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir / "log.txt", fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }
    void write(const std::string& text) { std::ofstream(dir / "log.txt", std::ios::binary) << text; }
    std::string path() const { return (dir / "log.txt").string(); }
    fs::path dir;
};

TEST_F(CreateNewFile, MakesAFileWhereNoneExists) {
    std::FILE* f = platform::createNewFile(path().c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_GE(std::fputs("first", f), 0) << "open for writing";
    std::fclose(f);
    EXPECT_EQ(readFile(path()), "first");
}

// Whatever the existing file holds and however it may be opened, it is
// left as it was.
TEST_F(CreateNewFile, RefusesAnExistingFileAndLeavesItAsItWas) {
    struct Row {
        const char* what;
        std::string content;
        bool readOnly;
    };
    const Row rows[] = {
        // what             content                       read-only
        {"with content", "Log Started\nERR01 earlier\n", false},
        {"empty", "", false},
        {"read-only", "kept\n", true},
    };
    for (const Row& r : rows) {
        write(r.content);
        if (r.readOnly)
            fs::permissions(path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        std::FILE* f = platform::createNewFile(path().c_str());
        EXPECT_EQ(f, nullptr) << r.what;
        if (f)
            std::fclose(f);
        EXPECT_EQ(readFile(path()), r.content) << r.what;
        fs::permissions(path(), fs::perms::owner_all);
    }
}

TEST_F(CreateNewFile, NothingCanBeMadeWhereAFolderStandsOrNoFolderLeads) {
    fs::create_directory(dir / "log.txt");
    EXPECT_EQ(platform::createNewFile(path().c_str()), nullptr);
    EXPECT_TRUE(fs::is_directory(dir / "log.txt"));
    EXPECT_EQ(platform::createNewFile((dir / "absent" / "log.txt").string().c_str()), nullptr);
    EXPECT_EQ(platform::createNewFile(nullptr), nullptr);
}

} // namespace
