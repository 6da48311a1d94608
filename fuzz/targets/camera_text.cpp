// The camera's target name from each of its three sources: the message
// 4096 (another vessel's clbkHostMessage call), the "Reference Vessel"
// input box (Ctrl+R and typed text) and the scenario's TARGET line. The
// first byte of the input chooses the source, the rest is the text. The
// camera then tracks, draws its head-up display and is saved and loaded.
#include <cstring>

#include "corvane/vessel.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int source = data[0] % 3;
    std::string text = fuzz::text(data + 1, size - 1);
    fuzz::expectHostErrorsOnly([&] {
        static host::Scenario base = host::Scenario::parse(fuzz::kBaseScenario, "base.scn");
        auto sim = std::make_unique<host::Simulation>(fuzz::options());
        sim->load(base);
        std::vector<std::string> lines = {"POS 0.0001 0.0001"};
        if (source == 2)
            for (const std::string& line : fuzz::lines(text))
                lines.push_back("TARGET" + line);
        host::Vessel& cam = sim->createVessel("Fuzz", "Watchpod", lines);
        sim->setFocus(&cam);
        if (source == 0) {
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back('\0');
            sim->acting = sim->find("Car");
            static_cast<VESSEL3*>(cam.object)->clbkHostMessage(4096, 1, buffer.data());
            static_cast<VESSEL3*>(cam.object)->clbkHostMessage(4096, 2, buffer.data());
            sim->acting = nullptr;
        } else if (source == 1) {
            host::KeyScript keys = host::KeyScript::parse("0 press Ctrl+R\n", "dialog.keys");
            fuzz::runFrames(*sim, 1, &keys);
            sim->typeIntoInputBox(text);
        }
        fuzz::runFrames(*sim, 5, nullptr);
        fuzz::drawHud(*sim);
        fuzz::saveAndReload(sim);
    });
    return 0;
}
