// Key scripts: their syntax and what each action does to the simulation.
#include "corvane.h"
#include "host/key_script.h"
#include "host_fixture.h"
#include "platform/linux/host_keyboard.h"

namespace {

// Each bad line throws host::Error whose message starts with "file:line:". Times must be numbers
// of 0 or more, and later lines may not have earlier times. Equal times are allowed. In the valid
// script, comments and blank lines give no action, key names match in any case, type keeps the
// rest of the line with its blanks, and snapshot takes an optional camera.
TEST(KeyScript, ErrorsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        // text                              error
        {"1 hold\n", "k.txt:1: expected 'hold KEY' or 'hold MOD+KEY'"},
        {"x hold G\n", "k.txt:1: expected 'SECONDS ACTION ...' with a time of 0 or more"},
        {"-1 hold G\n", "k.txt:1: expected 'SECONDS ACTION ...' with a time of 0 or more"},
        {"2 hold G\n1 release G\n", "k.txt:2: actions must be in time order"},
        {"1 press Ctrl+Banana\n", "k.txt:1: unknown key 'Banana'"},
        {"1 press Ctrl+\n", "k.txt:1: unknown key ''"},
        {"1 jump\n",
         "k.txt:1: unknown action 'jump' (hold, release, press, focus, type, engine, picture, snapshot)"},
        {"1 focus\n", "k.txt:1: expected 'focus VESSEL'"},
        {"1 engine R 2\n", "k.txt:1: expected 'engine VESSEL LEVEL' with 0 <= LEVEL <= 1"},
        {"1 picture\n", "k.txt:1: expected 'picture FILE.png'"},
        {"1 picture a.png b.png\n", "k.txt:1: expected 'picture FILE.png'"},
        {"1 snapshot\n", "k.txt:1: expected 'snapshot FILE.png [cockpit|orbit|ground]'"},
        {"1 snapshot a.png orbit x\n", "k.txt:1: expected 'snapshot FILE.png [cockpit|orbit|ground]'"},
        {"1 snapshot a.png sky\n", "k.txt:1: unknown camera 'sky' (cockpit, orbit, ground)"},
    };
    for (const Case& c : cases) {
        try {
            host::KeyScript::parse(c.text, "k.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const host::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    host::KeyScript ok = host::KeyScript::parse(
        "# comment\n\n0 hold numpad8\n1.5 press ctrl+l\n2 type Two words\n3 snapshot a.png ground\n", "k.txt");
    ASSERT_EQ(ok.list().size(), 4u) << "key names in any case";
    EXPECT_EQ(ok.list()[2].text, "Two words");
    EXPECT_EQ(ok.list()[3].kind, host::KeyAction::Snapshot);
    EXPECT_EQ(ok.list()[3].camera, "ground");
}

// A vessel that reports what reaches its key callbacks.
class KeyScriptRun : public HostFixture {
protected:
    // Crate is a vessel with no extra settings. Rocket is a LaunchVehicle accelerating at 10, used
    // by the engine and climb tests.
    void SetUp() override {
        HostFixture::SetUp();
        writeConfig("Crate", "");
        writeConfig("Rocket", "", "HostClass = LaunchVehicle\nAcceleration = 10\n");
    }
};

// Each frame applies the actions due at the current time and then advances one step (0.02 s here).
// A hold keeps its key down until its release. A press holds Ctrl and G for one frame only. In the
// async state, 0x8000 means held, and the low bit means pressed since the last query.
TEST_F(KeyScriptRun, HoldPressAndReleaseReachBothKeyboards) {
    create("A", "Crate");
    host::KeyScript script =
        host::KeyScript::parse("0 hold Numpad8\n0.04 press Ctrl+G\n0.1 release Numpad8\n", "k.txt");
    auto frame = [&]() {
        script.apply(sim(), sim().time());
        sim().frame();
    };
    frame(); // t = 0: Numpad8 held
    EXPECT_TRUE(sim().keyState()[CVK_NUMPAD8] & 0x80);
    EXPECT_EQ(cvhostAsyncKeyState(0x68) & 0xffff, 0x8001) << "held and newly pressed on the physical keyboard";
    frame(); // t = 0.02
    frame(); // t = 0.04: the press, Ctrl and G down for this frame only
    EXPECT_TRUE(sim().keyState()[CVK_G] & 0x80);
    EXPECT_TRUE(sim().keyState()[CVK_LCONTROL] & 0x80);
    EXPECT_EQ(cvhostAsyncKeyState(0x11) & 0x8000, 0x8000);
    frame(); // t = 0.06: released again
    EXPECT_FALSE(sim().keyState()[CVK_G] & 0x80);
    EXPECT_FALSE(sim().keyState()[CVK_LCONTROL] & 0x80);
    EXPECT_EQ(cvhostAsyncKeyState(0x47), 1) << "G was pressed since the last query, and is up";
    EXPECT_TRUE(sim().keyState()[CVK_NUMPAD8] & 0x80) << "a held key stays held across a press";
    // These three frames take the time past 0.1 s, where the release is due, so every action has
    // been done.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(sim().keyState()[CVK_NUMPAD8] & 0x80);
    EXPECT_TRUE(script.finished());
}

// The 30 frames pass 0.5 s. Focusing an unknown vessel leaves the focus on R and adds one warning
// to the simulation, naming the script line.
TEST_F(KeyScriptRun, FocusAndEngineActions) {
    create("A", "Crate");
    host::Vessel& r = create("R", "Rocket");
    host::KeyScript script = host::KeyScript::parse("0 focus R\n0 engine R 1\n0.5 focus Nobody\n", "k.txt");
    for (int i = 0; i < 30; ++i) {
        script.apply(sim(), sim().time());
        sim().frame();
    }
    EXPECT_EQ(sim().focus(), &r);
    EXPECT_EQ(r.engines.main, 1.0);
    ASSERT_EQ(sim().warnings.size(), 1u);
    EXPECT_EQ(sim().warnings[0], "k.txt:3: focus: no vessel named 'Nobody'");
}

// pictures() lists only the files due in the latest apply. The n-th apply runs at 0.02*n s, so
// both 0.04 s pictures come at apply 2, together, and the 0.1 s one at apply 5.
TEST_F(KeyScriptRun, PicturesAreDueForOneApplyOnly) {
    create("A", "Crate");
    host::KeyScript script =
        host::KeyScript::parse("0.04 picture one.png\n0.04 picture two.png\n0.1 picture three.png\n", "k.txt");
    std::vector<std::string> seen; // "time file" of each picture due
    for (int i = 0; i < 8; ++i) {
        script.apply(sim(), sim().time());
        for (const std::string& file : script.pictures())
            seen.push_back(std::to_string(i) + " " + file);
        sim().frame();
    }
    const std::vector<std::string> expected = {"2 one.png", "2 two.png", "5 three.png"}; // frame, file
    EXPECT_EQ(seen, expected);
}

// IGNITION 1 holds the rocket on the ground until 1 s. Message 4096 with argument 1 returns 1 and
// writes the seconds since ignition. The other argument and message shown return 0. Two seconds at
// 10 m/s^2 give about 0.5*10*2^2 = 20 m and 10*2 = 20 m/s. The saved state carries MET, so after a
// reload the rocket climbs at about 20 m/s (over 1.9 m in 0.1 s), and its time since ignition
// continues from 2 to 2.1.
TEST_F(KeyScriptRun, LaunchVehicleClimbsAndAnswersTheTimeQuery) {
    host::Vessel& r = create("R", "Rocket", {"IGNITION 1"});
    VESSEL3* rocket = static_cast<VESSEL3*>(r.object);
    double met = -1;
    step(1.0);
    EXPECT_EQ(r.status.surf_hgt, 0.0) << "still on the ground before ignition";
    EXPECT_EQ(rocket->clbkHostMessage(4096, 1, &met), 1);
    EXPECT_EQ(met, 0.0);
    step(2.0);
    // Climbing at 10 m/s^2 for 2 s: about 20 m (the steps add up a little more).
    EXPECT_NEAR(r.status.surf_hgt, 20.0, 0.5);
    EXPECT_NEAR(r.groundSpeed, 20.0, 0.5) << "measured from the motion";
    EXPECT_EQ(rocket->clbkHostMessage(4096, 1, &met), 1);
    EXPECT_NEAR(met, 2.0, 1e-9);
    EXPECT_EQ(rocket->clbkHostMessage(4096, 2, &met), 0);
    EXPECT_EQ(rocket->clbkHostMessage(4097, 1, &met), 0);
    sim().setFocus(&r);
    ENGINESTATUS es{};
    cvapiGetFocusEngineStatus(&es);
    EXPECT_EQ(es.main, 1.0);

    // Saved mid-climb, it climbs on after a reload.
    std::string saved = sim().save();
    EXPECT_NE(saved.find("  MET 2"), std::string::npos) << saved;
    endSimulation();
    writeFile("Scenarios/again.scn", saved);
    sim().load(host::Scenario::load(root() + "/Scenarios/again.scn"));
    host::Vessel* again = sim().find("R");
    double before = again->status.surf_hgt;
    step(0.1);
    EXPECT_GT(again->status.surf_hgt, before + 1.9) << "the climb rate was restored";
    // ... and its engine keeps the time it was lit before the run.
    VESSEL3* reloaded = static_cast<VESSEL3*>(again->object);
    EXPECT_EQ(reloaded->clbkHostMessage(4096, 1, &met), 1);
    EXPECT_NEAR(met, 2.1, 1e-6) << "seconds since ignition, across the reload";
}

// With no box open, typing is refused. Once a box is open, typing calls the box's callback with
// the text and the user data given at opening, and closes the box. The journal records the title,
// the text and the callback's result. The callback is a static member function, so it reaches the
// test only through the static variables.
TEST_F(KeyScriptRun, TypedTextGoesToTheOpenInputBox) {
    create("A", "Crate");
    EXPECT_FALSE(sim().typeIntoInputBox("nothing open"));
    static std::string received;
    static void* context = nullptr;
    struct Box {
        static bool closed(void*, char* text, void* usrdata) {
            received = text;
            context = usrdata;
            return received == "yes";
        }
    };
    int marker = 0;
    cvapiOpenInputBox("Question", Box::closed, nullptr, 20, &marker);
    EXPECT_TRUE(sim().typeIntoInputBox("yes"));
    EXPECT_EQ(received, "yes");
    EXPECT_EQ(context, &marker);
    EXPECT_FALSE(sim().typeIntoInputBox("again")) << "the box closed";
    ASSERT_EQ(calls("InputBoxClosed").size(), 1u);
    EXPECT_EQ(calls("InputBoxClosed")[0].args, "[\"Question\",\"yes\",true]");
}

} // namespace

// Ctrl and LCtrl are one key, held here by two holds, and it stays down while either hold remains.
// Releasing Ctrl+Numpad6 at 0.04 s lets go of Numpad6 only. Releasing Ctrl+Numpad2 at 0.08 s lets
// go of the last hold. The press at 0.02 s does not release the held Ctrl after its frame.
TEST_F(KeyScriptRun, AKeyHeldByTwoHoldsStaysDownUntilBothAreReleased) {
    create("A", "Crate");
    // Ctrl and LCtrl are one key; a press of a held key leaves it held.
    host::KeyScript script = host::KeyScript::parse("0 hold Ctrl+Numpad2\n0 hold LCtrl+Numpad6\n"
                                                    "0.02 press Ctrl+G\n0.04 release Ctrl+Numpad6\n"
                                                    "0.08 release Ctrl+Numpad2\n",
                                                    "k.txt");
    struct Look {
        double time; // s, after the actions due then
        bool ctrl, numpad2, numpad6;
    };
    const Look looks[] = {
        // time  Ctrl   Numpad2 Numpad6
        {0.00, true, true, true},  {0.02, true, true, true},
        {0.04, true, true, false},                              // the release of one hold keeps Ctrl down
        {0.06, true, true, false}, {0.08, false, false, false}, // the last hold released
    };
    for (const Look& look : looks) {
        // Frames are run until the look's time is reached, within 1e-9 for the rounding of summed
        // steps. The actions due then are applied, and the state is checked right after, without
        // another frame.
        while (sim().time() < look.time - 1e-9)
            sim().frame();
        script.apply(sim(), sim().time());
        SCOPED_TRACE("at " + std::to_string(look.time) + " s");
        EXPECT_EQ((sim().keyState()[CVK_LCONTROL] & 0x80) != 0, look.ctrl);
        EXPECT_EQ((cvhostAsyncKeyState(0x11) & 0x8000) != 0, look.ctrl) << "the physical keyboard agrees";
        EXPECT_EQ((sim().keyState()[CVK_NUMPAD2] & 0x80) != 0, look.numpad2);
        EXPECT_EQ((sim().keyState()[CVK_NUMPAD6] & 0x80) != 0, look.numpad6);
    }
}

// A picture name that is not ".png" draws a warning when parsing; "shot.PNG" draws none, so the
// check ignores case. Engine and focus problems are warnings added during the run. unfinished()
// lists the actions later than the given end time, which were never done.
TEST_F(KeyScriptRun, DoubtfulActionsAreWarnings) {
    create("A", "Crate");
    create("R", "Rocket");
    host::KeyScript script = host::KeyScript::parse("0 engine R 1\n0 engine A 1\n0.02 picture shot.jpg\n"
                                                    "0.04 focus Nobody\n0.06 picture shot.PNG\n5 press Space\n",
                                                    "k.txt");
    EXPECT_EQ(script.warnings(),
              std::vector<std::string>{
                  "k.txt:3: picture: 'shot.jpg' is not a .png name; the picture is a PNG file all the same"});
    while (sim().time() < 0.1 - 1e-9) {
        script.apply(sim(), sim().time());
        sim().frame();
    }
    const std::vector<std::string> during = {"k.txt:2: engine: vessel 'A' has no engines",
                                             "k.txt:4: focus: no vessel named 'Nobody'"};
    EXPECT_EQ(sim().warnings, during) << "the launch vehicle has an engine";
    EXPECT_EQ(script.unfinished(sim().time()),
              std::vector<std::string>{
                  "k.txt:6: the action at 5 s comes after the end of the run (0.1 s) and was not done"});
}
