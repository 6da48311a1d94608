// The service gantry through the stand-in host: what it builds, its keys
// and interlocks with the status line in both languages, the motion of its
// parts, its camera and its scenario state.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "corvane.h"
#include "host_fixture.h"

namespace {

const double Pi = 3.14159265358979323846;
const double Tol = 1e-9; // states computed in double over many frames

// Animation ids in creation order.
enum : int { ATower, AElevator, APtf1, APtf2, APtf2Left, APtf2Right, APtf3, APtf3Left, APtf3Right, AnimCount };

// Saved-variable names, in the order the gantry writes them.
const char* const savedKeys[18] = {
    "Bloc_PROC",   "Bloc_REQUEST",   "PlatSat_PROC", "PlatSat_REQUEST", "PlatH_PROC",    "PlatH_REQUEST",
    "PlatHL_PROC", "PlatHL_REQUEST", "PlatHR_PROC",  "PlatHR_REQUEST",  "PlatB_PROC",    "PlatB_REQUEST",
    "PlatBL_PROC", "PlatBL_REQUEST", "PlatBR_PROC",  "PlatBR_REQUEST",  "Portique_PROC", "Portique_REQUES",
};

using corvane::testing::numbers;

// Scenario lines that put parts at rest at given states: "PlatSat 0.5;
// PlatB 0.25" gives PlatSat_PROC, PlatSat_REQUEST, PlatB_PROC, ... The text
// of each value is passed on as written.
std::vector<std::string> restingAt(const std::string& states) {
    std::vector<std::string> lines;
    std::istringstream in(states);
    std::string item;
    while (std::getline(in, item, ';')) {
        std::istringstream words(item);
        std::string part, value;
        if (words >> part >> value) {
            lines.push_back(part + "_PROC " + value);
            lines.push_back(part + "_REQUEST " + value);
        }
    }
    return lines;
}

class GantryTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeConfig("ZellarinPortique", "ZellarinPortique");
        writeMesh("Zellarin/Portique", "g deck\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    }

    host::Vessel& gantry(const std::vector<std::string>& lines = {}, const std::string& name = "G") {
        host::Vessel& v = create(name, "ZellarinPortique", lines);
        sim().setFocus(&v);
        return v;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            sim().frame();
    }

    // Buffered key presses for the focus vessel, handled in the next frame.
    void press(DWORD key, int times = 1) {
        for (int i = 0; i < times; ++i)
            sim().queueKey(key);
        frames(1);
    }

    // The status line as written in the last frame.
    std::string statusLine() { return sim().debugBuffer; }

    // The gantry's own saved lines, in order, without indentation.
    std::vector<std::string> savedLines(const std::string& name = "G") {
        std::vector<std::string> out;
        const std::string text = sim().save();
        size_t at = text.find("VESSEL " + name + " ");
        at = text.find('\n', at) + 1;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            if (line == "END")
                break;
            line = line.substr(line.find_first_not_of(' '));
            if (line.find("_PROC") != std::string::npos || line.find("_REQUES") != std::string::npos)
                out.push_back(line);
            at = end + 1;
        }
        return out;
    }

    double state(const host::Vessel& v, int anim) { return v.animations.at(anim).state; }
};

