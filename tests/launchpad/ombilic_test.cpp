// The umbilical tower through the stand-in host: what it builds, how its
// arms move and answer the O key, its plume, lamps and spot lights by day
// and night, its launch detection, and its scenario state.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "corvane.h"
#include "host_fixture.h"
#include "sound_support.h"
#include "tower_fixture.h"
#include "tower_rules.h"

namespace {

const double Pi = 3.14159265358979323846;
const double Tol = 1e-9; // progress and metres computed in double

// Animation ids in creation order.
enum : int { AnimHT = 0, AnimHF = 1, AnimBT = 2, AnimBF = 3 };

using corvane::testing::numbers;

class TowerTest : public TowerFixture {
protected:
    host::Vessel& tower(const std::vector<std::string>& lines = {}, const std::string& name = "T") {
        host::Vessel& v = create(name, "ZellarinOmbilic", lines);
        sim().setFocus(&v);
        return v;
    }

    // The vessel's lines of a saved scenario, without their indentation.
    std::vector<std::string> savedBlock(const std::string& name) {
        std::vector<std::string> out;
        const std::string text = sim().save();
        size_t at = text.find("VESSEL " + name + " ");
        if (at == std::string::npos)
            return out;
        at = text.find('\n', at) + 1;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            if (line == "END")
                break;
            out.push_back(line.substr(line.find_first_not_of(' ')));
            at = end + 1;
        }
        return out;
    }

    // The tower's own saved lines (those starting with "Omb").
    std::vector<std::string> armLines(const std::string& name = "T") {
        std::vector<std::string> out;
        for (const std::string& line : savedBlock(name))
            if (line.rfind("Omb", 0) == 0)
                out.push_back(line);
        return out;
    }

    double state(const host::Vessel& v, int anim) { return v.animations.at(anim).state; }
    double ventLevel(const host::Vessel& v) { return v.thrusters.at(0)->level; }
    double lampLevel(const host::Vessel& v) { return v.thrusters.at(1)->level; }
};

