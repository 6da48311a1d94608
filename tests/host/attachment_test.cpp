// Attachments: points from a class's configuration, children following
// their parent's point, and joins kept in scenarios.
#include <cmath>

#include "corvane.h"
#include "host/frames.h"
#include "host_fixture.h"

namespace {

class AttachmentTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // A carrier with a hook 3 m behind its origin, pointing back; a
        // trailer whose eye is 2 m ahead of its origin.
        writeConfig("Carrier", "", "Attachment_1 = child 0 0 -3 0 0 -1 0 1 0 HOOK\n");
        writeConfig("Trailer", "", "Attachment_1 = parent 0 0 2 0 0 1 0 1 0 TW_4\n");
    }
    // Distance between two vessels' origins on the ground, m.
    double distance(host::Vessel& a, host::Vessel& b) {
        VECTOR3 d;
        cvapiGetRelativePos(&a, &b, d);
        return host::length(d);
    }
    void hook(host::Vessel& carrier, host::Vessel& trailer) {
        ASSERT_TRUE(
            carrier.object->AttachChild(&trailer, carrier.attachments[0].get(), trailer.attachments[0].get()));
    }
};

TEST_F(AttachmentTest, PointsComeFromTheConfiguration) {
    host::Vessel& t = create("T", "Trailer");
    ASSERT_EQ(t.attachments.size(), 1u);
    EXPECT_TRUE(t.attachments[0]->toParent);
    EXPECT_EQ(t.attachments[0]->id, "TW_4");
    EXPECT_EQ(t.attachments[0]->pos.z, 2.0);
    writeConfig("Bad", "", "Attachment_1 = sideways 0 0 0 0 0 1 0 1 0 X\n");
    try {
        create("B", "Bad");
        FAIL() << "accepted";
    } catch (const host::Error& e) {
        EXPECT_NE(std::string(e.what()).find("'Attachment_1' is not 'parent|child x y z dx dy dz rx ry rz ID'"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(AttachmentTest, AChildFollowsItsParentsPoint) {
    host::Vessel& c = create("C", "Carrier", {"POS 10 20", "HEADING 30"});
    host::Vessel& t = create("T", "Trailer", {"POS 11 21"});
    hook(c, t);
    sim().frame();
    // Straight back: the trailer's origin 3 + 2 m behind the carrier's,
    // facing the same way, level on the ground.
    EXPECT_NEAR(distance(c, t), 5.0, 1e-6);
    EXPECT_NEAR(t.status.surf_hdg, c.status.surf_hdg, 1e-12);
    VECTOR3 level = host::levelAttitude(t.status.surf_lng, t.status.surf_lat, t.status.surf_hdg);
    EXPECT_NEAR(t.status.arot.x, level.x, 1e-12);
    VECTOR3 local, tpos;
    t.object->GetGlobalPos(tpos);
    c.object->Global2Local(tpos, local);
    EXPECT_NEAR(local.z, -5.0, 1e-4) << "behind";
    EXPECT_NEAR(local.x, 0.0, 1e-4);

    // The hook swung 30 degrees to the right: the trailer turns 30 degrees
    // to the left of the carrier's heading and hangs off to the right.
    const double b = M_PI / 6;
    c.object->SetAttachmentParams(c.attachments[0].get(), _V(0, 0, -3), _V(std::sin(b), 0, -std::cos(b)),
                                  _V(0, 1, 0));
    sim().frame();
    EXPECT_NEAR(std::remainder(t.status.surf_hdg - (c.status.surf_hdg - b), 2 * M_PI), 0.0, 1e-12);
    t.object->GetGlobalPos(tpos);
    c.object->Global2Local(tpos, local);
    EXPECT_NEAR(local.x, 2.0 * std::sin(b), 1e-4) << "the eye hangs on the hook, the trailer beyond it";
    EXPECT_NEAR(local.z, -3.0 - 2.0 * std::cos(b), 1e-4);
}

TEST_F(AttachmentTest, JoinsSurviveSaveAndReload) {
    host::Vessel& c = create("C", "Carrier", {"POS 10 20"});
    host::Vessel& t = create("T", "Trailer", {"POS 10 19.99"});
    hook(c, t);
    std::string saved = sim().save();
    EXPECT_NE(saved.find("  ATTACHED C 0 0\n"), std::string::npos) << saved;
    endSimulation();
    writeFile("Scenarios/again.scn", saved);
    sim().load(host::Scenario::load(root() + "/Scenarios/again.scn"));
    host::Vessel* c2 = sim().find("C");
    host::Vessel* t2 = sim().find("T");
    EXPECT_EQ(c2->object->GetAttachmentStatus(c2->attachments[0].get()), t2);
    EXPECT_EQ(sim().save(), saved);
}

TEST_F(AttachmentTest, BadJoinsInAScenarioAreReported) {
    struct Case {
        const char* item;
        const char* error;
    };
    const Case cases[] = {
        // item in T's block          error
        {"ATTACHED Nobody 0 0", "ATTACHED: no vessel named 'Nobody'"},
        {"ATTACHED C 1 0", "ATTACHED: 'C' has no child point 1 or 'T' no parent point 0"},
        {"ATTACHED C -1 0", "expected 'ATTACHED parent parent-point own-point'"},
        {"ATTACHED C", "expected 'ATTACHED parent parent-point own-point'"},
    };
    for (const Case& c : cases) {
        writeFile("Scenarios/s.scn",
                  std::string("VESSEL C Carrier\nEND\nVESSEL T Trailer\n  ") + c.item + "\nEND\n");
        try {
            sim().load(host::Scenario::load(root() + "/Scenarios/s.scn"));
            ADD_FAILURE() << "accepted: " << c.item;
        } catch (const host::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        endSimulation();
    }
}

TEST_F(AttachmentTest, DeletingEitherSideReleasesTheJoin) {
    host::Vessel& c = create("C", "Carrier");
    host::Vessel& t = create("T", "Trailer");
    hook(c, t);
    cvapiDeleteVessel(&t);
    sim().frame();
    EXPECT_EQ(c.object->GetAttachmentStatus(c.attachments[0].get()), nullptr);
    host::Vessel& t2 = create("T2", "Trailer");
    hook(c, t2);
    cvapiDeleteVessel(&c);
    sim().frame();
    EXPECT_EQ(t2.object->GetAttachmentStatus(t2.attachments[0].get()), nullptr);
    sim().frame(); // an orphan stands where it was
}

} // namespace
