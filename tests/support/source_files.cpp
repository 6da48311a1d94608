/*
 * Reads a source-tree file whole, in binary, failing the test non-fatally when it cannot open it.
 */
#include <fstream>
#include <sstream>

#include "host_fixture.h"

std::string sourceFileText(const std::string& sourcePath) {
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/" + sourcePath, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << sourcePath;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
