// Corvane's own tests use the test kit's fixture (testing/), pointed at
// this build's modules and corvane command by build_settings.cpp.
#pragma once

#include <string>

#include "corvane/testing/host_fixture.h"

using corvane::testing::CommandResult;
using corvane::testing::HostFixture;

// The text of a file of the source tree (an example, a fuzz input), for a
// test to write into its own installation tree; "" when it cannot be read
// (the test then fails).
std::string sourceFileText(const std::string& sourcePath);
