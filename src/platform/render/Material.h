#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace bs {

class Texture;
struct Shader;

// Which faces a material hides: the back ones (the default), the front ones, or none (thin sails).
enum class CullMode { Back = 0, Front = 1, Off = 2 };

// A shader and the values it is drawn with: the main colour, named colours, numbers and textures.
// Shared by reference among the renderers that use it.
class Material {
public:
    // An unknown shader name falls back to "Lit" (shaderName() keeps the name asked for).
    explicit Material(std::string shaderName = "Lit");

    const std::string& shaderName() const { return shaderName_; }
    const Shader& shader() const { return *shader_; }
    bool shaderKnown() const { return known_; }
    bool hasProperty(std::string_view name) const;

    Color color{1, 1, 1, 1};
    CullMode cull = CullMode::Back;

    void setColor(const std::string& name, const Color& c) { colors_[name] = c; }
    Color getColor(std::string_view name, const Color& fallback = {}) const;
    void setFloat(const std::string& name, float v) { floats_[name] = v; }
    float getFloat(std::string_view name, float fallback = 0.f) const;
    // Any name may be set; the shader reads only its own properties.
    void setTexture(const std::string& name, std::shared_ptr<Texture> t);
    // Null when unset or when the texture has been destroyed.
    Texture* getTexture(std::string_view name) const;

private:
    std::string shaderName_;
    const Shader* shader_;
    bool known_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace bs
