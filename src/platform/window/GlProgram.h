#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/math.h"

namespace bs {

// A linked vertex + fragment shader program of the current GL context.
class GlProgram {
public:
    // Throws std::runtime_error with the compiler's log when a stage fails.
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const;
    void set(const char* name, const Mat4& m) const;
    void set(const char* name, const Vec3& v) const;
    void set(const char* name, float v) const;
    void set(const char* name, const Vec4& v) const;
    void set(const char* name, const Color& c) const;
    void set(const char* name, const glm::mat3& m) const;
    void setInt(const char* name, int v) const;

private:
    int location(const char* name) const;
    unsigned int id_ = 0;
    mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace bs
