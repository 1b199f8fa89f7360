#pragma once
// Process-wide table of the shader programs, compiled from Resources/Shaders/*.txt: the six
// the passes name, and the unlit object program (the object program's files with UNLIT
// defined in the fragment shader).
#include <cstdint>
#include <map>
#include <string>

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

    std::string basePath = "Resources/Shaders/";

private:
    std::uint32_t BuildProgram(const std::string& name, const std::string& vertexFile,
                               const std::string& fragmentFile, const char* define) const;

    std::map<std::string, std::uint32_t> programs;
};

}  // namespace Vantor
