/*
 * Picks a surface colour for one group of a mesh from names alone. The lower-cased group name is
 * searched for each word of kByGroup in table order. If none is found, the mesh name is searched
 * against kByMesh. If that also fails, a colour is derived from a hash of the lower-cased mesh
 * name, so every unmatched group of one mesh shares it. Matching is by substring, so each table's
 * order decides which word wins when several are found.
 */
#include "view/group_colours.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace view {

namespace {

// A word to look for and the two colours returned when it is found.
struct NamedColour {
    const char* word; // found anywhere in the group's name, in lower case
    glm::vec3 albedo;
    glm::vec3 emissive;
};

// First match wins: "wheel_mark" is a mark, not a wheel.
const NamedColour kByGroup[] = {
    // word          albedo                       emissive
    {"mark", {0.92f, 0.92f, 0.88f}, {0.f, 0.f, 0.f}},   {"rim", {0.75f, 0.75f, 0.78f}, {0.f, 0.f, 0.f}},
    {"hub", {0.75f, 0.75f, 0.78f}, {0.f, 0.f, 0.f}},    {"lamp", {0.9f, 0.9f, 0.8f}, {0.5f, 0.45f, 0.3f}},
    {"light", {0.9f, 0.9f, 0.8f}, {0.5f, 0.45f, 0.3f}}, {"glass", {0.08f, 0.12f, 0.18f}, {0.f, 0.f, 0.f}},
    {"window", {0.08f, 0.12f, 0.18f}, {0.f, 0.f, 0.f}}, {"wheel", {0.02f, 0.02f, 0.025f}, {0.f, 0.f, 0.f}},
    {"tyre", {0.02f, 0.02f, 0.025f}, {0.f, 0.f, 0.f}},  {"tire", {0.02f, 0.02f, 0.025f}, {0.f, 0.f, 0.f}},
    {"steering", {0.1f, 0.1f, 0.1f}, {0.f, 0.f, 0.f}},  {"nozzle", {0.15f, 0.15f, 0.16f}, {0.f, 0.f, 0.f}},
    {"engine", {0.15f, 0.15f, 0.16f}, {0.f, 0.f, 0.f}}, {"fin", {0.7f, 0.12f, 0.08f}, {0.f, 0.f, 0.f}},
    {"arm", {0.85f, 0.3f, 0.03f}, {0.f, 0.f, 0.f}},     {"drawbar", {0.2f, 0.2f, 0.22f}, {0.f, 0.f, 0.f}},
    {"bed", {0.35f, 0.3f, 0.25f}, {0.f, 0.f, 0.f}},     {"frame", {0.15f, 0.15f, 0.17f}, {0.f, 0.f, 0.f}},
    {"tower", {0.55f, 0.56f, 0.6f}, {0.f, 0.f, 0.f}},   {"pad", {0.5f, 0.5f, 0.48f}, {0.f, 0.f, 0.f}},
};

// Paint by the kind of vessel, from its mesh's name.
const NamedColour kByMesh[] = {
    {"car", {0.5f, 0.03f, 0.02f}, {0.f, 0.f, 0.f}},       {"truck", {0.9f, 0.6f, 0.05f}, {0.f, 0.f, 0.f}},
    {"bike", {0.1f, 0.25f, 0.65f}, {0.f, 0.f, 0.f}},      {"trailer", {0.3f, 0.45f, 0.3f}, {0.f, 0.f, 0.f}},
    {"portique", {0.62f, 0.62f, 0.64f}, {0.f, 0.f, 0.f}}, {"ombilic", {0.55f, 0.56f, 0.6f}, {0.f, 0.f, 0.f}},
    {"rocket", {0.9f, 0.9f, 0.88f}, {0.f, 0.f, 0.f}},     {"watchpod", {0.3f, 0.3f, 0.33f}, {0.f, 0.f, 0.f}},
};

// Passes each byte through unsigned char, so bytes above 127 reach std::tolower as valid
// non-negative values.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

GroupColour groupColour(const std::string& meshName, const std::string& groupName) {
    const std::string group = lower(groupName), mesh = lower(meshName);
    for (const NamedColour& c : kByGroup)
        if (group.find(c.word) != std::string::npos)
            return {c.albedo, c.emissive};
    for (const NamedColour& c : kByMesh)
        if (mesh.find(c.word) != std::string::npos)
            return {c.albedo, c.emissive};
    // Any other mesh: a muted colour of its own, from its name.
    const size_t h = std::hash<std::string>()(mesh);
    // Each of the hash's three low bytes sets one channel in 0.35..0.75: a byte of 0 gives 0.35,
    // 255 gives 0.75 and 128 gives about 0.55. Such groups never glow.
    return {glm::vec3(0.35f + 0.4f * ((h & 0xff) / 255.0f), 0.35f + 0.4f * (((h >> 8) & 0xff) / 255.0f),
                      0.35f + 0.4f * (((h >> 16) & 0xff) / 255.0f)),
            glm::vec3(0.f)};
}

} // namespace view
