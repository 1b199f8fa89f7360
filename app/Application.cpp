#include "Application.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/FrameDriver.h"
#include "app/Hooks.h"
#include "app/LaunchOptions.h"
#include "app/Registry.h"
#include "app/WorldDump.h"
#include "editor/EditorSystem.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/InputManager.h"
#include "engine/core/Logging.h"
#include "engine/core/UserFolders.h"
#include "engine/graphics/GlContext.h"
#include "engine/graphics/Screenshot.h"
#include "engine/serialization/ConfigFile.h"
#include "game/Progress.h"
#include "game/Settings.h"
#include "game/SceneManager.h"
#include "game/scripts/ScriptTypes.h"
#include "platform/Clock.h"
#include "platform/ConsoleSignals.h"
#include "platform/MessageBox.h"
#include "platform/OpenAlSoundDevice.h"
#include "platform/ResourceFolder.h"
#include "platform/ScriptedInput.h"
#include "platform/SdlInputDevice.h"
#include "platform/Window.h"

namespace Vantor {

namespace {

constexpr int EXIT_WINDOW_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_TASK_FAILED = 3;

class Application {
public:
    Application(const LaunchOptions& options, std::optional<ScriptedInput> script, FrameDriver* driver)
        : options(options), script(std::move(script)), driver(driver) {}

    int Run() {
        if (!StartUp()) return EXIT_WINDOW_FAILED;
        RunFrameLoop();
        ShutDown();
        if (options.Automated()) std::printf("Ran %lld frames\n", static_cast<long long>(frame));
        return failedTasks > 0 ? EXIT_TASK_FAILED : 0;
    }

private:
    bool StartUp() {
        ReadConfig("Resources/Config.json", appState.config);
        FIXED_DT = 1.0f / 60.0f;
        window = Window::Create(appState.config);
        if (!window) return false;
        window->SetActionListener(ApplyWindowAction);
        // Hiding the cursor needs the window system, which the window brings up.
        window->SetCursorShown(false);
        window->Show();
        appState.aspectRatio = static_cast<float>(appState.config.height) / static_cast<float>(appState.config.width);
        InstallConsoleSignalHandlers(appState.running);
        window->SetCursorGrabbed(true);
        // A game started behind another window must not be heard or run before it is
        // focused: until the window system says otherwise it counts as unfocused, and the
        // focus event that comes later resumes it. A script decides focus itself.
        if (!script && !window->HasInputFocus()) window->Apply(WindowAction::FocusLost);
        StartEngine();
        return true;
    }

    void StartEngine() {
        EcsWorld& world = World();
        // The editor opens the level as a document to edit: stopped until Play.
        if (!options.editor) world.Systems().Mode().Run();
        world.Systems().editorEnabled = options.editor;
        appState.cheatsEnabled = options.cheats;
        RegisterComponents(world);
        RegisterSystems(world);
        ConnectLayers(world);
        // The sound manager opens the device when a sound first needs it, or after the first frame.
        SoundManager::deviceFactory = [] { return std::make_unique<OpenAlSoundDevice>(); };
        world.GetSystem<InputManager>()->SetDevice(script ? static_cast<const InputDevice*>(&*script) : &devices);
        // The editor draws into the game window and sees every event and script line the game does.
        EditorSystem::SetHostWindow(window->Handle(), window->GlContext());
        EditorSystem::SetScriptedInput(script ? &*script : nullptr);
        window->SetEventHook(EditorSystem::ProcessWindowEvent);
        EventDispatcher::Instance().ClearListeners();
        world.Systems().InitAll();
        SceneManager::Instance().StartUp(options.level);
        // Automated and driven runs are tests: a player's saved game must neither steer nor
        // be overwritten by them unless they ask.
        if (options.progress || (!options.Automated() && !driver)) ProgressKeeper::Instance().Start(ProgressFilePath());
        // The same for the settings; without them the defaults (full screen, vsync, every
        // volume full, the default keys) are applied.
        SettingsKeeper& settings = SettingsKeeper::Instance();
        settings.applyWindow = ApplyWindowSettings;
        if (options.settings || (!options.Automated() && !driver))
            settings.Start(SettingsFilePath());
        else
            settings.Apply();
    }

    bool FrameLimitReached() const { return options.frames && frame >= *options.frames; }

    void RunFrameLoop() {
        while (appState.running && !FrameLimitReached()) {
            frameDelta = MeasureFrameDelta(appState.frameStartStamp, appState.frameEndStamp);
            appState.frameSteps = 0;
            appState.frameStartStamp = clock->NowNanoseconds();
            if (driver && !driver->BeforeFrame(frame, *script)) break;
            Pump();
            appState.frameSteps = AccumulateSteps(appState, frameDelta);
            if (options.skipDrawing) SetPixelsDiscarded(!ScreenshotWanted());
            World().Systems().Update();
            World().ProcessEntityDeletions();
            ProgressKeeper::Instance().FrameEnded();
            UpdateProjection(appState, CameraState::Instance().zoom);
            // The back buffer still holds this frame's picture until the swap.
            RunFrameTasks();
            window->SwapBuffers();
            clock->FrameEnded();
            appState.frameEndStamp = clock->NowNanoseconds();
            // Between frames, so that no frame's measured time includes it.
            if (frame == 0) OpenSoundDevice();
            ++frame;
        }
    }

    // Opening the sound device takes tens of milliseconds and megabytes of mixing state that
    // the first picture need not wait for: a level whose emitters need it at load opens it
    // then, any other start opens it once its first frame is on screen, so that neither a
    // level's first sound nor the silent-device message waits for a later frame.
    static void OpenSoundDevice() { SoundManager::Instance().Device(); }

