/*
 * Draws the editor's console, profiler, project, file and settings windows with Dear ImGui,
 * rebuilding them on each Update call. The profiler reads the per-system times kept by the world
 * and turns them into shares of the frame. The project windows scan the resource folder at
 * intervals into one map and draw from a second one, which also remembers the open folder; a file
 * dragged out of them travels as a pointer to a record. The settings live in one shared instance,
 * whose style index the profiler reads to pick a readable highlight colour.
 */
#include "ToolWindows.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include <imgui.h>

#include "editor/EditorLog.h"
#include "editor/EditorWindowManager.h"
#include "editor/FileDrops.h"
#include "engine/core/AppState.h"
#include "engine/core/EcsWorld.h"

namespace Vantor {

namespace {

// A relative path, so the scan depends on the process's working directory.
constexpr const char* RESOURCES_ROOT = "Resources";
constexpr std::size_t GRAPH_ROOM = 30;
constexpr double NANOSECONDS_PER_MICROSECOND = 1000.0;
constexpr float MILLISECONDS_PER_SECOND = 1000.f;
constexpr float GRAPH_WIDTH_SHARE = 0.75f;
constexpr float GRAPH_HEIGHT_SHARE = 0.25f;
constexpr float GRAPH_SCALE_MAX = 100.f;
// The folder scan runs this often rather than every frame: a look at the disk per frame
// would cost more than the rest of the editor together.
constexpr float SCAN_INTERVAL = 0.5f;

constexpr int STYLE_CLASSIC = 0;
constexpr int STYLE_DARK = 1;
constexpr int STYLE_LIGHT = 2;

// System names by SystemID, as the profiler lists them.
constexpr std::array<const char*, SYSTEM_COUNT> SYSTEM_NAMES = {
    "InputManager",     "LogicSystem",      "SoulSystem",        "ParticleSystem",   "ParticleEmitterSystem",
    "CursorSystem",     "PickingSystem",    "PlayerControllerSystem", "MenuControllerSystem", "PhysicsSystem",
    "CircleCollisionSystem", "BoxCollisionSystem", "CollisionSystem", "GraphicsSystem", "FadeSystem",
    "MaskingSystem",    "AnimationSystem",  "DebugDrawSystem",   "FontSystem",       "CameraSystem",
    "AudioSystem",      "UISystem",         "LightingSystem",    "ParentChildSystem", "Editor"};

}  // namespace

// ---- Console ---------------------------------------------------------------------------------

void ImGuiConsole::Update() {
    ConnectConsoleToLoggers();
    EditorWindowManager::Instance().PlaceOnFirstUse("Console");
    if (ImGui::Begin("Console")) {
        if (ImGui::Button("Clear"))
            for (std::string& line : ConsoleLines()) line.clear();
        ImGui::SameLine();
        ImGui::TextUnformatted("|");
        ImGui::SameLine();
        ImGui::TextUnformatted("Search");
        ImGui::SameLine();
        // The blank label shows no text but still gives the box its id. SEARCH_SIZE includes the
        // terminating zero, so at most 63 bytes can be typed.
        ImGui::InputText(" ", search, SEARCH_SIZE);
        const std::string prefix = search;
        for (const std::string& line : ConsoleLines())
            if (BeginsWith(line, prefix)) ImGui::TextUnformatted(line.c_str(), line.c_str() + line.size());
    }
    ImGui::End();
}

// ---- Profiler --------------------------------------------------------------------------------

std::map<std::string, double> ProfileTimes() {
    // Keyed by name, so the profiler lists systems alphabetically and not in SystemID order. The
    // index ties a name to its time: SYSTEM_NAMES must stay in SystemID order or times appear
    // under the wrong system. 2500 ns becomes 2.5.
    std::map<std::string, double> times;
    const auto& spent = World().Systems().updateNanoseconds;
    for (std::size_t id = 0; id < SYSTEM_NAMES.size(); ++id)
        times[SYSTEM_NAMES[id]] = static_cast<double>(spent[id]) / NANOSECONDS_PER_MICROSECOND;
    return times;
}

void ImGuiProfiler::Init() {
    // Room for 30 values holds the 25 named systems, so refilling the graph does not reallocate.
    graphValues.reserve(GRAPH_ROOM);
    refreshInterval = 0.5f;
}

void ImGuiProfiler::Update() {
    EditorWindowManager::Instance().PlaceOnFirstUse("Profiler");
    if (ImGui::Begin("Profiler")) {
        const ImGuiIO& io = ImGui::GetIO();
        ImGui::Text("%.3f ms/frame (%.1f FPS)", MILLISECONDS_PER_SECOND / io.Framerate, io.Framerate);
        ImGui::NewLine();
        ImGui::Text("%d SPS", static_cast<int>(1.f / FIXED_DT + 1.f));
        const std::map<std::string, double> times = ProfileTimes();
        const auto largest = std::max_element(times.begin(), times.end(),
                                              [](const auto& a, const auto& b) { return a.second < b.second; });
        // The text lines change every frame, but the graph keeps its old bars until
        // refreshInterval has passed. The old values must go before the loop below pushes one new
        // value per system, or the graph would grow with each refresh.
        const bool refresh = elapsed >= refreshInterval;
        if (refresh) {
            elapsed = 0.f;
            graphValues.clear();
        }
        // Yellow text would be hard to read on the light style's background, so that style gets
        // black.
        const ImVec4 highlight = ImGuiEditorSettings::Instance().styleIndex == STYLE_LIGHT ? ImVec4(0.f, 0.f, 0.f, 1.f)
                                                                                         : ImVec4(1.f, 1.f, 0.f, 1.f);
        for (auto entry = times.begin(); entry != times.end(); ++entry) {
            const float percent = ShareOfFrame(entry->second, frameDelta);
            // Compares positions and not values, so exactly one line is highlighted; on a tie it
            // is the first by name.
            if (entry == largest)
                ImGui::TextColored(highlight, "%s %.2f %%", entry->first.c_str(), percent);
            else
                ImGui::Text("%s %.2f %%", entry->first.c_str(), percent);
            if (refresh) graphValues.push_back(percent);
        }
        const ImVec2 size = ImGui::GetWindowSize();
        ImGui::PlotHistogram("##ProfileGraph", graphValues.data(), static_cast<int>(graphValues.size()), 0,
                             "Profile Time Graph", 0.f, GRAPH_SCALE_MAX,
                             ImVec2(size.x * GRAPH_WIDTH_SHARE, size.y * GRAPH_HEIGHT_SHARE));
    }
    ImGui::End();
    // Counted outside the Begin block, so time also passes while the window is collapsed and the
    // graph refreshes as soon as it is shown again.
    elapsed += frameDelta;
}

// ---- Project and File ------------------------------------------------------------------------

std::map<std::string, FolderRecord> ScanFolders(const std::string& root) {
    namespace fs = std::filesystem;
    std::map<std::string, FolderRecord> folders;
    std::error_code error;
    // The error_code overloads report a missing or unreadable path through error instead of
    // throwing.
    if (!fs::is_directory(root, error)) return folders;
    // Indexing alone creates the record, so a folder without files is still listed. The same is
    // done for each subfolder below.
    folders[root];
    fs::recursive_directory_iterator walk(root, fs::directory_options::skip_permission_denied, error);
    if (error) return {};
    // A walk that fails partway ends here, and the folders found until then are still returned.
    for (const fs::recursive_directory_iterator end; walk != end; walk.increment(error)) {
        if (error) break;
        const fs::directory_entry& entry = *walk;
        if (entry.is_directory(error)) {
            folders[entry.path().generic_string()];
        } else if (entry.is_regular_file(error)) {
            // Must be spelled as the folder keys are, with generic_string's forward slashes, or
            // the file would land in a second record for the same folder.
            const std::string folder = entry.path().parent_path().generic_string();
            folders[folder].files.push_back(MakeFileRecord(folder, entry.path().filename().string()));
        }
    }
    // Directory iteration has no guaranteed order, so without sorting the files could change
    // places between scans.
    for (auto& [name, folder] : folders)
        std::sort(folder.files.begin(), folder.files.end(),
                  [](const FileRecord& a, const FileRecord& b) { return a.name < b.name; });
    return folders;
}

void ImGuiProject::FolderList() {
    ImGui::CollapsingHeader("Folder Hierachy");
    for (auto& [name, folder] : shownFolders) {
        if (!ImGui::Selectable(name.c_str(), folder.isOpen)) continue;
        // Read before the loop closes every folder, itself included. Clicking a closed folder
        // leaves it as the only open one; clicking the open one leaves none open.
        const bool open = !folder.isOpen;
        for (auto& [otherName, other] : shownFolders) other.isOpen = false;
        folder.isOpen = open;
    }
}

void ImGuiProject::FileList() {
    ImGui::CollapsingHeader("File Display");
    for (const auto& [name, folder] : shownFolders) {
        if (!folder.isOpen) continue;
        for (const FileRecord& file : folder.files) {
            ImGui::Selectable(file.name.c_str());
            // Applies to the item drawn just before it, so it must directly follow the file's
            // Selectable.
            if (ImGui::BeginDragDropSource()) {
                // The payload points at a copy that outlives the drag, whatever a rescan
                // does to the folder lists meanwhile.
                static FileRecord dragged;
                dragged = file;
                const FileRecord* carried = &dragged;
                // ImGui copies the bytes of the pointer, not the record, so carried may be a
                // local. A receiver must read the payload as a pointer to a FileRecord.
                ImGui::SetDragDropPayload(DATA_PAYLOAD, &carried, sizeof(carried));
                ImGui::Text("Dragging %s", file.name.c_str());
                ImGui::EndDragDropSource();
            }
        }
    }
}

void ImGuiProject::Update() {
    sinceScan -= frameDelta;
    // sinceScan starts at zero, so the first call scans. With a frameDelta of 0.2 it then goes
    // 0.3, 0.1, -0.1, and the third call scans again. While no folders are found, each call scans.
    if (sinceScan <= 0.f || scannedFolders.empty()) {
        sinceScan = SCAN_INTERVAL;
        scannedFolders = ScanFolders(RESOURCES_ROOT);
        if (shownFolders.size() != scannedFolders.size()) {
            // Fresh records start closed, so taking the whole new map also closes the open folder.
            shownFolders = scannedFolders;
        } else {
            // The same folders: keep which one is open, take the new file lists.
            for (auto& [name, folder] : shownFolders) {
                const auto scanned = scannedFolders.find(name);
                if (scanned != scannedFolders.end()) folder.files = scanned->second.files;
            }
        }
    }
    EditorWindowManager& manager = EditorWindowManager::Instance();
    manager.PlaceOnFirstUse("Project");
    // Drawn before the file list, so a click on a folder changes the files shown in the same
    // frame. End is called even when Begin returns false, as ImGui requires.
    if (ImGui::Begin("Project")) FolderList();
    ImGui::End();
    manager.PlaceOnFirstUse("File");
    if (ImGui::Begin("File")) FileList();
    ImGui::End();
}

// ---- Settings --------------------------------------------------------------------------------

ImGuiEditorSettings& ImGuiEditorSettings::Instance() {
    static ImGuiEditorSettings settings;
    return settings;
}

void ImGuiEditorSettings::Update() {
    // The window list holds a handle on the process-wide settings; draw through it.
    ImGuiEditorSettings& settings = Instance();
    EditorWindowManager::Instance().PlaceOnFirstUse("Settings");
    if (ImGui::Begin("Settings")) {
        ImGui::TextUnformatted("Change Background Style");
        // The comma keeps both actions under the if. The index must change together with the
        // colours, because the profiler chooses its highlight from it.
        if (ImGui::Button("Dark Style")) ImGui::StyleColorsDark(), settings.styleIndex = STYLE_DARK;
        if (ImGui::Button("Light Style")) ImGui::StyleColorsLight(), settings.styleIndex = STYLE_LIGHT;
        if (ImGui::Button("Classic Style")) ImGui::StyleColorsClassic(), settings.styleIndex = STYLE_CLASSIC;
        ImGui::Checkbox("Show Demo", &settings.showDemo);
        if (ImGui::Button("Keybinds")) ImGui::OpenPopup("Keybind");
        // The name must match the one given to OpenPopup, not the button's label. EndPopup belongs
        // inside this block, since it may only be called when the popup was begun.
        if (ImGui::BeginPopupModal("Keybind", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            for (const char* line : {"F1 : Zoom In Camera", "F2 : Zoom Out Camera", "F3 : On/Off Debug Draw",
                                     "F5 : Toggle Editor Mode in Game", "F6 : Toggle VSync On/Off",
                                     "F11 : Toggle Full Screen On/Off", "Shift : Toggle World Camera", "Ctrl + C : Copy",
                                     "Ctrl + V : Paste", "Ctrl + Z : Undo", "Ctrl + Y : Redo"})
                ImGui::TextUnformatted(line);
            if (ImGui::Button("Close")) ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
    }
    ImGui::End();
    // Outside the Settings block, so the demo stays visible while Settings is collapsed. Its close
    // button clears showDemo, which also unticks the checkbox.
    if (settings.showDemo) ImGui::ShowDemoWindow(&settings.showDemo);
}

}  // namespace Vantor