TEST_F(TowerTest, BuildsTheTowerAsModelled) {
    host::Vessel& t = tower();
    ASSERT_EQ(t.meshes.size(), 1u);
    EXPECT_EQ(t.meshes[0].name, "Zellarin/Ombilic");
    EXPECT_EQ(t.meshes[0].visibility, 3);
    EXPECT_EQ(t.size, 10.0);
    EXPECT_EQ(t.emptyMass, 0.0);
    ASSERT_EQ(t.touchdown.size(), 3u);
    const double touchdown[3][3] = {{1, -13, -1}, {1, -13, 1}, {-1, -13, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.touchdown[i].pos.x, touchdown[i][0]) << "touchdown point " << i;
        EXPECT_EQ(t.touchdown[i].pos.y, touchdown[i][1]) << "touchdown point " << i;
        EXPECT_EQ(t.touchdown[i].pos.z, touchdown[i][2]) << "touchdown point " << i;
    }

    // Two thrusters without thrust on one 250 kg resource, alone in groups of
    // type codes 2 (vent) and 1 (lamps).
    ASSERT_EQ(t.propellants.size(), 1u);
    EXPECT_EQ(t.propellants[0]->maxMass, 250.0);
    ASSERT_EQ(t.thrusters.size(), 2u);
    const host::Thruster& vent = *t.thrusters[0];
    const host::Thruster& lamps = *t.thrusters[1];
    for (const host::Thruster* th : {&vent, &lamps}) {
        EXPECT_EQ(th->maxThrust, 0.0);
        EXPECT_EQ(th->isp, 10000.0);
        EXPECT_EQ(th->ispRef, 0.0);
        EXPECT_EQ(th->pRef, 101400.0);
        EXPECT_EQ(th->propellant, t.propellants[0].get());
    }
    EXPECT_EQ(vent.dir.y, -1.0);
    EXPECT_EQ(lamps.pos.x, 8.7);
    EXPECT_EQ(lamps.pos.y, -1.2);
    EXPECT_EQ(lamps.dir.z, 1.0);
    ASSERT_EQ(t.thrusterGroups.size(), 2u);
    EXPECT_EQ(t.thrusterGroups[0]->type, 2);
    EXPECT_EQ(t.thrusterGroups[0]->thrusters, std::vector<host::Thruster*>{t.thrusters[0].get()});
    EXPECT_EQ(t.thrusterGroups[1]->type, 1);
    EXPECT_EQ(t.thrusterGroups[1]->thrusters, std::vector<host::Thruster*>{t.thrusters[1].get()});

    // The venting plume on the vent thruster.
    ASSERT_EQ(t.streams.size(), 1u);
    const host::ParticleStream& plume = *t.streams[0];
    EXPECT_EQ(plume.thruster, &vent);
    EXPECT_EQ(plume.pos.y, -2.2);
    EXPECT_EQ(plume.pos.z, -2.2);
    const PARTICLESTREAMSPEC& s = plume.spec;
    const double fields[] = {s.srcsize,     s.srcrate, s.v0,   s.srcspread, s.lifetime, s.growthrate,
                             s.atmslowdown, s.lmin,    s.lmax, s.amin,      s.amax};
    const double expected[] = {0.1, 30.0, 0.1, 2.0, 1.5, 0.2, 8.0, 0.0, 1.0, 0.5, 1.0};
    for (size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i)
        EXPECT_EQ(fields[i], expected[i]) << "particle stream field " << i;
    EXPECT_EQ(s.flags, 0u);
    EXPECT_EQ(s.ltype, 0);
    EXPECT_EQ(s.levelmap, 4);
    EXPECT_EQ(s.atmsmap, 2);
    EXPECT_EQ(s.tex, nullptr);

    // Eight lamp sprites with the "light" texture; "contrail1" is registered too.
    const std::vector<host::JournalEntry> textures = calls("cvapiRegisterExhaustTexture");
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures[0].args, "[\"light\"]");
    EXPECT_EQ(textures[1].args, "[\"contrail1\"]");
    const SURFHANDLE light = cvapiRegisterExhaustTexture("light");
    ASSERT_EQ(t.exhausts.size(), 8u);
    const double z[4] = {23.9, 11.0, -2.6, -15.8};
    for (int i = 0; i < 8; ++i) {
        const host::ExhaustSprite& e = t.exhausts[i];
        const double side = i < 4 ? 1.0 : -1.0;
        EXPECT_EQ(e.thruster, &lamps) << "sprite " << i;
        EXPECT_EQ(e.length, 5.0) << "sprite " << i;
        EXPECT_EQ(e.width, 1.0) << "sprite " << i;
        EXPECT_EQ(e.texture, light) << "sprite " << i;
        EXPECT_EQ(e.pos.x, 8.7 * side) << "sprite " << i;
        EXPECT_EQ(e.pos.y, -1.2) << "sprite " << i;
        EXPECT_EQ(e.pos.z, z[i % 4]) << "sprite " << i;
        EXPECT_EQ(e.dir.x, -side) << "sprite " << i;
        EXPECT_EQ(e.dir.y, -0.3) << "sprite " << i;
        EXPECT_EQ(e.dir.z, 0.0) << "sprite " << i;
    }
}

