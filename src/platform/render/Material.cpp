/*
 * Resolves a shader by name once, then answers lookups of named values, giving the caller's
 * fallback or null for names that were not set.
 */
#include "platform/render/Material.h"

#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace bs {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {
    shader_ = Shader::find(shaderName_);
    // Recorded before the fallback replaces the pointer. "Lit" itself has to be found, since
    // shader() and hasProperty() dereference the result unchecked.
    known_ = shader_ != nullptr;
    if (!shader_) shader_ = Shader::find("Lit");
}

bool Material::hasProperty(std::string_view name) const { return shader_->hasProperty(name); }

Color Material::getColor(std::string_view name, const Color& fallback) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

float Material::getFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

void Material::setTexture(const std::string& name, std::shared_ptr<Texture> t) {
    // Setting null removes the entry.
    if (t) textures_[name] = std::move(t);
    else textures_.erase(name);
}

Texture* Material::getTexture(std::string_view name) const {
    auto it = textures_.find(name);
    // The map may still hold a texture that was destroyed, so holding one is not enough.
    if (it == textures_.end() || !it->second || it->second->destroyed()) return nullptr;
    return it->second.get();
}

}  // namespace bs
