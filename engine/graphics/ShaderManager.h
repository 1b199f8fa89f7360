#pragma once
// Process-wide table of the shader programs, compiled from Resources/Shaders/*.txt: the six
// the passes name, and the unlit object program (the object program's files with UNLIT
// defined in the fragment shader).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor {

class ShaderManager {
public:
    static ShaderManager& Instance();

    // Reads, compiles and links every program now, in their fixed order. Needs a current
    // OpenGL context. A shader that does not compile is reported with its source and log.
    void LoadShaders();

    // Deletes every program (when a context is current) and empties the table; later
    // requests build them again.
    void Release();

    // The program stored under `name`, built on its first request (a start compiles only the
    // programs its frames use); 0, with "Shader <name> not found!", for another name or
    // without a current context.
    std::uint32_t GetShader(const std::string& name);

    // Builds again, from the files as they are now, every built program that reads the shader
    // file `path` (a base path plus a file name, as LoadedFiles gives it), for a file changed
    // on disk. A program that builds keeps its name, so whoever holds it draws with the new
    // code at once; its uniforms are looked up by their holders once, so an edit that adds or
    // removes uniforms may need a restart. A program whose new code does not compile or link
    // stays as it was, and the compiler's log goes to standard error with the file's path.
    // Returns how many programs were built again.
    int Reload(const std::string& path);
    // The shader files of the programs built so far, each once.
    std::vector<std::string> LoadedFiles() const;

    std::string basePath = "Resources/Shaders/";

private:
    // Compiles and links the program's files into a trial program and, when that works,
    // links `program` from the same code. False, with the compiler's or linker's log in
    // `reason`, when they do not build; `program` is then untouched.
    bool Rebuild(std::uint32_t program, const std::string& vertexFile, const std::string& fragmentFile,
                 const char* define, std::string& reason) const;
    std::uint32_t BuildProgram(const std::string& name, const std::string& vertexFile,
                               const std::string& fragmentFile, const char* define) const;

    std::map<std::string, std::uint32_t> programs;
};

}  // namespace Vantor
