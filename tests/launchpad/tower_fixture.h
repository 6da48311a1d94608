// The shared fixture of the umbilical tower's tests: the stand-in host with
// the tower's class and a one-triangle mesh, in the test's own working
// folder (every tower writes its sound log into the working folder).
#pragma once

#include <memory>

#include "host_fixture.h"
#include "sound_support.h"

class TowerFixture : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        here = std::make_unique<soundtest::WorkingDirectory>(root());
        ASSERT_TRUE(here->ok()) << root();
        writeConfig("ZellarinOmbilic", "ZellarinOmbilic");
        writeMesh("Zellarin/Ombilic", "g arm\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    }
    void TearDown() override {
        endSimulation();
        here.reset();
        HostFixture::TearDown();
    }

    std::unique_ptr<soundtest::WorkingDirectory> here;
};