TEST_F(GantryTest, BuildsItsBodyAndNineAnimationsAtState1) {
    host::Vessel& g = gantry();
    ASSERT_EQ(g.meshes.size(), 1u);
    EXPECT_EQ(g.meshes[0].name, "Zellarin/Portique");
    EXPECT_EQ(g.meshes[0].visibility, 3);
    EXPECT_EQ(g.size, 60.0);
    EXPECT_EQ(g.emptyMass, 0.0);
    ASSERT_EQ(g.touchdown.size(), 3u);
    const double touchdown[3][3] = {{1, 13.613, -1}, {1, 13.613, 1}, {-1, 13.613, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.touchdown[i].pos.x, touchdown[i][0]) << "touchdown point " << i;
        EXPECT_EQ(g.touchdown[i].pos.y, touchdown[i][1]) << "touchdown point " << i;
        EXPECT_EQ(g.touchdown[i].pos.z, touchdown[i][2]) << "touchdown point " << i;
    }

    // Translations: animation | groups | shift.
    struct Shift {
        int anim;
        std::vector<UINT> groups;
        VECTOR3 shift;
        int parent; // animation whose component is the parent, -1 for none
    };
    const Shift shifts[] = {
        {ATower,
         {3,  4,  7,  8,  9,  13, 14, 15, 16, 17, 30, 31, 32, 33,
          34, 35, 37, 38, 39, 40, 21, 22, 23, 24, 11, 12, 18, 19},
         {0, 0, -65},
         -1},
        {AElevator, {0, 1, 5, 6, 20, 36}, {0, 20.2, 0}, ATower},
        {APtf1, {2, 10, 25, 26, 27, 28, 29, 41}, {0, 3.5, 0}, ATower},
        {APtf2, {21, 22}, {0, 4.25, 0}, -1},
        {APtf3, {11, 12}, {0, 11.2, 0}, -1},
    };
    // Rotations: animation | group | reference point | angle (single precision).
    struct Turn {
        int anim;
        UINT group;
        VECTOR3 ref;
        float angle;
        int parent;
    };
    const Turn turns[] = {
        {APtf2Left, 23, {-3.3, 4.6, 0}, static_cast<float>(-Pi / 2), APtf2},
        {APtf2Right, 24, {2.65, 4.6, 0}, static_cast<float>(Pi / 2), APtf2},
        {APtf3Left, 18, {-3.3, 2.35, 0}, -1.3823007f, APtf3},
        {APtf3Right, 19, {2.65, 2.35, 0}, 1.3823007f, APtf3},
    };

    ASSERT_EQ(g.animations.size(), static_cast<size_t>(AnimCount));
    for (const host::Animation& a : g.animations) {
        EXPECT_EQ(a.initialState, 1.0);
        ASSERT_EQ(a.components.size(), 1u);
        EXPECT_EQ(a.components[0]->state0, 0.0);
        EXPECT_EQ(a.components[0]->state1, 1.0);
        EXPECT_EQ(a.components[0]->transform->mesh, 0u);
    }
    auto parentOf = [&](int anim) -> const host::AnimationComponent* {
        return anim < 0 ? nullptr : g.animations[anim].components[0];
    };
    for (const Shift& s : shifts) {
        const host::AnimationComponent& c = *g.animations[s.anim].components[0];
        ASSERT_EQ(c.transform->type, MGROUP_TRANSFORM::TRANSLATE) << "animation " << s.anim;
        const MGROUP_TRANSLATE& t = *static_cast<const MGROUP_TRANSLATE*>(c.transform);
        EXPECT_EQ(std::vector<UINT>(t.grp, t.grp + t.ngrp), s.groups) << "animation " << s.anim;
        EXPECT_EQ(t.shift.x, s.shift.x) << "animation " << s.anim;
        EXPECT_EQ(t.shift.y, s.shift.y) << "animation " << s.anim;
        EXPECT_EQ(t.shift.z, s.shift.z) << "animation " << s.anim;
        EXPECT_EQ(c.parent, parentOf(s.parent)) << "animation " << s.anim;
    }
    for (const Turn& r : turns) {
        const host::AnimationComponent& c = *g.animations[r.anim].components[0];
        ASSERT_EQ(c.transform->type, MGROUP_TRANSFORM::ROTATE) << "animation " << r.anim;
        const MGROUP_ROTATE& t = *static_cast<const MGROUP_ROTATE*>(c.transform);
        ASSERT_EQ(t.ngrp, 1u);
        EXPECT_EQ(t.grp[0], r.group) << "animation " << r.anim;
        EXPECT_EQ(t.ref.x, r.ref.x) << "animation " << r.anim;
        EXPECT_EQ(t.ref.y, r.ref.y) << "animation " << r.anim;
        EXPECT_EQ(t.ref.z, r.ref.z) << "animation " << r.anim;
        EXPECT_EQ(t.axis.x, 0.0);
        EXPECT_EQ(t.axis.y, 0.0);
        EXPECT_EQ(t.axis.z, -1.0);
        EXPECT_EQ(t.angle, r.angle) << "animation " << r.anim;
        EXPECT_EQ(c.parent, parentOf(r.parent)) << "animation " << r.anim;
    }
}

