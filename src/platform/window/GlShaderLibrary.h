#pragma once

#include <memory>
#include <string_view>

namespace bs {

class GlProgram;

// The GL programs behind the shader names materials use ("Lit", "Water", "Unlit", "Skybox"); an unknown
// name gets "Lit". Needs the GL context current.
class GlShaderLibrary {
public:
    GlShaderLibrary();
    ~GlShaderLibrary();

    const GlProgram& program(std::string_view shaderName) const;
    const GlProgram& lit() const { return *lit_; }
    const GlProgram& water() const { return *water_; }
    const GlProgram& unlit() const { return *unlit_; }
    const GlProgram& skybox() const { return *skybox_; }

private:
    std::unique_ptr<GlProgram> lit_, water_, unlit_, skybox_;
};

}  // namespace bs