TEST_F(TowerTest, DefinesTheFourArmAnimations) {
    host::Vessel& t = tower();
    ASSERT_EQ(t.animations.size(), 4u);
    // anim | initial state | group | pivot              | angle (single precision) | parent anim
    struct Arm {
        double initial;
        UINT group;
        VECTOR3 pivot;
        float angle;
        int parent;
    };
    const Arm arms[4] = {
        {1.0, 0, {0, 1.2, 2.35}, static_cast<float>(126.0 * Pi / 180.0), -1}, // HT
        {0.0, 1, {0, -0.14, 0.27}, static_cast<float>(-Pi / 2), AnimHT},      // HF
        {1.0, 2, {0, 0.05, 2.2}, static_cast<float>(Pi / 2), -1},             // BT
        {0.0, 3, {0, -2.587, 1.165}, static_cast<float>(-Pi / 2), AnimBT},    // BF
    };
    for (int i = 0; i < 4; ++i) {
        const host::Animation& a = t.animations[i];
        EXPECT_EQ(a.initialState, arms[i].initial) << "arm animation " << i;
        ASSERT_EQ(a.components.size(), 1u) << "arm animation " << i;
        const host::AnimationComponent& c = *a.components[0];
        EXPECT_EQ(c.state0, 0.0);
        EXPECT_EQ(c.state1, 1.0);
        ASSERT_EQ(c.transform->type, MGROUP_TRANSFORM::ROTATE);
        const MGROUP_ROTATE& r = *static_cast<const MGROUP_ROTATE*>(c.transform);
        EXPECT_EQ(r.mesh, 0u);
        ASSERT_EQ(r.ngrp, 1u);
        EXPECT_EQ(r.grp[0], arms[i].group) << "arm animation " << i;
        EXPECT_EQ(r.ref.x, arms[i].pivot.x);
        EXPECT_EQ(r.ref.y, arms[i].pivot.y) << "arm animation " << i;
        EXPECT_EQ(r.ref.z, arms[i].pivot.z) << "arm animation " << i;
        EXPECT_EQ(r.axis.x, 1.0);
        EXPECT_EQ(r.axis.y, 0.0);
        EXPECT_EQ(r.axis.z, 0.0);
        EXPECT_EQ(r.angle, arms[i].angle) << "arm animation " << i;
        const host::AnimationComponent* parent =
            arms[i].parent < 0 ? nullptr : t.animations[arms[i].parent].components[0];
        EXPECT_EQ(c.parent, parent) << "arm animation " << i;
    }
}

TEST_F(TowerTest, ANewTowerRestsAsModelledAndSavesItsEightLinesInOrder) {
    host::Vessel& t = tower();
    step(2.0);
    // Nothing moved: HT and BT at 1.0, HF and BF at 0.0.
    EXPECT_EQ(state(t, AnimHT), 1.0);
    EXPECT_EQ(state(t, AnimHF), 0.0);
    EXPECT_EQ(state(t, AnimBT), 1.0);
    EXPECT_EQ(state(t, AnimBF), 0.0);
    EXPECT_EQ(armLines(), (std::vector<std::string>{"OmbHT_STATUS 3", "OmbHT_PROC 1.00", "OmbBT_STATUS 3",
                                                    "OmbBT_PROC 1.00", "OmbHF_STATUS 0", "OmbHF_PROC 0.00",
                                                    "OmbBF_STATUS 0", "OmbBF_PROC 0.00"}));
    // The host's standard lines come first.
    const std::vector<std::string> block = savedBlock("T");
    ASSERT_EQ(block.size(), 12u);
    EXPECT_EQ(block[0].rfind("POS", 0), 0u) << block[0];
}

TEST_F(TowerTest, VentsFromTheFirstStepAndKeepsExactlyEightSpotLights) {
    host::Vessel& t = tower();
    EXPECT_EQ(ventLevel(t), 0.0);
    EXPECT_TRUE(t.lights.empty());
    step(0.02);
    EXPECT_EQ(ventLevel(t), 0.6);
    ASSERT_EQ(t.lights.size(), 8u);
    step(3.0);
    EXPECT_EQ(t.lights.size(), 8u);
    EXPECT_EQ(calls("AddSpotLight", "T").size(), 8u);

    const double z[4] = {23.9, 11.0, -2.6, -15.8};
    for (int i = 0; i < 8; ++i) {
        const SpotLight& s = static_cast<const SpotLight&>(*t.lights[i]);
        const double side = i < 4 ? 1.0 : -1.0;
        EXPECT_EQ(s.GetPosition().x, 87.0 * side) << "light " << i;
        EXPECT_EQ(s.GetPosition().y, -1.2) << "light " << i;
        EXPECT_EQ(s.GetPosition().z, z[i % 4]) << "light " << i;
        EXPECT_EQ(s.GetDirection().x, -side) << "light " << i;
        EXPECT_EQ(s.GetDirection().y, -0.3) << "light " << i;
        EXPECT_EQ(s.GetRange(), 150.0);
        double a0, a1, a2;
        s.GetAttenuation(a0, a1, a2);
        EXPECT_EQ(a0, 0.001);
        EXPECT_EQ(a1, 0.0);
        EXPECT_EQ(a2, 0.001);
        EXPECT_EQ(s.GetUmbra(), 25.0 * Pi / 180.0);
        EXPECT_EQ(s.GetPenumbra(), 60.0 * Pi / 180.0);
    }
}

