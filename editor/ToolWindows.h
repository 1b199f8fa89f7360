#pragma once
// The tool windows: "Console", "Profiler", "Project" with "File", and "Settings".
#include <map>
#include <string>
#include <vector>

#include "editor/IEditable.h"
#include "editor/InspectorRules.h"

namespace Vantor {

class ImGuiConsole : public IEditable {
public:
    void Update() override;

private:
    static constexpr std::size_t SEARCH_SIZE = 64;
    char search[SEARCH_SIZE] = "";
};

class ImGuiProfiler : public IEditable {
public:
    void Init() override;
    void Update() override;

    std::vector<float> graphValues;
    float refreshInterval = 0.5f;
    float elapsed = 0.f;
};

// The time each system's update took in the last frame, in microseconds, by system name.
std::map<std::string, double> ProfileTimes();

struct FolderRecord {
    bool isOpen = false;
    std::vector<FileRecord> files;
};
// Every folder under `root` (itself included), keyed by its path, with its regular files in
// name order. An unreadable root gives no folders.
std::map<std::string, FolderRecord> ScanFolders(const std::string& root);

class ImGuiProject : public IEditable {
public:
    void Update() override;

    std::map<std::string, FolderRecord> scannedFolders;
    std::map<std::string, FolderRecord> shownFolders;

private:
    void FolderList();
    void FileList();
    float sinceScan = 0.f;
};

class ImGuiEditorSettings : public IEditable {
public:
    static ImGuiEditorSettings& Instance();
    void Update() override;

    // 0 classic, 1 dark, 2 light.
    std::int32_t styleIndex = 1;
    bool showDemo = false;
};

}  // namespace Vantor