TEST_F(GantryTest, ANewGantryRestsAndSavesItsEighteenValuesInOrder) {
    host::Vessel& g = gantry();
    const size_t shownAtLoad = calls("SetAnimation", "G").size();
    frames(50);
    EXPECT_EQ(calls("SetAnimation", "G").size(), shownAtLoad); // nothing is driven at rest
    for (int a = 0; a < AnimCount; ++a)
        EXPECT_EQ(state(g, a), 1.0) << "animation " << a;
    std::vector<std::string> expected;
    for (const char* key : savedKeys)
        expected.push_back(std::string(key) + " 1.00");
    EXPECT_EQ(savedLines(), expected);
}

TEST_F(GantryTest, StatusLineLanguageAndSelection) {
    gantry();
    frames(1);
    EXPECT_EQ(statusLine(), "Transfert portique : 65.0 metres");
    press(CVK_L);
    frames(1);
    EXPECT_EQ(statusLine(), "Tower move : 65.0 meters");
    press(CVK_L);
    frames(1);
    EXPECT_EQ(statusLine(), "Transfert portique : 65.0 metres");

    // Left from control 1 wraps to 7, Right from 7 back to 1.
    press(CVK_LEFT);
    frames(1);
    EXPECT_EQ(statusLine(), "Rotation PTF3 : 80 degres");
    press(CVK_RIGHT);
    frames(1);
    EXPECT_EQ(statusLine(), "Transfert portique : 65.0 metres");
    press(CVK_RIGHT, 6);
    frames(1);
    EXPECT_EQ(statusLine(), "Rotation PTF3 : 80 degres");
    press(CVK_RIGHT);
    frames(1);
    EXPECT_EQ(statusLine(), "Transfert portique : 65.0 metres");

    // Every control's text at state 1, in order.
    const char* const lines[7] = {"Transfert portique : 65.0 metres",
                                  "Transfert ascenseur : 23.0 metres",
                                  "Transfert PTF1 : 23.0 metres",
                                  "Descente PTF2 impossible, descendre PTF3",
                                  "Fermeture PTF2 impossible, PTF3 ouverte > 45\xB0"
                                  "ou trop haute",
                                  "Transfert PTF3 : 16.0 metres",
                                  "Rotation PTF3 : 80 degres"};
    for (int s = 0; s < 7; ++s) {
        EXPECT_EQ(statusLine(), lines[s]) << "control " << s + 1;
        press(CVK_RIGHT);
        frames(1);
    }
}

TEST_F(GantryTest, KeysAreConsumedAsTheModifiersSay) {
    host::Vessel& g = gantry();
    VESSEL* v = g.object;
    // modifier held | key | consumed
    struct KeyCase {
        int modifier; // scan code held, 0 for none
        DWORD key;
        int consumed;
    };
    const KeyCase cases[] = {
        {0, CVK_F, 1},
        {0, CVK_P, 0},
        {0, CVK_E, 0},
        {0, CVK_UP, 0},
        {CVK_LSHIFT, CVK_P, 1},
        {CVK_RSHIFT, CVK_P, 1},
        {CVK_LSHIFT, CVK_L, 0},
        {CVK_LSHIFT, CVK_LEFT, 0},
        {CVK_LCONTROL, CVK_E, 1},
        {CVK_RCONTROL, CVK_SPACE, 1},
        {CVK_LCONTROL, CVK_RIGHT, 0},
        {CVK_LCONTROL, CVK_F, 0},
    };
    for (const KeyCase& c : cases) {
        char kstate[256] = {};
        if (c.modifier)
            kstate[c.modifier] = static_cast<char>(0x80);
        EXPECT_EQ(v->SendBufferedKey(c.key, true, kstate), c.consumed)
            << "key " << c.key << " with modifier " << c.modifier;
        EXPECT_EQ(v->SendBufferedKey(c.key, false, kstate), 0) << "release of key " << c.key;
    }
    char both[256] = {};
    both[CVK_LSHIFT] = both[CVK_LCONTROL] = static_cast<char>(0x80);
    EXPECT_EQ(v->SendBufferedKey(CVK_E, true, both), 0); // Shift decides: only P under Shift
    // None of the modified arrows or L changed the selection or the language.
    frames(1);
    EXPECT_EQ(statusLine(), "Transfert portique : 65.0 metres");
}