TEST_F(TowerTest, KeyOSwingsEveryArmWithinASecondAndStopsTheVent) {
    host::Vessel& t = tower();
    step(0.02);
    sim().queueKey(CVK_O);
    step(0.5);
    // One unit of progress per second: halfway after 0.5 s.
    EXPECT_NEAR(state(t, AnimHT), 0.5, Tol);
    EXPECT_NEAR(state(t, AnimBT), 0.5, Tol);
    EXPECT_NEAR(state(t, AnimHF), 0.5, Tol);
    EXPECT_NEAR(state(t, AnimBF), 0.5, Tol);
    EXPECT_EQ(ventLevel(t), 0.0);
    step(0.5);
    EXPECT_EQ(state(t, AnimHT), 0.0);
    EXPECT_EQ(state(t, AnimHF), 1.0);
    // The end value is reached while still moving; rest follows a step later.
    EXPECT_EQ(armLines()[0], "OmbHT_STATUS 1");
    step(0.02);
    EXPECT_EQ(armLines(), (std::vector<std::string>{"OmbHT_STATUS 0", "OmbHT_PROC 0.00", "OmbBT_STATUS 0",
                                                    "OmbBT_PROC 0.00", "OmbHF_STATUS 3", "OmbHF_PROC 1.00",
                                                    "OmbBF_STATUS 3", "OmbBF_PROC 1.00"}));
    // At rest no arm is driven any more.
    const size_t driven = calls("SetAnimation", "T").size();
    step(0.5);
    EXPECT_EQ(calls("SetAnimation", "T").size(), driven);

    // Back again: the vent resumes once HT rests at 1.0.
    sim().queueKey(CVK_O);
    step(1.0);
    EXPECT_EQ(ventLevel(t), 0.0);
    step(0.02);
    EXPECT_EQ(ventLevel(t), 0.6);
    EXPECT_EQ(state(t, AnimHT), 1.0);
    EXPECT_EQ(state(t, AnimHF), 0.0);
}

TEST_F(TowerTest, PressingOWhileMovingReversesFromTheCurrentProgress) {
    host::Vessel& t = tower();
    sim().queueKey(CVK_O);
    step(0.3);
    EXPECT_NEAR(state(t, AnimHT), 0.7, Tol);
    EXPECT_NEAR(state(t, AnimHF), 0.3, Tol);
    sim().queueKey(CVK_O);
    step(0.1);
    EXPECT_NEAR(state(t, AnimHT), 0.8, Tol);
    EXPECT_NEAR(state(t, AnimHF), 0.2, Tol);
    EXPECT_EQ(armLines()[0], "OmbHT_STATUS 2");
    EXPECT_EQ(armLines()[4], "OmbHF_STATUS 1");
}

TEST_F(TowerTest, ALongStepTakesAnArmStraightToItsEnd) {
    options.dt = 5.0;
    host::Vessel& t = tower();
    sim().queueKey(CVK_O);
    step(5.0);
    EXPECT_EQ(state(t, AnimHT), 0.0);
    EXPECT_EQ(state(t, AnimBF), 1.0);
    EXPECT_EQ(armLines()[0], "OmbHT_STATUS 1");
    EXPECT_EQ(armLines()[6], "OmbBF_STATUS 2");
    step(5.0);
    EXPECT_EQ(armLines()[0], "OmbHT_STATUS 0");
    EXPECT_EQ(armLines()[6], "OmbBF_STATUS 3");
    EXPECT_EQ(state(t, AnimHT), 0.0);
}

