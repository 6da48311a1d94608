// Corvane's own tests use the test kit's fixture (testing/), pointed at
// this build's modules and corvane command by build_settings.cpp.
#pragma once

#include "corvane/testing/host_fixture.h"

using corvane::testing::CommandResult;
using corvane::testing::HostFixture;