// The interlocks: for parts resting at the given states (others at 1.0)
// and a control, which parts a held key moves and what the status line
// says in French and in English. Moves, one character per animation in the
// order tower, elevator, PTF1, PTF2, PTF2 left, PTF2 right, PTF3, PTF3 left,
// PTF3 right: '+' up, '-' down, '.' still. Keys: U Up, D Down, S Shift, C Ctrl.
struct InterlockCase {
    const char* positions;
    int selection;
    const char* keys;
    const char* moves;
    const char* french;
    const char* english;
};

const char* const towerBlockedFr = "Transfert portique impossible, monter et ouvrir les plateformes";
const char* const towerBlockedEn = "Tower move disable, ascent and open the platforms";
const char* const ptf1BlockedFr = "Descente PTF1 impossible, descendre PTF2";
const char* const ptf1BlockedEn = "PTF1 descent disable,lower PTF2";
const char* const ptf2BlockedFr = "Descente PTF2 impossible, descendre PTF3";
const char* const ptf2BlockedEn = "PTF2 move disable,lower PTF3";
const char* const ptf2CloseFr = "Fermeture PTF2 impossible, PTF3 ouverte > 45\xB0"
                                "ou trop haute";
const char* const ptf2CloseEn = "PTF2 closing disable, PTF3 open > 45\xB0"
                                " or too high";
const char* const ptf3RaiseFr = "Mont\xE9"
                                "e PTF3 impossible, PTF3 trop ouverte > 45\xB0";
const char* const ptf3RaiseEn = "PTF3 ascent disable, PTF3 open > 45\xB0";
const char* const ptf3OpenFr = "Ouverture PTF3 impossible, ouvrir PTF2";
const char* const ptf3OpenEn = "PTF3 open disable, open PTF2";

