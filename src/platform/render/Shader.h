#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bs {

// A shader the renderer knows by name, with the material properties it reads. The GL backend holds the
// programs; this table is what content and code may name, with or without a window.
//   "Lit"       flat-shaded vertex colours times "_Color", sun, fog ("_Color")
//   "Water"     waves moved in the vertex stage, "_ReflectionTex" blended by a Fresnel term
//               ("_Color", "_ReflectionTex", "_HorizonColor", "_WaveScale", "_ReflDistort")
//   "Unlit"     vertex colours times "_Color", no light ("_Color")
//   "Skybox"    a vertical gradient behind everything ("_SkyTint", "_HorizonColor", "_GroundColor")
struct Shader {
    std::string name;
    std::vector<std::string> properties;

    bool hasProperty(std::string_view property) const;
    // Null for a name the renderer does not know.
    static const Shader* find(std::string_view name);
    static std::vector<std::string> names();
};

}  // namespace bs