TEST_F(TowerTest, KeysAreConsumedAsTheModifiersSay) {
    host::Vessel& t = tower();
    VESSEL* v = t.object;
    // modifier held | key      | consumed
    struct KeyCase {
        int modifier; // scan code held, 0 for none
        DWORD key;
        int consumed;
    };
    const KeyCase cases[] = {
        {0, CVK_C, 1},
        {0, CVK_P, 0},
        {0, CVK_E, 0},
        {CVK_LSHIFT, CVK_P, 1},
        {CVK_RSHIFT, CVK_P, 1},
        {CVK_LSHIFT, CVK_O, 0},
        {CVK_LSHIFT, CVK_E, 0},
        {CVK_LCONTROL, CVK_E, 1},
        {CVK_RCONTROL, CVK_SPACE, 1},
        {CVK_LCONTROL, CVK_O, 0},
        {CVK_LCONTROL, CVK_P, 0},
    };
    for (const KeyCase& c : cases) {
        char kstate[256] = {};
        if (c.modifier)
            kstate[c.modifier] = static_cast<char>(0x80);
        EXPECT_EQ(v->SendBufferedKey(c.key, true, kstate), c.consumed)
            << "key " << c.key << " with modifier " << c.modifier;
        EXPECT_EQ(v->SendBufferedKey(c.key, false, kstate), 0) << "release of key " << c.key;
    }
    // Shift and Ctrl together: Shift decides.
    char both[256] = {};
    both[CVK_LSHIFT] = both[CVK_LCONTROL] = static_cast<char>(0x80);
    EXPECT_EQ(v->SendBufferedKey(CVK_E, true, both), 0);
    // None of them moved an arm; O released does nothing either.
    EXPECT_EQ(v->SendBufferedKey(CVK_O, false, nullptr), 0);
    EXPECT_EQ(armLines()[0], "OmbHT_STATUS 3");
    EXPECT_EQ(v->SendBufferedKey(CVK_O, true, nullptr), 1);
    EXPECT_EQ(armLines()[0], "OmbHT_STATUS 1");
}

TEST_F(TowerTest, ScenarioStateIsShownAtOnceAndMotionResumes) {
    host::Vessel& t =
        tower({"OmbHT_STATUS 1", "OmbHT_PROC 0.40", "OmbBT_STATUS 3", "OmbBT_PROC 0.90", "OmbHF_STATUS 2",
               "OmbHF_PROC 0.25", "ombbf_status 0", "OmbBF_PROC 0.75", "SAVEVAR 1", "ALT 13"});
    // Shown at once, in the order HT, BT, HF, BF.
    const std::vector<host::JournalEntry> shown = calls("SetAnimation", "T");
    ASSERT_EQ(shown.size(), 4u);
    const double order[4][2] = {{AnimHT, 0.4}, {AnimBT, 0.9}, {AnimHF, 0.25}, {AnimBF, 0.75}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(numbers(shown[i]), (std::vector<double>{order[i][0], order[i][1]})) << shown[i].args;
    // Lines that are not the tower's reach the host's parser, unchanged.
    const std::vector<host::JournalEntry> parsed = calls("ParseScenarioLineEx", "T");
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].args, "[\"ALT 13\"]");
    EXPECT_EQ(t.status.surf_hgt, 13.0);

    step(0.1);
    EXPECT_NEAR(state(t, AnimHT), 0.3, Tol);
    EXPECT_NEAR(state(t, AnimHF), 0.35, Tol);
    EXPECT_EQ(state(t, AnimBT), 0.9); // at rest, wherever it is
    EXPECT_EQ(state(t, AnimBF), 0.75);
    EXPECT_EQ(ventLevel(t), 0.0); // HT is not at rest at 1.0
}

TEST_F(TowerTest, StatusesOutsideTheCodesKeepAnArmStillUntilToggled) {
    host::Vessel& t = tower({"OmbHT_STATUS 7", "OmbHT_PROC 0.40", "OmbBT_STATUS -2", "OmbBT_PROC 0.60"});
    const size_t shown = calls("SetAnimation", "T").size();
    step(0.5);
    EXPECT_EQ(calls("SetAnimation", "T").size(), shown);
    EXPECT_EQ(state(t, AnimHT), 0.4);
    EXPECT_EQ(state(t, AnimBT), 0.6);
    EXPECT_EQ(ventLevel(t), 0.0); // 7 is not AtOne
    EXPECT_EQ(armLines()[0], "OmbHT_STATUS 7");
    EXPECT_EQ(armLines()[2], "OmbBT_STATUS -2");

    // A toggle turns any such status into MovingToZero.
    sim().queueKey(CVK_O);
    step(0.1);
    EXPECT_EQ(armLines()[0], "OmbHT_STATUS 1");
    EXPECT_EQ(armLines()[2], "OmbBT_STATUS 1");
    EXPECT_NEAR(state(t, AnimHT), 0.3, Tol);
    EXPECT_NEAR(state(t, AnimBT), 0.5, Tol);
}

