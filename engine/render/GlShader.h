#pragma once

#include <string>

namespace engine {

// A linked OpenGL program from a vertex and a fragment shader. Needs a current GL context.
class GlShader {
public:
    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // False with `error` holding the compiler's log when either stage or the link fails.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    unsigned id() const { return program_; }
    int Uniform(const char* name) const;

private:
    unsigned program_ = 0;
};

}  // namespace engine
