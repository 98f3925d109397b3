/*
 * Compiles and links a shader pair, then sets uniforms by name. Call use() before any setter,
 * because glUniform calls write to the program in use. Locations are looked up once and cached per
 * program.
 */
#include "platform/window/GlProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <stdexcept>

#include "platform/window/GlContext.h"

namespace bs {
namespace {

GLuint compile(GLenum stage, const char* source) {
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        // The shader is freed before throwing, as the caller never receives its name.
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return s;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // Frees the vertex shader when the fragment stage fails.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion, so GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        // A constructor that throws gets no destructor call, so the program is deleted here.
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
}

GlProgram::~GlProgram() {
    if (id_ && GlContext::alive()) glDeleteProgram(id_);
}

void GlProgram::use() const { glUseProgram(id_); }

int GlProgram::location(const char* name) const {
    auto it = locations_.find(name);
    // A name the program does not use gives -1, which is cached too; GL silently ignores a uniform
    // set at -1.
    if (it != locations_.end()) return it->second;
    const int at = glGetUniformLocation(id_, name);
    locations_.emplace(name, at);
    return at;
}

void GlProgram::set(const char* name, const Mat4& m) const {
    // GLM stores matrices by columns as GL expects, so no transpose is asked for.
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::set(const char* name, const Vec3& v) const { glUniform3f(location(name), v.x, v.y, v.z); }

void GlProgram::set(const char* name, float v) const { glUniform1f(location(name), v); }

void GlProgram::set(const char* name, const Vec4& v) const { glUniform4f(location(name), v.x, v.y, v.z, v.w); }

void GlProgram::set(const char* name, const Color& c) const { glUniform4f(location(name), c.r, c.g, c.b, c.a); }

void GlProgram::set(const char* name, const glm::mat3& m) const {
    glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::setInt(const char* name, int v) const { glUniform1i(location(name), v); }

}  // namespace bs
