// Mesh files: the host's OBJ reader, then the mesh as a Roverkin's body
// and wheels (the mesh-derived defaults: centroids, extents, the lowest
// point) and as a host class's mesh.
#include "host/mesh.h"
#include "fuzz_support.h"

// Only a mesh that the host's reader accepts goes on to the simulation; `parsed` is set after the
// parse returns, so the host's error for bad input ends the run here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    bool parsed = false;
    fuzz::expectHostErrorsOnly([&] {
        host::Mesh mesh = host::Mesh::parse(text, "fuzz.obj", "Fuzz/M");
        parsed = true;
    });
    if (!parsed)
        return 0;
    // The two class files name the mesh path, not its text, so they are written once per process.
    static bool configured = false;
    if (!configured) {
        fuzz::writeFile("Config/FuzzMeshCar.cfg", "Module = Roverkin\nMesh = Fuzz/M\n"
                                                  "Rear_Right_Groups = 1\nRear_Left_Groups = 2\n"
                                                  "Front_Left_Groups = 3 4\nFront_Right_Groups = 4\n"
                                                  "Steering_Wheel_Groups = 5\nMiddle_Axles_N = 2\n"
                                                  "Middle_Groups_1 = 6 7\nFour_Wheels_Steering = TRUE\n");
        fuzz::writeFile("Config/FuzzMeshBox.cfg", "Mesh = Fuzz/M\n");
        configured = true;
    }
    // The mesh file is rewritten for every input before the simulation starts, so both classes
    // load this input's mesh under Fuzz/M.
    fuzz::writeFile("Meshes/Fuzz/M.obj", text);
    fuzz::expectHostErrorsOnly([&] {
        static host::KeyScript keys = host::KeyScript::parse("0 hold Numpad8\n0.1 hold Numpad6\n", "mesh.keys");
        // Each run plays its own copy of the static script, starting from the script's first
        // action.
        host::KeyScript run = keys;
        auto sim = std::make_unique<host::Simulation>(fuzz::options());
        sim->createVessel("Box", "FuzzMeshBox");
        host::Vessel& car = sim->createVessel("Car", "FuzzMeshCar", {"POS 0 0"});
        sim->setFocus(&car);
        fuzz::runFrames(*sim, 20, &run);
        fuzz::drawHud(*sim);
        fuzz::saveAndReload(sim);
    });
    return 0;
}