TEST_F(TowerTest, ProgressSavedMidSwingComesBackRoundedAndResumes) {
    tower();
    sim().queueKey(CVK_O);
    step(0.34); // 17 frames: HT at 0.66, HF at 0.34
    std::vector<std::string> lines = armLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"OmbHT_STATUS 1", "OmbHT_PROC 0.66", "OmbBT_STATUS 1",
                                               "OmbBT_PROC 0.66", "OmbHF_STATUS 2", "OmbHF_PROC 0.34",
                                               "OmbBF_STATUS 2", "OmbBF_PROC 0.34"}));
    // A second tower made from those lines saves the same and goes on moving.
    host::Vessel& copy = tower(lines, "T2");
    EXPECT_EQ(armLines("T2"), lines);
    EXPECT_EQ(state(copy, AnimHT), 0.66);
    step(0.06);
    EXPECT_NEAR(state(copy, AnimHT), 0.6, Tol);
    EXPECT_NEAR(state(copy, AnimHF), 0.4, Tol);
}

// Scenario values that would otherwise leave an arm swinging for ever, or
// through states the animation does not have: progress outside 0..1 is
// brought to the nearer end, also the infinity that a number beyond a
// double reads as; words are no numbers (0). Every arm then rests within a
// second.
TEST_F(TowerTest, UnusableProgressValuesDoNotSetAnArmAdrift) {
    host::Vessel& t = tower({"OmbHT_STATUS 1", "OmbHT_PROC 1e308", "OmbBT_STATUS 2", "OmbBT_PROC -1e300",
                             "OmbHF_STATUS 2", "OmbHF_PROC 1e999", "OmbBF_STATUS 1", "OmbBF_PROC nan"});
    EXPECT_EQ(state(t, AnimHT), 1.0);
    EXPECT_EQ(state(t, AnimBT), 0.0);
    EXPECT_EQ(state(t, AnimHF), 1.0); // +infinity: the upper end
    EXPECT_EQ(state(t, AnimBF), 0.0);
    step(1.1);
    for (const host::JournalEntry& e : calls("SetAnimation", "T")) {
        const double s = numbers(e).at(1);
        EXPECT_TRUE(s >= 0.0 && s <= 1.0) << e.args;
    }
    EXPECT_EQ(armLines(), (std::vector<std::string>{"OmbHT_STATUS 0", "OmbHT_PROC 0.00", "OmbBT_STATUS 3",
                                                    "OmbBT_PROC 1.00", "OmbHF_STATUS 3", "OmbHF_PROC 1.00",
                                                    "OmbBF_STATUS 0", "OmbBF_PROC 0.00"}));
}

// Night is when the global origin lies below the tower's horizontal plane:
// the y of the origin seen from the tower, computed here with the host's
// own transforms so that the test follows the host's geometry.
class TowerNightTest : public TowerTest {
protected:
    // Height of the sun over the tower's horizontal plane, as the tower sees it.
    double sunHeight(host::Vessel& t) {
        VECTOR3 p, local;
        t.object->GetGlobalPos(p);
        t.object->Global2Local(_V(-p.x, -p.y, -p.z), local);
        return local.y;
    }
    void expectColours(host::Vessel& t, float level, const char* when) {
        ASSERT_EQ(t.lights.size(), 8u) << when;
        for (const auto& light : t.lights) {
            const COLOUR4 d = light->GetDiffuseColour(), s = light->GetSpecularColour(),
                          a = light->GetAmbientColour();
            EXPECT_TRUE(d.r == level && d.g == level && d.b == level && d.a == level)
                << when << ": diffuse " << d.r << " " << d.g << " " << d.b << " " << d.a;
            EXPECT_TRUE(s.r == level && s.g == level && s.b == level && s.a == level)
                << when << ": specular " << s.r << " " << s.g << " " << s.b << " " << s.a;
            EXPECT_TRUE(a.r == 0 && a.g == 0 && a.b == 0 && a.a == 0)
                << when << ": ambient " << a.r << " " << a.g << " " << a.b << " " << a.a;
        }
    }
};

