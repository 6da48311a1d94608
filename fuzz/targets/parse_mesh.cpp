// The host's OBJ mesh reader on its own: any text gives a mesh or the host's
// error for bad input, and every triangle of a mesh that reads points at
// vertices of its own group.
#include "fuzz_support.h"
#include "host/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::expectHostErrorsOnly([&] {
        host::Mesh mesh = host::Mesh::parse(fuzz::text(data, size), "fuzz.obj", "Fuzz/M");
        for (const host::MeshGroup& g : mesh.groups) {
            if (g.indices.size() % 3 != 0)
                fuzz::finding("a group with " + std::to_string(g.indices.size()) + " indices");
            for (WORD i : g.indices)
                if (i >= g.vertices.size())
                    fuzz::finding("index " + std::to_string(i) + " past the group's " +
                                  std::to_string(g.vertices.size()) + " vertices");
        }
    });
    return 0;
}