// Exact thresholds: 3.5 x 0.9714285714285714 = 3.4, 90 x 0.9888888888888889
// = 89, 80 x 0.9875 = 79, 80 x 0.5625 = 45, and PTF1 at 0.5714285714285714
// leaves an upper gap of exactly 3.5 m. The lower gap cannot be exactly
// 2.8 m in doubles; PTF3 at 0.9285 / 0.9286 puts it at 2.8008 / 2.79968 m.
const InterlockCase interlockCases[] = {
    // positions | control | keys | moves | French | English
    // 1 tower: every platform raised and opened
    {"", 1, "D", "-........", "Transfert portique : 65.0 metres", "Tower move : 65.0 meters"},
    {"", 1, "U", ".........", "Transfert portique : 65.0 metres", "Tower move : 65.0 meters"}, // clamped at 1
    {"Portique 0.5", 1, "UD", "+........", "Transfert portique : 32.5 metres", "Tower move : 32.5 meters"},
    {"Portique 0.5", 1, "SU", "+........", "Transfert portique : 32.5 metres", "Tower move : 32.5 meters"},
    {"Portique 0.5", 1, "CD", "-........", "Transfert portique : 32.5 metres", "Tower move : 32.5 meters"},
    {"PlatSat 0.9714285714285714", 1, "D", ".........", towerBlockedFr, towerBlockedEn},
    {"PlatH 0.98", 1, "D", ".........", towerBlockedFr, towerBlockedEn},
    {"PlatHL 0.9888888888888889", 1, "D", ".........", towerBlockedFr, towerBlockedEn},
    {"PlatB 0.99", 1, "D", ".........", towerBlockedFr, towerBlockedEn},
    {"PlatBL 0.9875", 1, "D", ".........", towerBlockedFr, towerBlockedEn},
    {"PlatHR 0.5; PlatBR 0.5", 1, "D", "-........", "Transfert portique : 65.0 metres",
     "Tower move : 65.0 meters"},
    // 2 elevator: upper gap above 3.5 m, no message of its own
    {"", 2, "D", ".-.......", "Transfert ascenseur : 23.0 metres", "Elevator move : 23.0 meters"},
    {"Bloc 0.5", 2, "UD", ".+.......", "Transfert ascenseur : 13.0 metres", "Elevator move : 13.0 meters"},
    {"Bloc 0.5; PlatSat 0.5714285714285714", 2, "U", ".........", "Transfert ascenseur : 13.0 metres",
     "Elevator move : 13.0 meters"},
    {"Bloc 0.5; PlatSat 0.5714285714285714", 2, "D", ".........", "Transfert ascenseur : 13.0 metres",
     "Elevator move : 13.0 meters"},
    // 3 PTF1: raising always, lowering with the upper gap above 3.5 m
    {"", 3, "D", "..-......", "Transfert PTF1 : 23.0 metres", "PTF1 move : 23.0 meters"},
    {"", 3, "UD", ".........", "Transfert PTF1 : 23.0 metres", "PTF1 move : 23.0 meters"}, // Up wins, clamped
    {"PlatSat 0.5714285714285714", 3, "U", "..+......", ptf1BlockedFr, ptf1BlockedEn},
    {"PlatSat 0.5714285714285714", 3, "D", ".........", ptf1BlockedFr, ptf1BlockedEn},
    // 4 PTF2 deck: raising always, lowering with the lower gap above 2.8 m
    {"", 4, "D", ".........", ptf2BlockedFr, ptf2BlockedEn},
    {"PlatB 0.5", 4, "D", "...-.....", "Transfert PTF2 : 18.0 metres", "PTF2 move : 18.0 meters"},
    {"PlatH 0.5; PlatB 0.5", 4, "UD", "...-.....", "Transfert PTF2 : 15.9 metres", "PTF2 move : 15.9 meters"},
    {"PlatH 0.5", 4, "UD", "...+.....", ptf2BlockedFr, ptf2BlockedEn},
    {"PlatB 0.9285", 4, "D", "...-.....", "Transfert PTF2 : 18.0 metres", "PTF2 move : 18.0 meters"},
    {"PlatB 0.9286", 4, "D", ".........", ptf2BlockedFr, ptf2BlockedEn},
    // 5 PTF2 halves: opening with PTF1 above 20 m; closing with the lower gap
    //   above 2.8 m, or below it with PTF3 open less than 45 degrees
    {"PlatHL 0.5; PlatHR 0.5", 5, "U", "....++...", ptf2CloseFr, ptf2CloseEn},
    {"PlatHL 0.5; PlatHR 0.5", 5, "D", ".........", ptf2CloseFr, ptf2CloseEn},
    {"PlatHL 0.5; PlatHR 0.5; PlatSat 0.1", 5, "U", ".........", ptf2CloseFr, ptf2CloseEn},
    {"PlatHL 0.5; PlatHR 0.5; PlatBL 0.5", 5, "D", "....--...", "Rotation PTF2  : 45 degres",
     "PTF2 rotation  : 45 degrees"},
    {"PlatHL 0.5; PlatHR 0.5; PlatBL 0.5", 5, "UD", "....--...", "Rotation PTF2  : 45 degres",
     "PTF2 rotation  : 45 degrees"},
    {"PlatHL 0.5; PlatHR 0.5; PlatBL 0.5625", 5, "D", ".........", ptf2CloseFr, ptf2CloseEn},
    {"PlatHL 0.5; PlatHR 0.5; PlatB 0.9285", 5, "D", "....--...", "Rotation PTF2  : 45 degres",
     "PTF2 rotation  : 45 degrees"},
    {"PlatHL 0.5; PlatHR 0.5; PlatB 0.9286", 5, "D", ".........", ptf2CloseFr, ptf2CloseEn},
    // 6 PTF3 deck: raising with the lower gap above 1.9 m and PTF3 open less
    //   than 45 degrees or PTF2 open more than 89; lowering always
    {"", 6, "D", "......-..", "Transfert PTF3 : 16.0 metres", "PTF3 move : 16.0 meters"},
    {"PlatB 0.5", 6, "U", "......+..", "Transfert PTF3 : 10.4 metres", "PTF3 move : 10.4 meters"},
    {"PlatB 0.5", 6, "UD", "......-..", "Transfert PTF3 : 10.4 metres", "PTF3 move : 10.4 meters"},
    {"PlatB 0.5; PlatHL 0.9888888888888889", 6, "U", ".........", ptf3RaiseFr, ptf3RaiseEn},
    {"PlatB 0.5; PlatHL 0.9888888888888889", 6, "D", "......-..", ptf3RaiseFr, ptf3RaiseEn},
    {"PlatB 0.5; PlatHL 0.5; PlatBL 0.5", 6, "U", "......+..", "Transfert PTF3 : 10.4 metres",
     "PTF3 move : 10.4 meters"},
    {"PlatH 0.9; PlatB 0.97", 6, "U", "......+..", "Transfert PTF3 : 15.7 metres", "PTF3 move : 15.7 meters"},
    {"PlatH 0.9; PlatB 0.98", 6, "U", ".........", ptf3RaiseFr, ptf3RaiseEn},
    // 7 PTF3 halves: opening with the lower gap above 2.8 m or PTF2 open more
    //   than 89 degrees; closing always
    {"PlatBL 0.5; PlatBR 0.5", 7, "U", ".......++", "Rotation PTF3 : 40 degres", "PTF3 rotation : 40 degrees"},
    {"PlatBL 0.5; PlatBR 0.5", 7, "UD", ".......--", "Rotation PTF3 : 40 degres", "PTF3 rotation : 40 degrees"},
    {"PlatBL 0.5; PlatBR 0.5; PlatHL 0.9888888888888889", 7, "U", ".........", ptf3OpenFr, ptf3OpenEn},
    {"PlatBL 0.5; PlatBR 0.5; PlatHL 0.9888888888888889", 7, "D", ".......--", ptf3OpenFr, ptf3OpenEn},
    {"PlatBL 0.5; PlatBR 0.5; PlatHL 0.5; PlatB 0.9285", 7, "U", ".......++", "Rotation PTF3 : 40 degres",
     "PTF3 rotation : 40 degrees"},
    {"PlatBL 0.5; PlatBR 0.5; PlatHL 0.5; PlatB 0.9286", 7, "U", ".........", ptf3OpenFr, ptf3OpenEn},
};

