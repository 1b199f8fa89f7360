#include "ShaderManager.h"

#include <algorithm>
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

// The compiled shader, or 0 with the compiler's log in `log`.
GLuint TryCompile(GLenum type, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    log = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

// The compiled shader, or 0 after printing the source and the compiler's log.
GLuint CompileShader(GLenum type, const std::string& source) {
    std::string log;
    const GLuint shader = TryCompile(type, source, log);
    if (!shader) std::cout << "Error: Failed to compile shader:" << source << "\n" << log << "\n";
    return shader;
}

// Links `program` from the two shaders, then takes them off it again; whether it linked.
bool LinkWith(GLuint program, GLuint vertex, GLuint fragment) {
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    return linked == GL_TRUE;
}

// The log without its trailing line ends, for a one-line report.
std::string Trimmed(std::string log) {
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0' || log.back() == ' ')) log.pop_back();
    return log;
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

bool ShaderManager::Rebuild(std::uint32_t program, const std::string& vertexFile, const std::string& fragmentFile,
                            const char* define, std::string& reason) const {
    std::string log;
    const GLuint vertex = TryCompile(GL_VERTEX_SHADER, ReadShaderFile(basePath + vertexFile), log);
    if (!vertex) {
        reason = basePath + vertexFile + " does not compile: " + Trimmed(log);
        return false;
    }
    const GLuint fragment = TryCompile(GL_FRAGMENT_SHADER, WithDefine(ReadShaderFile(basePath + fragmentFile), define), log);
    if (!fragment) {
        glDeleteShader(vertex);
        reason = basePath + fragmentFile + " does not compile: " + Trimmed(log);
        return false;
    }
    // A failed link would leave the program without code, so the trial goes first.
    const GLuint trial = glCreateProgram();
    const bool built = LinkWith(trial, vertex, fragment);
    if (!built)
        reason = basePath + vertexFile + " and " + basePath + fragmentFile + " do not link: " + Trimmed(InfoLog(trial, true));
    else
        LinkWith(program, vertex, fragment);
    glDeleteProgram(trial);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return built;
}

int ShaderManager::Reload(const std::string& path) {
    if (!GlReady()) return 0;
    int rebuilt = 0;
    for (const ProgramFiles& files : PROGRAMS) {
        const auto built = programs.find(files.name);
        if (built == programs.end() || (path != basePath + files.vertex && path != basePath + files.fragment)) continue;
        std::string reason;
        if (Rebuild(built->second, files.vertex, files.fragment, files.define, reason))
            ++rebuilt;
        else
            std::cerr << "Shader file \"" << path << "\" changed on disk; the program \"" << files.name
                      << "\" stays as it was: " << reason << "\n";
    }
    return rebuilt;
}

std::vector<std::string> ShaderManager::LoadedFiles() const {
    std::vector<std::string> files;
    for (const ProgramFiles& program : PROGRAMS) {
        if (!programs.count(program.name)) continue;
        for (const char* file : {program.vertex, program.fragment})
            if (std::find(files.begin(), files.end(), basePath + file) == files.end()) files.push_back(basePath + file);
    }
    return files;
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
