/*
 * Reads Wavefront OBJ text into a Mesh made of groups, each holding its own vertices and triangle
 * indices. parse walks the lines once. "v" lines fill a position list shared by the whole file,
 * and "g" starts a new group. "f" lines copy the positions they name into the current group,
 * reusing a group vertex when the same file vertex appears again, and split each face into
 * triangles. After the last line, each group's ex record is pointed at its arrays; load only reads
 * the file and passes its text to parse.
 */
#include "host/mesh.h"

#include <cstdlib>
#include <unordered_map>

#include "host/error.h"
#include "host/text.h"

namespace host {

Mesh Mesh::load(const std::string& path, const std::string& name) {
    return parse(readFile(path), path, name);
}

Mesh Mesh::parse(const std::string& text, const std::string& path, const std::string& name) {
    Mesh mesh;
    mesh.name = name;
    std::vector<VECTOR3> positions;                   // the file's global vertex list
    // Grows in step with mesh.groups, one map per group, so a file vertex used by two groups gets
    // its own copy in each.
    std::vector<std::unordered_map<long, WORD>> used; // per group: file vertex -> group vertex
    int number = 0;
    // number is captured by reference, so an error names the line being read at the moment fail is
    // called.
    auto fail = [&](const std::string& what) { throw Error(path + ":" + std::to_string(number) + ": " + what); };
    auto startGroup = [&](const std::string& groupName) {
        mesh.groups.push_back(MeshGroup{});
        mesh.groups.back().name = groupName;
        used.emplace_back();
    };

    for (const std::string& raw : splitLines(text)) {
        ++number;
        std::vector<std::string> w = words(raw);
        // Blank lines and '#' lines are skipped but still counted, so error line numbers match the
        // file.
        if (w.empty() || w[0][0] == '#')
            continue;
        const std::string& kind = w[0];
        if (kind == "v") {
            VECTOR3 p{};
            if (w.size() < 4 || !parseDouble(w[1], p.x) || !parseDouble(w[2], p.y) || !parseDouble(w[3], p.z))
                fail("a vertex needs three numbers");
            positions.push_back(p);
        } else if (kind == "g") {
            // An unnamed group is named by how many groups came before it: with two groups
            // already, it is "group2".
            startGroup(w.size() > 1 ? w[1] : "group" + std::to_string(mesh.groups.size()));
        } else if (kind == "f") {
            if (w.size() < 4)
                fail("a face needs at least three vertices");
            // A face before any "g" line opens a group named "default", which later faces keep
            // using.
            if (mesh.groups.empty())
                startGroup("default");
            MeshGroup& g = mesh.groups.back();
            std::vector<WORD> corners;
            for (size_t i = 1; i < w.size(); ++i) {
                // "a", "a/b", "a//c" or "a/b/c": only the position index counts.
                std::string first = w[i].substr(0, w[i].find('/'));
                int index = 0;
                if (!parseInt(first, index) || index == 0)
                    fail("bad vertex index '" + shown(w[i]) + "'");
                // Positive indices count from 1 at the file's first vertex, and negative ones back
                // from the last vertex read so far: with 5 vertices read, 2 gives at = 1 and -1
                // gives at = 4.
                long at = index > 0 ? index - 1 : static_cast<long>(positions.size()) + index;
                if (at < 0 || at >= static_cast<long>(positions.size()))
                    fail("vertex index " + first + " out of range");
                auto found = used.back().find(at);
                if (found == used.back().end()) {
                    // Group indices are WORDs, so a group is capped at 65535 vertices, numbered 0
                    // to 65534.
                    if (g.vertices.size() >= 65535)
                        fail("a group may have at most 65535 vertices");
                    const VECTOR3& p = positions[at];
                    // Normals and texture coordinates are left at zero; only the position is taken
                    // from the file.
                    NTVERTEX v{
                        static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 0, 0, 0, 0, 0};
                    found = used.back().emplace(at, static_cast<WORD>(g.vertices.size())).first;
                    g.vertices.push_back(v);
                }
                corners.push_back(found->second);
            }
            // Builds a fan around the first corner: a quad a b c d gives triangles (a,b,c) and
            // (a,c,d), and a triangle gives itself alone.
            for (size_t i = 1; i + 1 < corners.size(); ++i) {
                g.indices.push_back(corners[0]);
                g.indices.push_back(corners[i]);
                g.indices.push_back(corners[i + 1]);
            }
        }
        // Other statements (vn, vt, o, s, usemtl, mtllib, ...) carry nothing
        // the host uses and are passed over.
    }
    // The pointers are set only once every group is complete, because pushing onto a vector can
    // move its storage; an empty group gets null pointers and zero counts.
    for (MeshGroup& g : mesh.groups) {
        g.ex.Vtx = g.vertices.empty() ? nullptr : g.vertices.data();
        g.ex.nVtx = static_cast<DWORD>(g.vertices.size());
        g.ex.Idx = g.indices.empty() ? nullptr : g.indices.data();
        g.ex.nIdx = static_cast<DWORD>(g.indices.size());
    }
    return mesh;
}

} // namespace host
