#include "ShaderManager.h"

#include <fstream>
#include <iostream>
#include <vector>

#include <GL/glew.h>

#include "engine/graphics/GlContext.h"

namespace Vantor {

namespace {

struct ProgramFiles {
    const char* name;
    const char* vertex;
    const char* fragment;
    // Defined (as "#define NAME") in the fragment shader right after its #version line.
    const char* define = nullptr;
};

// Sprites outside every light skip the light loop: the unlit object program draws a frame
// that has no lights, and UI elements, which are never lit, always use an unlit program.
constexpr const char* UNLIT = "UNLIT";
constexpr ProgramFiles PROGRAMS[] = {
    {"Object Shader", "vertexShader.txt", "fragmentShader.txt"},
    {"Foreground Shader", "vertexForegroundShader.txt", "fragmentShader.txt", UNLIT},
    {"Screen Shader", "vertexScreenShader.txt", "fragmentScreenShader.txt"},
    {"Debug Shader", "vertexLineShader.txt", "fragmentLineShader.txt"},
    {"Font Shader", "vertexFontShader.txt", "fragmentFontShader.txt"},
    {"Lighting Shader", "vertexLightShader.txt", "fragmentLightShader.txt"},
    {"Unlit Object Shader", "vertexShader.txt", "fragmentShader.txt", UNLIT},
};

// `source` with "#define <define>" after its first line (the #version line).
std::string WithDefine(std::string source, const char* define) {
    if (!define || source.empty()) return source;
    const std::size_t lineEnd = source.find('\n');
    const std::size_t at = lineEnd == std::string::npos ? source.size() : lineEnd + 1;
    return source.insert(at, std::string("#define ") + define + "\n");
}

// The whole file, each line followed by a newline; a file that cannot be opened reads as
// empty text (and is reported, since its shader will then fail to compile).
std::string ReadShaderFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        std::cout << "Error: Could not open shader file " << path << "\n";
        return {};
    }
    std::string text, line;
    while (std::getline(file, line)) text += line + "\n";
    return text;
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return {};
    std::vector<char> log(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

// The compiled shader, or 0 after printing the source and the compiler's log.
GLuint CompileShader(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    std::cout << "Error: Failed to compile shader:" << source << "\n" << InfoLog(shader, false) << "\n";
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderManager& ShaderManager::Instance() {
    static ShaderManager manager;
    return manager;
}

std::uint32_t ShaderManager::BuildProgram(const std::string& name, const std::string& vertexFile,
                                          const std::string& fragmentFile, const char* define) const {
    const GLuint program = glCreateProgram();
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, ReadShaderFile(basePath + vertexFile));
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, WithDefine(ReadShaderFile(basePath + fragmentFile), define));
    if (vertex) glAttachShader(program, vertex);
    if (fragment) glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Reported for whoever edits the shader files; the program is kept either way.
    if (linked != GL_TRUE) std::cout << "Error: Failed to link shader program " << name << ":\n" << InfoLog(program, true) << "\n";
    glValidateProgram(program);
    for (GLuint shader : {vertex, fragment}) {
        if (!shader) continue;
        glDetachShader(program, shader);
        glDeleteShader(shader);
    }
    return program;
}

void ShaderManager::LoadShaders() {
    for (const ProgramFiles& files : PROGRAMS) {
        auto existing = programs.find(files.name);
        if (existing != programs.end()) glDeleteProgram(existing->second);
        programs[files.name] = BuildProgram(files.name, files.vertex, files.fragment, files.define);
    }
}

void ShaderManager::Release() {
    if (GlReady())
        for (const auto& [name, program] : programs) glDeleteProgram(program);
    programs.clear();
}

std::uint32_t ShaderManager::GetShader(const std::string& name) {
    auto found = programs.find(name);
    if (found != programs.end()) return found->second;
    for (const ProgramFiles& files : PROGRAMS)
        if (name == files.name && GlReady())
            return programs[files.name] = BuildProgram(files.name, files.vertex, files.fragment, files.define);
    std::cout << "Shader " << name << " not found!\n";
    return 0;
}

}  // namespace Vantor
