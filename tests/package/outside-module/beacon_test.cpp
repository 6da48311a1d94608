// Beacon's tests with Corvane's test kit: the module in the stand-in host,
// with its configuration written by each test.
#include <cmath>
#include <string>
#include <vector>

#include "corvane/keys.h"
#include "corvane/testing/host_fixture.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0; // rad per degree

class BeaconTest : public corvane::testing::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeConfig("Beacon", "Beacon", "Mass = 40\nPeriod = 0.5\n");
    }
    host::Vessel& beacon(const std::string& name, const std::vector<std::string>& lines = {}) {
        host::Vessel& v = create(name, "Beacon", lines);
        sim().setFocus(&v);
        return v;
    }
    // The status line the focus beacon writes.
    std::string status() { return sim().debugBuffer; }
};

TEST_F(BeaconTest, FlashesEveryOtherPeriodUntilBStopsIt) {
    beacon("Alpha");
    EXPECT_EQ(logLinesStartingWith("Alpha: "), std::vector<std::string>{"Alpha: beacon, period 0.50 s"});
    step(2.2); // on at 0.5 s and 1.5 s
    EXPECT_EQ(status(), "Beacon Alpha: 2 flashes");

    EXPECT_FALSE(pressKey(CVK_C)) << "only B is the beacon's";
    EXPECT_TRUE(pressKey(CVK_B));
    step(2);
    EXPECT_EQ(status(), "Beacon Alpha: stopped after 2 flashes");
}

TEST_F(BeaconTest, KeepsItsFlashesAndItsPlaceThroughASaveAndReload) {
    beacon("Alpha", {"POS -80.6041 28.6083", "FLASHES 10"});
    step(0.7); // the 11th flash
    const std::string saved = saveAndReload();
    EXPECT_NE(saved.find("FLASHES 11"), std::string::npos) << saved;

    host::Vessel* alpha = sim().find("Alpha");
    ASSERT_NE(alpha, nullptr) << saved;
    EXPECT_NEAR(alpha->status.surf_lng, -80.6041 * kDeg, 1e-9) << saved; // rad
    EXPECT_NEAR(alpha->status.surf_lat, 28.6083 * kDeg, 1e-9) << saved;
    sim().setFocus(alpha);
    step(0.6);
    EXPECT_EQ(status(), "Beacon Alpha: 12 flashes");
}

TEST_F(BeaconTest, ShowsItsFlashCountInAmberAtTheDisplaysCentre) {
    beacon("Alpha", {"FLASHES 7"});
    const std::vector<host::Op> drawn = drawHud();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].kind, host::OpKind::SetTextColour);
    EXPECT_EQ(drawn[0].colour, 0x0080ffu); // 0xAABBGGRR: opaque amber
    EXPECT_EQ(drawn[1].kind, host::OpKind::PutText);
    EXPECT_EQ(drawn[1].text, "Flashes: 7");
    // 40 px left of the centre of the 1024 x 768 viewport.
    EXPECT_EQ(drawn[1].x0, 512 - 40);
    EXPECT_EQ(drawn[1].y0, 384);
    // The journal has the same calls.
    const std::vector<nlohmann::json> texts = callArguments("PutText", "Alpha");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], nlohmann::json::parse(R"([472,384,"Flashes: 7",10])"));
}

TEST_F(BeaconTest, RunsInTheCorvaneCommand) {
    writeFile("Scenarios/one.scn", "FOCUS Alpha\n\nVESSEL Alpha Beacon\n  POS 0 0\nEND\n");
    const corvane::testing::CommandResult r =
        runCorvane("run Scenarios/one.scn --time 1.2 --modules '" + options.modulesDir + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("status: Beacon Alpha: 1 flashes"), std::string::npos) << r.out;
}

} // namespace