TEST_F(TowerNightTest, LampsAndSpotLightsFollowDayAndNight) {
    // The run starts at midnight at the tower's longitude, and frames are
    // an hour long, so a day passes in 24 frames.
    options.dt = 3600;
    sim().world.body.localTime = 0;
    host::Vessel& t = tower({"POS 0 28"});
    ASSERT_LT(sunHeight(t), 0.0) << "midnight";
    step(3600);
    EXPECT_EQ(lampLevel(t), 1.0);
    expectColours(t, 1.0f, "night");

    step(11 * 3600.0); // noon
    ASSERT_GT(sunHeight(t), 0.0) << "noon";
    EXPECT_EQ(lampLevel(t), 0.0);
    expectColours(t, 0.0f, "day");

    step(12 * 3600.0); // midnight again
    EXPECT_EQ(lampLevel(t), 1.0);
    expectColours(t, 1.0f, "the next night");

    EXPECT_EQ(t.lights.size(), 8u);
    EXPECT_EQ(calls("AddSpotLight", "T").size(), 8u) << "made once, recoloured since";
}

// With the sun exactly in the tower's horizontal plane the lamps keep the
// level they have and the spot lights take the day colours. A tower on the
// equator whose orientation angles are all 0 has its y axis along the
// body's axis, which the body turns about: the sun, in the body's
// equatorial plane, then lies in the tower's horizontal plane to the last
// bit at any hour.
TEST_F(TowerNightTest, TheSunExactlyOnTheHorizonLeavesTheLampsAlone) {
    // Lamps out: they stay out.
    host::Vessel& t = tower({"POS 0 0", "AROT 0 0 0"});
    ASSERT_EQ(sunHeight(t), 0.0);
    const size_t levels = calls("SetThrusterLevel", "T").size();
    for (int i = 0; i < 50; ++i)
        sim().frame();
    ASSERT_EQ(sunHeight(t), 0.0);
    EXPECT_EQ(lampLevel(t), 0.0);
    EXPECT_EQ(calls("SetThrusterLevel", "T").size(), levels + 50) << "the vent's level alone, once a step";
    expectColours(t, 0.0f, "on the horizon");
    endSimulation();

    // Lamps lit at night: once the tower stands so that the sun is on its
    // horizon they stay lit, while the spot lights turn to the day colours.
    sim().world.body.localTime = 0;
    host::Vessel& n = tower({"POS 0 28"});
    step(0.1);
    ASSERT_LT(sunHeight(n), 0.0) << "midnight";
    ASSERT_EQ(lampLevel(n), 1.0);
    expectColours(n, 1.0f, "night");
    n.status.surf_lat = 0.0;
    n.status.arot = VECTOR3{0, 0, 0};
    ASSERT_EQ(sunHeight(n), 0.0);
    const size_t lit = calls("SetThrusterLevel", "T").size();
    for (int i = 0; i < 50; ++i)
        sim().frame();
    EXPECT_EQ(sunHeight(n), 0.0);
    EXPECT_EQ(lampLevel(n), 1.0);
    EXPECT_EQ(calls("SetThrusterLevel", "T").size(), lit + 50) << "the vent's level alone, once a step";
    expectColours(n, 0.0f, "on the horizon after the night");
    EXPECT_EQ(n.lights.size(), 8u);
}

