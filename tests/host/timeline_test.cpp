// The timeline of a run: labels files, and the events the host sees from
// one look to the next.
#include <cmath>
#include <iterator>
#include <sstream>

#include "corvane.h"
#include "host/timeline.h"
#include "host_fixture.h"

namespace {

// Writes the events one per line, as "  time vessel: text", for the failure messages.
std::string show(const std::vector<host::TimelineEvent>& events) {
    std::ostringstream out;
    for (const host::TimelineEvent& e : events)
        out << "  " << e.time << " " << e.vessel << ": " << e.text << "\n";
    return out.str();
}

// A line is VESSEL KIND INDEX NAME. The name is the rest of the line without a "#" comment and its
// trailing blanks, so inner spaces stay: "PTF3 left half". find returns "" when the vessel, kind
// or index differ.
TEST(Labels, ReadNamesAndNameTheirErrors) {
    host::Labels labels = host::Labels::parse("# names\n"
                                              "Gantry anim 6  PTF3 left half   # a comment\n"
                                              "\n"
                                              "Tower thruster 0 vent\n",
                                              "l.txt");
    EXPECT_EQ(labels.find("Gantry", "anim", 6), "PTF3 left half");
    EXPECT_EQ(labels.find("Tower", "thruster", 0), "vent");
    EXPECT_EQ(labels.find("Tower", "anim", 0), "") << "another kind";
    EXPECT_EQ(labels.find("Gantry", "anim", 5), "") << "another index";

    // The words end at any blank, as the host splits words everywhere: a
    // name after another blank than space or tab is read, not thrown away
    // as an internal error.
    struct BlankCase {
        const char* text;
        const char* name;
    } blankCases[] = {
        // text                    name
        {"Tower anim 1\v-\n", "-"},
        {"Tower anim 1\f arm\n", "arm"},
        {"Tower\vanim\f1\vleft\farm\n", "left\farm"},
    };
    // Only the first three words are split off; the name keeps its inner blanks as written, so the
    // third case's name still contains the form feed.
    for (const BlankCase& c : blankCases) {
        try {
            EXPECT_EQ(host::Labels::parse(c.text, "l.txt").find("Tower", "anim", 1), c.name) << c.text;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not read: " << c.text << ": " << e.what();
        }
    }

    // All four bad lines get this one message: a missing name, an unknown kind, a negative index
    // and an index that is not a number.
    const char* expected = "l.txt:1: expected 'VESSEL anim|thruster|light INDEX NAME' with an index of 0 or more";
    for (const char* bad :
         {"Gantry anim 6\n", "Gantry wheel 0 x\n", "Gantry anim -1 x\n", "Gantry anim one x\n"}) {
        try {
            host::Labels::parse(bad, "l.txt");
            // This is reached only when parse did not throw.
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const host::Error& e) {
            EXPECT_EQ(std::string(e.what()), expected) << bad;
        }
    }
}

// Carrier's child attachment and Trailer's parent attachment let Carrier hold Trailer; Crate has
// no attachments.
class TimelineTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeConfig("Carrier", "", "Attachment_1 = child 0 0 -3 0 0 -1 0 1 0 HOOK\n");
        writeConfig("Trailer", "", "Attachment_1 = parent 0 0 2 0 0 1 0 1 0 TW_4\n");
        writeConfig("Crate", "");
    }
    // Frames until `until` s, looking after each; `during` runs before each frame.
    template <typename F> void runTo(host::Timeline& timeline, double until, F during) {
        // The 1e-9 margin keeps a time a rounding error below `until` from taking an extra frame.
        // A change made in `during` at t is seen by observe after the frame: one set at 0.2 shows
        // as an event at 0.22.
        while (sim().time() < until - 1e-9) {
            during();
            sim().frame();
            timeline.observe(sim());
        }
    }
};

TEST_F(TimelineTest, SeesJoinsFocusEnginesThrustersAndDeletions) {
    host::Vessel& carrier = create("Carrier", "Carrier");
    host::Vessel& trailer = create("Trailer", "Trailer", {"POS 0.0001 0"});
    host::Vessel& crate = create("Crate", "Crate");
    // The thruster is added directly to the Crate; the labels file names its index 0 "vent".
    crate.thrusters.push_back(std::make_unique<host::Thruster>());
    host::Labels labels = host::Labels::parse("Crate thruster 0 vent\n", "l.txt");
    host::Timeline timeline(labels);
    // The first look records who holds the focus at 0, here Carrier.
    timeline.observe(sim()); // t = 0: the starting point

    // Time is compared within 1e-9, since a sum of frame steps rarely equals the decimal exactly.
    auto at = [&](double t) { return std::abs(sim().time() - t) < 1e-9; };
    runTo(timeline, 1.0, [&] {
        if (at(0.2))
            carrier.object->AttachChild(&trailer, carrier.attachments[0].get(), trailer.attachments[0].get());
        if (at(0.4))
            crate.thrusters[0]->level = 0.6;
        // Only switching on and off are events, so a level change while the thruster is on adds
        // nothing.
        if (at(0.5))
            crate.thrusters[0]->level = 0.8; // still on: no event
        if (at(0.6)) {
            // The focus and the engine change in the same frame, giving two events at 0.62 with
            // the focus first.
            sim().setFocus(&crate);
            crate.engines.main = 1;
        }
        if (at(0.7)) {
            carrier.object->DetachChild(carrier.attachments[0].get());
            crate.thrusters[0]->level = 0;
            crate.engines.main = 0;
        }
        // Setting deletePending directly lets the end of the frame remove Trailer, which the look
        // at 0.82 reports as deleted.
        if (at(0.8))
            trailer.deletePending = true;
    });

    struct Expected {
        double time;
        const char* vessel;
        const char* text;
    };
    const Expected expected[] = {
        // time  vessel     text
        {0.0, "Carrier", "has the focus"},
        {0.22, "Trailer", "attached to Carrier"},
        {0.42, "Crate", "vent on (level 0.60)"},
        {0.62, "Crate", "takes the focus (from Carrier)"},
        {0.62, "Crate", "main engine lit (level 1.00)"},
        {0.72, "Trailer", "released from Carrier"},
        {0.72, "Crate", "vent off"},
        {0.72, "Crate", "main engine shut down"},
        {0.82, "Trailer", "deleted"},
    };
    // The events come in time order; events at one time keep the order checked below.
    std::vector<host::TimelineEvent> events = timeline.events();
    ASSERT_EQ(events.size(), std::size(expected)) << show(events);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_NEAR(events[i].time, expected[i].time, 1e-9) << show(events);
        EXPECT_EQ(events[i].vessel, expected[i].vessel) << show(events);
        EXPECT_EQ(events[i].text, expected[i].text) << show(events);
    }
}