TEST_F(GantryTest, InterlocksAndStatusLines) {
    int n = 0;
    for (const InterlockCase& c : interlockCases) {
        const std::string where = std::string("positions \"") + c.positions + "\", control " +
                                  std::to_string(c.selection) + ", keys " + c.keys;
        host::Vessel& g = gantry(restingAt(c.positions), "G" + std::to_string(n++));
        press(CVK_RIGHT, c.selection - 1);
        frames(1);
        EXPECT_EQ(statusLine(), c.french) << where;
        press(CVK_L);
        frames(1);
        EXPECT_EQ(statusLine(), c.english) << where;

        double before[AnimCount];
        for (int a = 0; a < AnimCount; ++a)
            before[a] = state(g, a);
        const std::string keys = c.keys;
        const int held[] = {CVK_UP, CVK_DOWN, CVK_LSHIFT, CVK_LCONTROL};
        const char letters[] = {'U', 'D', 'S', 'C'};
        for (int k = 0; k < 4; ++k)
            sim().setKey(held[k], keys.find(letters[k]) != std::string::npos);
        frames(1);
        for (int k = 0; k < 4; ++k)
            sim().setKey(held[k], false);

        std::string moves;
        for (int a = 0; a < AnimCount; ++a) {
            const double delta = state(g, a) - before[a];
            moves += delta > 0 ? '+' : delta < 0 ? '-' : '.';
            // A held key asks for at most 0.001 beyond the current state.
            EXPECT_LE(std::fabs(delta), 0.001 + 1e-12) << where << ", animation " << a;
        }
        EXPECT_EQ(moves, c.moves) << where;
        sim().destroyVessel(&g);
    }
}

TEST_F(GantryTest, AHeldKeyAdvancesBySmallerOfRateStepAndAThousandth) {
    // PTF1 could move 4.0 x 0.02 per frame; a held key lets it move 0.001.
    host::Vessel& g = gantry();
    press(CVK_RIGHT, 2);
    sim().setKey(CVK_DOWN, true);
    frames(10);
    sim().setKey(CVK_DOWN, false);
    EXPECT_NEAR(state(g, APtf1), 0.99, Tol);
    // On release it stops where it is: the last request was reached.
    frames(10);
    EXPECT_NEAR(state(g, APtf1), 0.99, Tol);
}

TEST_F(GantryTest, AHeldKeyMovesTheTowerByItsRateInShortFrames) {
    options.dt = 0.01; // 0.05 x 0.01 = 0.0005 per frame, below 0.001
    host::Vessel& g = gantry();
    sim().setKey(CVK_DOWN, true);
    frames(10);
    EXPECT_NEAR(state(g, ATower), 0.995, Tol);
    // The last request lay 0.001 below the state of its frame: the tower
    // finishes that and stops.
    sim().setKey(CVK_DOWN, false);
    frames(10);
    EXPECT_NEAR(state(g, ATower), 0.9945, Tol);
}

