// Meshes: Wavefront OBJ files whose "g" groups are the mesh groups. See
// docs/formats.md.
#pragma once

#include <string>
#include <vector>

#include "corvane/records.h"

namespace host {

struct MeshGroup {
    std::string name;
    std::vector<NTVERTEX> vertices; // the group's vertices, in first-use order
    std::vector<WORD> indices;      // triangles, into `vertices`
    MESHGROUPEX ex{};               // what cvapiMeshGroupEx hands out
};

struct Mesh {
    std::string name;
    std::vector<MeshGroup> groups;

    // Reads an OBJ file; throws host::Error "path:line: what".
    static Mesh load(const std::string& path, const std::string& name);
    static Mesh parse(const std::string& text, const std::string& path, const std::string& name);
};

} // namespace host