TEST(LampLevel, FollowsTheSunAndKeepsItsLevelOnTheHorizon) {
    struct Case {
        double level, sunHeight, after;
    };
    const Case cases[] = {
        // level  sun height  level after
        {0.0, -1.0, 1.0}, {0.5, -1e-9, 1.0}, {1.0, -1.0, 1.0}, {1.0, 1.0, 0.0},
        {0.3, 1e-9, 0.0}, {0.0, 1.0, 0.0},   {0.0, 0.0, 0.0}, // on the horizon: kept
        {1.0, 0.0, 1.0},  {0.4, -0.0, 0.4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LampLevel(c.level, c.sunHeight), c.after) << "level " << c.level << " sun " << c.sunHeight;
}

// The launch detection at and around its thresholds.
TEST(LaunchTrigger, FiresOnlyStrictlyInsideItsBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double above01 = std::nextafter(0.1, 1.0);
    const double above735 = std::nextafter(7.35, 100.0);
    const double below100 = std::nextafter(100.0, 0.0);
    struct Case {
        double engine;
        int htStatus; // 0 AtZero, 1 MovingToZero, 2 MovingToOne, 3 AtOne
        double altitude;
        bool fires;
    };
    const Case cases[] = {
        // engine | HT status | altitude | fires
        {0.5, 3, 50.0, true},
        {above01, 3, 50.0, true},
        {0.1, 3, 50.0, false}, // engine exactly 0.1
        {0.0, 3, 50.0, false},
        {-1.0, 3, 50.0, false}, // retro
        {0.5, 3, above735, true},
        {0.5, 3, 7.35, false}, // altitude exactly 7.35
        {0.5, 3, 7.0, false},
        {0.5, 3, below100, true},
        {0.5, 3, 100.0, false}, // altitude exactly 100
        {0.5, 3, 150.0, false},
        {0.5, 2, 50.0, true},
        {0.5, 7, 50.0, true}, // out-of-range status above 3
                              // still arms it
        {0.5, 1, 50.0, false},
        {0.5, 0, 50.0, false},
        {0.5, -3, 50.0, false},
        {nan, 3, 50.0, false},
        {0.5, 3, nan, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchDetected(c.engine, c.htStatus, c.altitude), c.fires)
            << "engine " << c.engine << ", HT status " << c.htStatus << ", altitude " << c.altitude;
}

TEST_F(TowerTest, AFocusVesselThatIsNotFiringLeavesTheArmsAlone) {
    writeConfig("Rocket", "");
    host::Vessel& t = tower();
    host::Vessel& rocket = create("Rocket1", "Rocket", {"ALT 50"});
    sim().setFocus(&rocket);
    step(1.0);
    EXPECT_EQ(armLines()[0], "OmbHT_STATUS 3");
    EXPECT_EQ(state(t, AnimHT), 1.0);
    EXPECT_EQ(ventLevel(t), 0.6);
    EXPECT_FALSE(calls("cvapiGetFocusAltitude").empty());
}

TEST_F(TowerTest, TheFocusVesselLiftingOffSwingsTheArmsAwayAndStopsTheVent) {
    struct Case {
        double engine;   // main engine level of the focus vessel
        double altitude; // m
        bool retracts;
    };
    const Case cases[] = {
        // engine altitude retracts
        {0.5, 10.0, true},   {0.1, 10.0, false}, // the engine must be above 0.1
        {0.5, 7.35, false},                      // strictly above 7.35 m
        {0.5, 100.0, false},                     // strictly below 100 m
        {1.0, 99.9, true},
    };
    writeConfig("Rocket", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "engine " << c.engine << " altitude " << c.altitude);
        host::Vessel& t = tower();
        host::Vessel& rocket = create("Rocket1", "Rocket", {"ALT " + std::to_string(c.altitude)});
        rocket.status.surf_hgt = c.altitude; // exactly, not as printed
        rocket.engines.main = c.engine;
        sim().setFocus(&rocket);
        sim().frame();
        EXPECT_EQ(armLines()[0], c.retracts ? "OmbHT_STATUS 1" : "OmbHT_STATUS 3");
        EXPECT_EQ(ventLevel(t), c.retracts ? 0.0 : 0.6) << "the vent stops in the step the trigger fires";
        step(1.1);
        EXPECT_EQ(state(t, AnimHT), c.retracts ? 0.0 : 1.0) << "HT swings away within a second";
        endSimulation();
    }
}

} // namespace