TEST_F(GantryTest, LoweringPtf2StopsWhereTheLowerGapReaches2p8) {
    // PTF3 at 0.9: its height is 14.88 m, the lower gap starts at 3.12 m.
    host::Vessel& g = gantry(restingAt("PlatB 0.9"));
    press(CVK_RIGHT, 3);
    press(CVK_L);
    sim().setKey(CVK_DOWN, true);
    frames(200);
    const double ptf2 = 4.25 * state(g, APtf2) + 13.75;
    const double gap = ptf2 - (11.2 * 0.9 + 4.8);
    EXPECT_LE(gap, 2.8);
    EXPECT_GT(gap, 2.8 - 4.25 * 0.001 - Tol) << "PTF2 overshot by more than one frame's step";
    EXPECT_EQ(statusLine(), "PTF2 move disable,lower PTF3");
    const double stopped = state(g, APtf2);
    frames(20);
    EXPECT_EQ(state(g, APtf2), stopped);
}

TEST_F(GantryTest, AScenarioRequestRunsThePartAtItsRateWithoutOvershoot) {
    host::Vessel& g = gantry({"Portique_REQUEST 0.00"}); // 16-character key
    step(19.9);
    EXPECT_NEAR(state(g, ATower), 0.005, Tol);
    step(0.1);
    EXPECT_EQ(state(g, ATower), 0.0);
    EXPECT_EQ(g.cameraOffset.z, 66.0);

    // Other rates: the elevator covers its range in 12.5 s.
    host::Vessel& h = gantry({"Bloc_REQUEST 0"}, "H");
    step(5.0);
    EXPECT_NEAR(state(h, AElevator), 0.6, Tol);
}

TEST_F(GantryTest, AStepLongerThanTheRemainingDistanceEndsOnTheRequest) {
    options.dt = 1.0;
    // part | proc | request | expected after one 1-second step
    struct Case {
        const char* part;
        int anim;
        const char* proc;
        const char* request;
        double after;
    };
    const Case cases[] = {
        {"Portique", ATower, "0.99", "1.0", 1.0}, {"Portique", ATower, "0.5", "0.52", 0.52},
        {"Portique", ATower, "0.5", "0.3", 0.45}, {"Bloc", AElevator, "0.2", "0.1", 0.12},
        {"PlatB", APtf3, "0.1", "0.9", 0.9},      {"PlatBR", APtf3Right, "0.9", "0.0", 0.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string p = c.part;
        host::Vessel& g = gantry({p + "_PROC " + c.proc, p + "_REQUEST " + c.request}, "G" + std::to_string(n++));
        frames(1);
        EXPECT_NEAR(state(g, c.anim), c.after, Tol) << c.part << " from " << c.proc << " toward " << c.request;
        sim().destroyVessel(&g);
    }
}

TEST_F(GantryTest, TheCockpitCameraRidesOnTheTower) {
    host::Vessel& g = gantry();
    frames(1);
    EXPECT_EQ(g.cameraOffset.x, 0.0);
    EXPECT_EQ(g.cameraOffset.y, 8.5);
    EXPECT_EQ(g.cameraOffset.z, 1.0);
    host::Vessel& h = gantry(restingAt("Portique 0.5"), "H");
    frames(1);
    EXPECT_EQ(h.cameraOffset.y, 8.5);
    EXPECT_EQ(h.cameraOffset.z, 33.5);
    // Set every step, moving or not.
    const size_t before = calls("SetCameraOffset", "H").size();
    frames(5);
    EXPECT_EQ(calls("SetCameraOffset", "H").size(), before + 5);
}

TEST_F(GantryTest, ScenarioStateIsShownAtOnceAndUnknownLinesGoToTheHost) {
    host::Vessel& g = gantry({"PlatSat_PROC 0.25", "platsat_request 0.75", "SAVEVAR whatever", "ALT 13.613",
                              "Portique_REQUESTED 0.5", "PlatHX_PROC 0.1"});
    // Every part is shown at once, in the order of the part records.
    const std::vector<host::JournalEntry> shown = calls("SetAnimation", "G");
    ASSERT_EQ(shown.size(), 9u);
    const int recordOrder[9] = {ATower,    AElevator,  APtf1,     APtf2,     APtf3,
                                APtf2Left, APtf2Right, APtf3Left, APtf3Right};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(numbers(shown[i]).at(0), recordOrder[i]) << shown[i].args;
    EXPECT_EQ(state(g, APtf1), 0.25);
    EXPECT_EQ(state(g, AElevator), 1.0); // not named: initial state

    // Only the lines that are not the gantry's reach the host's parser.
    // "Portique_REQUESTED" matches the 15-character key: 'T' separates, "ED 0.5" is no number.
    const std::vector<host::JournalEntry> parsed = calls("ParseScenarioLineEx", "G");
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].args, "[\"ALT 13.613\"]");
    EXPECT_EQ(parsed[1].args, "[\"PlatHX_PROC 0.1\"]");
    frames(1);
    EXPECT_NEAR(state(g, ATower), 0.999, Tol); // request 0: under way at 0.05 x 0.02 per frame
    EXPECT_NEAR(state(g, APtf1), 0.33, Tol);
}