    void Pump() {
        window->PumpEvents(script ? Window::InputSource::Script : Window::InputSource::Devices);
        appState.windowSize = glm::vec2(window->DrawableSize());
        if (script) {
            for (WindowAction action : script->AdvanceTo(frame)) window->Apply(action);
        } else {
            devices.Refresh();
        }
    }

    // The draw calls of a skipped frame are all made, so that what they step (a screen fade
    // counts its draws) steps the same; only their pixels are dropped.
    bool ScreenshotWanted() const {
        for (const FrameTask& task : options.screenshots)
            if (task.frame == frame) return true;
        return false;
    }

    void RunFrameTasks() {
        for (const FrameTask& task : options.screenshots)
            if (task.frame == frame && !CaptureScreenshot(task.path)) Report("screenshot", task);
        for (const FrameTask& task : options.dumps)
            if (task.frame == frame && !WriteWorldDump(task.path, static_cast<int>(frame))) Report("world dump", task);
    }

    void Report(const char* what, const FrameTask& task) {
        std::cerr << "Could not write the " << what << " of frame " << task.frame << " to " << task.path << "\n";
        ++failedTasks;
    }

    void ShutDown() {
        ProgressKeeper::Instance().Flush();
        window->SetCursorGrabbed(false);
        World().Systems().ShutdownAll();
        window.reset();
    }

    const LaunchOptions& options;
    std::optional<ScriptedInput> script;
    FrameDriver* driver = nullptr;
    SdlInputDevice devices;
    std::unique_ptr<Clock> clock = options.frameTimeNs ? std::unique_ptr<Clock>(new ScriptedClock(*options.frameTimeNs))
                                                       : std::unique_ptr<Clock>(new MonotonicClock());
    std::unique_ptr<Window> window;
    std::int64_t frame = 0;
    int failedTasks = 0;
};

int Launch(int argc, char** argv, FrameDriver* driver) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "vantor";
    const LaunchParse parse = ParseLaunchOptions(argc, argv);
    if (!parse.options) {
        std::cerr << program << ": " << parse.error << "\n" << UsageText(program);
        return EXIT_USAGE;
    }
    LaunchOptions options = *parse.options;
    if (options.help) {
        std::cout << UsageText(program);
        return 0;
    }
    if (options.scriptTypes) {
        std::cout << ScriptTypesJson();
        return 0;
    }
    if (options.verbose) SetLogThreshold(LogLevel::Trace);
    // Read the script before moving away from the folder its path is relative to.
    std::optional<ScriptedInput> script;
    if (driver && !options.inputFile.empty()) {
        std::cerr << program << ": --input cannot be given to a driven run\n";
        return EXIT_USAGE;
    }
    if (driver) script.emplace();
    if (!options.inputFile.empty()) {
        std::string error;
        script = ScriptedInput::Load(options.inputFile, error);
        if (!script) {
            std::cerr << error << "\n";
            return EXIT_USAGE;
        }
    }
    // Output paths are meant from where the game was started.
    for (auto* tasks : {&options.screenshots, &options.dumps})
        for (FrameTask& task : *tasks) task.path = std::filesystem::absolute(task.path).string();
    if (const auto root = EnterResourceRoot()) SetInstalledRun(root->installed);
    // Nobody may be there to dismiss a box in an automated run.
    SetMessageBoxesShown(!options.Automated() && !driver);
    return Application(options, std::move(script), driver).Run();
}

int RunGuarded(int argc, char** argv, FrameDriver* driver) {
    try {
        return Launch(argc, argv, driver);
    } catch (const std::exception& error) {
        std::cerr << "Unexpected error: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "Unexpected error\n";
    }
    return EXIT_FAILURE;
}

}  // namespace

int RunApplication(int argc, char** argv) { return RunGuarded(argc, argv, nullptr); }

int RunApplication(int argc, char** argv, FrameDriver& driver) { return RunGuarded(argc, argv, &driver); }

void ApplyWindowAction(WindowAction action) {
    switch (action) {
    case WindowAction::FocusLost:
        appState.windowFocused = false;
        appState.timeScale = 0.f;
        break;
    case WindowAction::FocusGained:
        appState.windowFocused = true;
        appState.timeScale = 1.f;
        break;
    case WindowAction::Close:
        appState.running = false;
        break;
    case WindowAction::ToggleFullScreen:
        // F11: the window has switched itself; the settings follow it.
        if (Window* window = Window::Main()) {
            Settings settings = SettingsKeeper::Instance().Current();
            settings.fullScreen = window->IsFullScreen();
            SettingsKeeper::Instance().Change(settings);
        }
        break;
    default:
        break;
    }
}

void ToggleVsync() {
    SettingsKeeper& keeper = SettingsKeeper::Instance();
    Settings settings = keeper.Current();
    settings.vsync = !settings.vsync;
    keeper.Change(settings);
}

// A window is placed and given its swap interval once when it is new, then only when the
// setting changes: the settings keeper applies every setting on any change (a volume, say).
void ApplyWindowSettings(bool fullScreen, bool vsync) {
    static const Window* placed = nullptr;
    static const Window* intervalSet = nullptr;
    Window* window = Window::Main();
    if (!window) return;
    if (window != placed || fullScreen != window->IsFullScreen()) {
        if (fullScreen)
            window->SetBorderlessFullScreen();
        else
            window->SetWindowed();
        window->SetCursorGrabbed(true);
        placed = window;
    }
    if (window != intervalSet || vsync != appState.vsyncEnabled) {
        window->SetSwapInterval(vsync ? 1 : 0);
        appState.vsyncEnabled = vsync;
        intervalSet = window;
    }
}

}  // namespace Vantor
