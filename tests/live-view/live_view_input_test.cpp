// The live window's input without a window: which real key is which host
// key, how real key presses reach the focus vessel, and the frame pacing.
#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cmath>

#include "corvane/keys.h"
#include "host/key_script.h"
#include "host_fixture.h"
#include "live-view/frame_pacer.h"
#include "live-view/key_map.h"
#include "live-view/keyboard_router.h"

namespace {

using liveview::ViewCommand;

TEST(LiveViewKeyMap, RealKeysHaveTheHostsScanCodesAndVirtualKeys) {
    struct Case {
        SDL_Scancode key;
        int scanCode, virtualKey, sideVirtualKey;
    };
    const Case cases[] = {
        // real key             scan code  virtual key  left/right key
        {SDL_SCANCODE_KP_8, 0x48, 0x68, 0},     {SDL_SCANCODE_KP_2, 0x50, 0x62, 0},
        {SDL_SCANCODE_KP_0, 0x52, 0x60, 0},     {SDL_SCANCODE_KP_ENTER, 0x9C, 0x0D, 0},
        {SDL_SCANCODE_KP_PLUS, 0x4E, 0x6B, 0},  {SDL_SCANCODE_R, 0x13, 0x52, 0},
        {SDL_SCANCODE_O, 0x18, 0x4F, 0},        {SDL_SCANCODE_LCTRL, 0x1D, 0x11, 0xA2},
        {SDL_SCANCODE_RCTRL, 0x9D, 0x11, 0xA3}, {SDL_SCANCODE_RSHIFT, 0x36, 0x10, 0xA1},
        {SDL_SCANCODE_UP, 0xC8, 0x26, 0},       {SDL_SCANCODE_DELETE, 0xD3, 0x2E, 0},
        {SDL_SCANCODE_RETURN, 0x1C, 0x0D, 0},   {SDL_SCANCODE_SPACE, 0x39, 0x20, 0},
    };
    for (const Case& c : cases) {
        const host::KeyName* k = liveview::hostKeyOf(c.key);
        ASSERT_NE(k, nullptr) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(k->scanCode, c.scanCode) << k->name;
        EXPECT_EQ(k->virtualKey, c.virtualKey) << k->name;
        EXPECT_EQ(k->sideVirtualKey, c.sideVirtualKey) << k->name;
    }
}

TEST(LiveViewKeyMap, TheViewKeepsFunctionKeysAndEscapeOnlyAndEveryOtherKeyGoesThrough) {
    for (const liveview::ViewKey& k : liveview::viewKeys()) {
        const bool functionKey = k.scancode >= SDL_SCANCODE_F1 && k.scancode <= SDL_SCANCODE_F12;
        EXPECT_TRUE(functionKey || k.scancode == SDL_SCANCODE_ESCAPE) << k.keyName;
        EXPECT_EQ(liveview::hostKeyOf(k.scancode), nullptr) << k.keyName << " would reach the vessel as well";
        EXPECT_EQ(liveview::viewCommandOf(k.scancode), k.command) << k.keyName;
    }
    // Every key of a full keyboard but those and the locks, the keypad
    // included; the modifiers are in the table above.
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_KP_PERIOD; ++s) {
        const SDL_Scancode key = static_cast<SDL_Scancode>(s);
        if (liveview::viewCommandOf(key) != ViewCommand::None || (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) ||
            s == SDL_SCANCODE_PRINTSCREEN || s == SDL_SCANCODE_SCROLLLOCK || s == SDL_SCANCODE_PAUSE ||
            s == SDL_SCANCODE_NUMLOCKCLEAR || s == SDL_SCANCODE_NONUSHASH)
            continue;
        EXPECT_NE(liveview::hostKeyOf(key), nullptr) << SDL_GetScancodeName(key) << " reaches no vessel";
    }
    // Two real keys never share a scan code (keypad Enter is not Enter).
    for (int a = 0; a < SDL_NUM_SCANCODES; ++a)
        for (int b = a + 1; b < SDL_NUM_SCANCODES; ++b) {
            const host::KeyName* ka = liveview::hostKeyOf(static_cast<SDL_Scancode>(a));
            const host::KeyName* kb = liveview::hostKeyOf(static_cast<SDL_Scancode>(b));
            if (ka && kb) {
                EXPECT_NE(ka->scanCode, kb->scanCode) << ka->name << " and " << kb->name;
            }
        }
}

class KeyboardRouterTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        writeConfig("Watchpod", "Watchpod");
        writeConfig("Plain", "", "Mass = 500\n");
    }
    bool held(int scanCode) { return (sim().keyState()[scanCode] & 0x80) != 0; }
    liveview::KeyboardRouter router;
};

TEST_F(KeyboardRouterTest, KeysReachTheKeyStateThePhysicalKeyboardAndTheEvents) {
    create("Cam", "Watchpod", {"TARGET Old"});
    create("Tgt", "Plain");
    router.key(sim(), SDL_SCANCODE_KP_8, true, false);
    EXPECT_TRUE(held(CVK_NUMPAD8));
    EXPECT_NE(sim().asyncKeyState(0x68) & 0x8000, 0) << "keypad 8 on the physical keyboard";
    router.key(sim(), SDL_SCANCODE_KP_8, true, true); // an auto-repeat
    router.key(sim(), SDL_SCANCODE_KP_8, false, false);
    EXPECT_FALSE(held(CVK_NUMPAD8));
    EXPECT_EQ(sim().asyncKeyState(0x68) & 0x8000, 0);

    // Ctrl+R typed and let go before the frame: each event carries the key
    // state of its moment, so the camera sees Ctrl held and opens its box.
    router.key(sim(), SDL_SCANCODE_LCTRL, true, false);
    router.key(sim(), SDL_SCANCODE_R, true, false);
    router.key(sim(), SDL_SCANCODE_R, false, false);
    router.key(sim(), SDL_SCANCODE_LCTRL, false, false);
    sim().frame();
    ASSERT_TRUE(sim().inputBox.open) << "Ctrl+R opens the camera's input box";
    EXPECT_EQ(sim().inputBox.title, "Reference Vessel");

    // While the box is open, typing is for the box, not the vessel; a key
    // held from before still comes up.
    router.key(sim(), SDL_SCANCODE_LSHIFT, false, false);
    router.key(sim(), SDL_SCANCODE_T, true, false);
    EXPECT_FALSE(held(0x14)) << "T went to the vessel while the box was open";
    ASSERT_TRUE(sim().typeIntoInputBox("Tgt"));
    router.key(sim(), SDL_SCANCODE_T, false, false);
    EXPECT_FALSE(held(0x14));
}

TEST_F(KeyboardRouterTest, LosingTheKeyboardLetsGoOfEveryHeldKey) {
    create("Cam", "Watchpod", {"TARGET Old"});
    router.key(sim(), SDL_SCANCODE_KP_8, true, false);
    router.key(sim(), SDL_SCANCODE_RCTRL, true, false);
    router.releaseAll(sim());
    EXPECT_FALSE(held(CVK_NUMPAD8));
    EXPECT_FALSE(held(CVK_RCONTROL));
    EXPECT_EQ(sim().asyncKeyState(0x11) & 0x8000, 0);
}

TEST(LiveViewFramePacer, RunsTheFramesRealTimeCallsForAndLetsGoOfWhatItCannotCatchUp) {
    struct Case {
        double elapsed; // s of real time since the last drawing
        int frames;     // frames due
    };
    // Frames of 0.02 s, at most 10 between two drawings.
    liveview::FramePacer pacer(0.02, 10);
    const Case cases[] = {
        // elapsed  frames
        {0.0, 0},    {0.019, 0}, // not yet a whole frame
        {0.001, 1},              // now it is: the remainder is kept
        {0.05, 2},               // 2.5 frames: two, half a frame kept
        {0.01, 1},               // with the half kept
        {1.0, 10},               // 50 frames behind: ten, the rest let go
        {0.02, 1},               // and from there at real time again
        {0.0333, 1},             // 30 drawings per second: 1 or 2 frames each
        {0.0333, 2},
    };
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(pacer.framesDue(c.elapsed), c.frames) << "row " << row;
        ++row;
    }
    EXPECT_NEAR(pacer.secondsDropped(), 0.8, 1e-9);
}

} // namespace