TEST_F(GantryTest, SavedStateComesBackRoundedToTwoDecimals) {
    gantry({"Bloc_PROC 0.456", "Bloc_REQUEST 0.456", "PlatH_PROC 0.442", "PlatH_REQUEST 0.456",
            "Portique_PROC 0.3", "Portique_REQUEST 0.9"});
    frames(1);
    const std::vector<std::string> saved = savedLines();
    ASSERT_EQ(saved.size(), 18u);
    EXPECT_EQ(saved[0], "Bloc_PROC 0.46");
    EXPECT_EQ(saved[1], "Bloc_REQUEST 0.46");
    EXPECT_EQ(saved[4], "PlatH_PROC 0.44"); // moved 0.001 in the frame: 0.443
    EXPECT_EQ(saved[5], "PlatH_REQUEST 0.46");
    EXPECT_EQ(saved[16], "Portique_PROC 0.30");
    EXPECT_EQ(saved[17], "Portique_REQUES 0.90");

    // A gantry made from the saved lines saves the same lines, and a part
    // whose values differ after rounding moves the small difference.
    host::Vessel& copy = gantry(saved, "G2");
    EXPECT_EQ(savedLines("G2"), saved);
    EXPECT_EQ(state(copy, AElevator), 0.46);
    step(1.0);
    EXPECT_EQ(state(copy, APtf2), 0.46);
    EXPECT_NEAR(state(copy, ATower), 0.35, Tol);
}

// Scenario values that would otherwise drive an animation outside its
// range for ever: states outside 0..1 are brought to the nearer end, also
// the infinities that numbers beyond a double read as; words are no
// numbers (0). Values within 0..1 load exactly as written.
TEST_F(GantryTest, UnusableStatesDoNotSetAPartAdrift) {
    host::Vessel& g =
        gantry({"Portique_PROC 1e308", "Portique_REQUEST -1e308", "Bloc_PROC nan", "Bloc_REQUEST 0.3",
                "PlatSat_PROC 1e999", "PlatSat_REQUEST -2", "PlatH_PROC 0.123456789", "PlatH_REQUEST 0.123456789",
                "PlatB_PROC -1e999", "PlatB_REQUEST 1e999"});
    EXPECT_EQ(state(g, ATower), 1.0);
    EXPECT_EQ(state(g, AElevator), 0.0);
    EXPECT_EQ(state(g, APtf1), 1.0);
    EXPECT_EQ(state(g, APtf2), 0.123456789);
    EXPECT_EQ(state(g, APtf3), 0.0); // -infinity: the lower end
    step(20.0);
    EXPECT_EQ(state(g, ATower), 0.0);
    EXPECT_EQ(state(g, AElevator), 0.3);
    EXPECT_EQ(state(g, APtf1), 0.0);
    EXPECT_EQ(state(g, APtf3), 1.0); // towards a request of +infinity: the upper end
    for (const host::JournalEntry& e : calls("SetAnimation", "G")) {
        const double s = numbers(e).at(1);
        EXPECT_TRUE(s >= 0.0 && s <= 1.0) << e.args;
    }
}

} // namespace