TEST_F(TimelineTest, AnimationsStartAndStopInGroups) {
    host::Vessel& crate = create("Crate", "Crate");
    crate.animations.resize(4);
    // Animation 3 starts at state 1, so its run back is reported "from 1.00".
    crate.animations[3].state = 1;
    // The 0.5 is the settling time: moves closer together than this count as one. The lid's moves
    // at 0.3 and 0.5 are 0.2 apart, so they form one start and one stop.
    host::Timeline timeline(host::Labels::parse("Crate anim 2 lid\n", "l.txt"), 0.5);
    timeline.observe(sim());

    // Animations 0 and 1 move together from 0.1 s to 1 s; the lid (2)
    // moves a little at 0.3 s and again at 0.5 s, less than the settling
    // time apart, so it moves once; 3 runs back from 1 until the end and
    // is still moving then, so it has no stop.
    auto at = [&](double t) { return std::abs(sim().time() - t) < 1e-9; };
    runTo(timeline, 3.0, [&] {
        double t = sim().time();
        // Changes from 0.1 to 0.98 are seen from 0.12 to 1.0. The stop carries the last state,
        // 0.98, and the time of the look that saw it.
        if (t > 0.09 && t < 0.99) {
            crate.animations[0].state = t;
            crate.animations[1].state = t;
        }
        if (at(0.3) || at(0.5))
            crate.animations[2].state += 0.25;
        // The first change is made at 2.02 and seen at 2.04, with state 1 - 0.02.
        if (t > 2.01)
            crate.animations[3].state = 1 - (t - 2.0);
    });
    // finish adds the closing event with an empty vessel name; animation 3 is still moving at this
    // point and gets no stop.
    timeline.finish(sim());

    struct Expected {
        double time;
        const char* text;
    };
    const Expected expected[] = {
        // time  text (every event but the last is the crate's)
        {0.0, "has the focus"},
        {0.12, "anims 0-1 started (from 0.00)"},
        {0.32, "lid started (from 0.00)"},
        {0.52, "lid stopped (at 0.50)"},
        {1.0, "anims 0-1 stopped (at 0.98)"},
        {2.04, "anim 3 started (from 1.00)"},
        {3.0, "the run ends with Crate"},
    };
    std::vector<host::TimelineEvent> events = timeline.events();
    ASSERT_EQ(events.size(), std::size(expected)) << show(events);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_NEAR(events[i].time, expected[i].time, 1e-9) << show(events);
        // Every event but the last names the Crate; the closing event names no vessel.
        EXPECT_EQ(events[i].vessel, i + 1 < events.size() ? "Crate" : "") << show(events);
        EXPECT_EQ(events[i].text, expected[i].text) << show(events);
    }
}

} // namespace

// A label from the file takes precedence over the class's Thruster_N_Name, and a thruster named in
// neither place is called "thruster N". Thrusters switched on in the same frame share one event,
// listed with commas.
TEST_F(TimelineTest, PartsAreNamedByTheirClassUnlessALabelsFileNamesThem) {
    writeConfig("Lamp", "",
                "Thruster_0_Name = burner\nThruster_1_Name = second burner\nLight_0_Name = beacon light\n");
    for (const char* name : {"L1", "L2"}) {
        host::Vessel& lamp = create(name, "Lamp");
        for (int i = 0; i < 3; ++i)
            lamp.thrusters.push_back(std::make_unique<host::Thruster>());
    }
    // The file names L2's first burner; its third one has a name nowhere.
    host::Timeline timeline(host::Labels::parse("L2 thruster 0 main burner\n", "l.txt"));
    timeline.observe(sim());
    // All six thrusters go on in the same frame, so each lamp gives one event.
    for (const char* name : {"L1", "L2"})
        for (auto& thruster : sim().find(name)->thrusters)
            thruster->level = 1;
    sim().frame();
    timeline.observe(sim());
    std::vector<host::TimelineEvent> events = timeline.events();
    // The three events are the focus at the start and one event for each lamp.
    ASSERT_EQ(events.size(), 3u) << show(events);
    EXPECT_EQ(events[1].text, "burner, second burner, thruster 2 on (level 1.00)") << show(events);
    EXPECT_EQ(events[2].text, "main burner, second burner, thruster 2 on (level 1.00)") << show(events);
    // names() also answers from the class configuration, here the light that no labels file names.
    EXPECT_EQ(timeline.names().find("L1", "light", 0), "beacon light");
}
