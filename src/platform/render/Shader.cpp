/*
 * Answers shader queries from a fixed table built on first use, by a linear scan that compares
 * names exactly, case included.
 */
#include "platform/render/Shader.h"

#include <algorithm>

namespace bs {
namespace {

const std::vector<Shader>& table() {
    static const std::vector<Shader> shaders = {
        {"Lit", {"_Color"}},
        {"Water", {"_Color", "_ReflectionTex", "_HorizonColor", "_WaveScale", "_ReflDistort"}},
        {"Unlit", {"_Color"}},
        {"Skybox", {"_SkyTint", "_HorizonColor", "_GroundColor"}},
    };
    return shaders;
}

}  // namespace

bool Shader::hasProperty(std::string_view property) const {
    return std::find(properties.begin(), properties.end(), property) != properties.end();
}

const Shader* Shader::find(std::string_view name) {
    // Loops by reference because the address is returned: it points into the static table, so
    // callers must not free it.
    for (const Shader& s : table())
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> Shader::names() {
    std::vector<std::string> out;
    for (const Shader& s : table()) out.push_back(s.name);
    return out;
}

}  // namespace bs
