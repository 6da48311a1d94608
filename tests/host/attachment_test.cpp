// Attachments: points from a class's configuration, children following
// their parent's point, and joins kept in scenarios.
#include <cmath>
#include <string>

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
    // Places a vessel standing level as a module would, through
    // DefSetStateEx (deg).
    void place(host::Vessel& v, double latDeg, double lngDeg, double headingDeg) {
        VESSELSTATUS2 s{};
        s.version = 2;
        v.object->GetStatusEx(&s);
        s.surf_lat = latDeg * M_PI / 180;
        s.surf_lng = lngDeg * M_PI / 180;
        s.surf_hdg = headingDeg * M_PI / 180;
        s.arot = host::levelAttitude(s.surf_lng, s.surf_lat, s.surf_hdg);
        v.object->DefSetStateEx(&s);
    }
    // A vessel's state lies on the body, as a saved scenario can hold it.
    static void expectOnTheBody(const host::Vessel& v) {
        const VESSELSTATUS2& s = v.status;
        for (double x : {s.surf_lng, s.surf_lat, s.surf_hdg, s.surf_hgt, s.arot.x, s.arot.y, s.arot.z})
            EXPECT_TRUE(std::isfinite(x)) << v.name << ": " << x;
        EXPECT_LE(std::fabs(s.surf_lat), M_PI / 2) << v.name;
        EXPECT_LE(std::fabs(s.surf_lng), M_PI) << v.name;
        EXPECT_GE(s.surf_hdg, 0.0) << v.name;
        EXPECT_LT(s.surf_hdg, 2 * M_PI) << v.name;
    }
    // The simulation saved, loaded again, run a frame and saved again.
    void expectTheSaveLoadsAgain() {
        const std::string saved = sim().save();
        endSimulation();
        EXPECT_NO_THROW({
            sim().load(host::Scenario::parse(saved, "saved.scn"));
            sim().frame();
            sim().save();
        }) << saved;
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

// A child hanging on a parent at a pole is brought back onto the body as
// the parent is: past the pole its latitude turns back, its longitude moves
// half a turn and its heading turns round, and it still hangs 5 m straight
// behind the parent, facing the same way.
TEST_F(AttachmentTest, AChildAtAPoleIsBroughtBackOntoTheBody) {
    struct Case {
        const char* name;
        double lat, lng, heading; // deg, the carrier's
        bool pastThePole;         // the trailer hangs beyond the pole
    };
    const Case cases[] = {
        // name                                  lat        lng   heading  past the pole
        {"north, facing the pole", 89.99999, 10, 0, false},
        {"north, crossed over the pole", 89.99999, 10, 180, true},
        {"south, crossed over the pole", -89.99999, -170, 0, true},
        {"south, at the date line", -89.99999, 180, 180, false},
        {"carrier itself driven past the pole", 90.00001, 10, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        host::Vessel& c = create("C", "Carrier");
        host::Vessel& t = create("T", "Trailer");
        hook(c, t);
        place(c, k.lat, k.lng, k.heading);
        sim().frame();
        expectOnTheBody(c);
        expectOnTheBody(t);
        const double lngApart = std::fabs(std::remainder(t.status.surf_lng - c.status.surf_lng, 2 * M_PI));
        EXPECT_NEAR(lngApart, k.pastThePole ? M_PI : 0.0, 1e-9) << "longitudes apart, rad";
        // In the carrier's frame the trailer stands 5 m behind (m, 1 mm),
        // and its forward axis is the carrier's (cosine, 1e-9).
        const host::Body& body = sim().world.body;
        VECTOR3 d = host::sub(body.bodyPosition(t.status), body.bodyPosition(c.status));
        VECTOR3 local = host::apply(host::transpose(host::attitudeMatrix(c.status.arot)), d);
        EXPECT_NEAR(local.z, -5.0, 1e-3);
        EXPECT_NEAR(local.x, 0.0, 1e-3);
        VECTOR3 forwardC = host::apply(host::attitudeMatrix(c.status.arot), VECTOR3{0, 0, 1});
        VECTOR3 forwardT = host::apply(host::attitudeMatrix(t.status.arot), VECTOR3{0, 0, 1});
        EXPECT_NEAR(forwardC.x * forwardT.x + forwardC.y * forwardT.y + forwardC.z * forwardT.z, 1.0, 1e-9);
        expectTheSaveLoadsAgain();
        endSimulation();
    }
}

// A hook point absurdly far away: the child is placed somewhere on the body
// (an offset of 1e45 m wraps round it many times over), or, where the offset
// is no number at all, stays where it stood. Either way its state is one a
// saved scenario holds, and the save loads again.
TEST_F(AttachmentTest, AnAbsurdHookKeepsTheChildOnTheBody) {
    const double huge = 1.7e308, nan = std::nan("");
    struct Case {
        const char* name;
        VECTOR3 pos, dir; // the carrier's hook, carrier frame (m, unit)
        double heading;   // deg, the carrier's
        bool staysPut;    // the offset is no number: the trailer is not moved
    };
    const Case cases[] = {
        // name                                 hook position         hook direction  heading  stays put
        {"1e45 m behind (the fuzz finding)", {0, 0.1, -2.3e45}, {0, 0, -1}, 0, false},
        {"1e300 m ahead and aside", {1e300, 0, 1e300}, {0, 0, -1}, 30, false},
        {"the offset runs past the largest number", {huge, 0, huge}, {0, 0, -1}, 45, true},
        {"a direction that is no number", {0, 0, -3}, {nan, 0, -1}, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        host::Vessel& c = create("C", "Carrier", {"POS 10 20", "HEADING " + std::to_string(k.heading)});
        host::Vessel& t = create("T", "Trailer", {"POS 10 19.99995"});
        const VESSELSTATUS2 before = t.status;
        c.object->SetAttachmentParams(c.attachments[0].get(), k.pos, k.dir, _V(0, 1, 0));
        hook(c, t);
        sim().frame();
        expectOnTheBody(t);
        if (k.staysPut) {
            EXPECT_EQ(t.status.surf_lat, before.surf_lat);
            EXPECT_EQ(t.status.surf_lng, before.surf_lng);
        } else {
            EXPECT_NE(t.status.surf_lat, before.surf_lat);
        }
        expectTheSaveLoadsAgain();
        endSimulation();
    }
}

} // namespace
