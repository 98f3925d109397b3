#pragma once

#include <string>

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

private:
    int location(const char* name) const;
    unsigned int id_ = 0;
};

}  // namespace bs
