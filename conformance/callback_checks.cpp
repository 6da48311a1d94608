// callbacks.*: every callback returns without an exception, and no NaN or
// infinity reaches the host, in the host calls the module makes or in the
// world state it leaves.
#include "conformance/check.h"
#include "conformance/harness.h"
#include "corvane/vessel.h"
#include "host/error.h"
#include "host/hud/hud.h"

namespace conformance {

namespace {

// Runs f, noting an exception that leaves it as "what: message".
template <class F> void attempt(std::vector<std::string>& escaped, const std::string& what, F&& f) {
    // The step text is set before f runs, so currentStep names this callback while it runs.
    setStep(what);
    try {
        f();
    } catch (const host::Error& e) {
        escaped.push_back(what + ": the host refused a call: " + e.what());
    } catch (...) {
        escaped.push_back(what + ": " + currentException());
    }
}

Outcome report(const std::vector<std::string>& escaped, const std::string& passedDetail) {
    if (escaped.empty())
        return passed(passedDetail);
    // Only the first escape is named, and the rest are counted: three escapes give "... (and 2
    // more)".
    std::string reason = "an exception left " + escaped.front();
    if (escaped.size() > 1)
        reason += " (and " + std::to_string(escaped.size() - 1) + " more)";
    return failed(reason);
}

} // namespace

Outcome checkNoExceptions(const Target& target) {
    std::vector<std::string> escaped;
    {
        // Each callback called once directly, keys and steps of several kinds.
        auto sim = openSimulation(target);
        host::Vessel* v = nullptr;
        attempt(escaped, "the creation (cvcInit, clbkSetClassCaps, clbkLoadStateEx, clbkPostCreation)",
                [&] { v = &place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 0); });
        // v stays null only when the creation threw, and then escaped already holds that failure.
        if (!v)
            return report(escaped, "");
        // The version decides which callbacks exist: 1 or more for the VESSEL2 ones, and 2 or more
        // for clbkDrawHUD.
        if (v->object->Version() >= 1) {
            VESSEL2* cb = static_cast<VESSEL2*>(v->object);
            // acting names v while its callbacks are called directly, and it is cleared before the
            // host drives the save and the frames itself.
            sim->acting = v;
            attempt(escaped, "clbkFocusChanged", [&] { cb->clbkFocusChanged(true, v, nullptr); });
            // The step lengths include zero and a long step of 1, beside an ordinary 0.02.
            for (double dt : {0.02, 0.0, 1.0}) {
                attempt(escaped, "clbkPreStep", [&] { cb->clbkPreStep(sim->time(), dt, 0); });
                attempt(escaped, "clbkPostStep", [&] { cb->clbkPostStep(sim->time(), dt, 0); });
            }
            char state[256];
            // The key state is first all released (0) and then every key held (0x80).
            for (char held : {'\0', static_cast<char>(0x80)}) {
                std::fill(state, state + 256, held);
                attempt(escaped, "clbkConsumeDirectKey", [&] { cb->clbkConsumeDirectKey(state); });
            }
            std::fill(state, state + 256, 0);
            for (DWORD key = 0; key < 256; ++key)
                for (bool down : {true, false})
                    attempt(escaped, "clbkConsumeBufferedKey",
                            [&] { cb->clbkConsumeBufferedKey(key, down, state); });
            if (v->object->Version() >= 2) {
                host::RecordingSketchpad pad;
                // The values are for a 1024 by 768 viewport centred at 512,384; 768 / 40.0 gives
                // 19.2, while 768 / 60 is integer division and gives 12.
                HUDPAINTSPEC spec{1024, 768, 512, 384, 768 / 40.0, 768 / 60};
                attempt(escaped, "clbkDrawHUD",
                        [&] { static_cast<VESSEL3*>(v->object)->clbkDrawHUD(1, &spec, &pad); });
            }
            sim->acting = nullptr;
            attempt(escaped, "clbkSaveState", [&] { sim->save(); });
            attempt(escaped, "a frame", [&] { sim->run(2); });
        }
    }
    // The example scenarios with their key scripts.
    int examples = 0;
    for (const Example& example : examplesOf(target)) {
        auto sim = openSimulation(target);
        attempt(escaped, "a frame of " + fileName(example.scenario), [&] { runExample(*sim, example, 60); });
        ++examples;
    }
    return report(escaped, "each callback called directly" +
                               (examples ? ", and " + std::to_string(examples) + " example scenario" +
                                               (examples == 1 ? "" : "s") + " run"
                                         : std::string()));
}

Outcome checkFiniteValues(const Target& target) {
    std::string found;
    {
        auto sim = openSimulation(target);
        // The watch is made before the vessels are placed, so non-finite numbers in the creation
        // calls are caught too.
        FiniteWatch watch(*sim);
        place(*sim, target, "Subject", kPadLongitude, kPadLatitude, 45);
        // The second vessel is 0.0002 degrees of longitude east of the first, so the two are close
        // enough to interact.
        place(*sim, target, "Other", kPadLongitude + 0.0002, kPadLatitude, 270);
        found = watch.look();
        // The loop runs at most 500 frames and stops at the first finding; the pass message
        // reports this as 10 s.
        for (int frame = 0; frame < 500 && found.empty(); ++frame) {
            sim->frame();
            found = watch.look();
        }
        if (found.empty()) {
            // The save is watched as well, since it too calls the module.
            sim->save();
            found = watch.look();
        }
    }
    int examples = 0;
    for (const Example& example : examplesOf(target)) {
        if (!found.empty())
            break;
        auto sim = openSimulation(target);
        FiniteWatch watch(*sim);
        runExample(*sim, example, 60, [&] {
            found = watch.look();
            return found.empty();
        });
        if (!found.empty())
            found += " in " + fileName(example.scenario);
        ++examples;
    }
    if (!found.empty())
        return failed(found);
    return passed("two vessels for 10 s" + (examples ? ", and " + std::to_string(examples) + " example scenario" +
                                                           (examples == 1 ? "" : "s")
                                                     : std::string()));
}

} // namespace conformance
