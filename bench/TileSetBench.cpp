// The editor with the tile-set painter open while a 200 x 200 tile area is painted: each
// frame draws the game (the tile map's 40,000 tiles through the graphics system's tile pass,
// the whole map in view) and the editor (every window, the painter over a grid of the view),
// while one more row of 200 cells is painted and merged into the map. 1280 x 720 window;
// needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24".
//
// Reported as medians over the measured frames, OpenGL's work waited for: the game's draw,
// the editor's frame, the painting, their sum and the frames per second that sum allows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <GL/glew.h>
#include <unistd.h>

#include "editor/EditorSystem.h"
#include "editor/EditorWindowManager.h"
#include "editor/InspectorRules.h"
#include "editor/TileSetWindow.h"
#include "engine/core/AppState.h"
#include "engine/core/CameraState.h"
#include "engine/core/EcsWorld.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/TileMapComponent.h"
#include "engine/graphics/ViewArea.h"
#include "platform/Window.h"
#include "tests/support/TestWorld.h"

using namespace Vantor;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr std::size_t SIDE = 200;  // the painted area is SIDE x SIDE cells
// A zoom whose view holds the whole painted area (12,200 world units high).
constexpr float ZOOM = 11.f;

Window* OpenWindow() {
    static std::unique_ptr<Window> window = [] {
        if (chdir(VANTOR_SOURCE_DIR) != 0) std::perror(VANTOR_SOURCE_DIR);
        AppConfig config;
        config.title = "tile set bench";
        config.width = WIDTH;
        config.height = HEIGHT;
        auto made = Window::Create(config);
        if (made) EditorSystem::SetHostWindow(made->Handle(), made->GlContext());
        return made;
    }();
    return window.get();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Opens the painter over the zoomed-out view, picks an atlas cell and paints the whole
// area once, so the map holds its 40,000 tiles from the first measured frame.
bool SetUpPainter(std::size_t& gridColumns) {
    Testing::SetUpTestWorld();
    World().Systems().editorEnabled = true;
    appState.aspectRatio = static_cast<float>(HEIGHT) / WIDTH;
    UpdateProjection(appState, ZOOM);
    CameraState::Instance() = CameraState{};
    CameraState::Instance().position = {6100.f, -3000.f};
    ViewArea::Instance().bounds = ComputeViewRectangle();
    ImGuiTileSet& painter = ImGuiTileSet::Instance();
    painter.Init();
    gridColumns = static_cast<std::size_t>(painter.columns);
    if (gridColumns < SIDE || painter.cells.size() < SIDE * gridColumns) return false;
    painter.DropAtlas(MakeFileRecord("Resources/Assets", "TilesForest.png"));
    painter.PickAtlasCell(0, 1);
    for (std::size_t row = 0; row < SIDE; ++row)
        for (std::size_t column = 0; column < SIDE; ++column) painter.PaintCell(row * gridColumns + column);
    painter.SaveTileSet();  // no level file here: the map is made and merged, the write refused
    EditorWindowManager::Instance().tileSetOpen = true;
    EditorWindowManager::Instance().tileSetOpenCount = 1;
    return painter.Map() != NO_ENTITY &&
           World().GetComponent<TileMapComponent>(painter.Map()).tiles.size() == SIDE * SIDE;
}

void BM_PaintingA200By200Area(benchmark::State& state) {
    if (!OpenWindow()) {
        state.SkipWithError("no OpenGL window: run under xvfb-run");
        return;
    }
    glViewport(0, 0, WIDTH, HEIGHT);
    frameDelta = FIXED_DT;
    std::size_t gridColumns = 0;
    if (!SetUpPainter(gridColumns)) {
        state.SkipWithError("the painter did not cover a 200 x 200 area");
        return;
    }
    auto graphics = World().GetSystem<GraphicsSystem>();
    auto editor = World().GetSystem<EditorSystem>();
    ImGuiTileSet& painter = ImGuiTileSet::Instance();
    for (int warmUp = 0; warmUp < 10; ++warmUp) {
        graphics->Update();
        editor->Update();
    }
    glFinish();

    std::vector<double> game, editorFrame, painting, total;
    std::size_t row = 0;
    painter.PickAtlasCell(2, 3);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        graphics->Update();
        glFinish();
        const double gameMs = MillisecondsSince(start);
        const auto editorStart = std::chrono::steady_clock::now();
        editor->Update();
        glFinish();
        const double editorMs = MillisecondsSince(editorStart);
        // One row of the area painted over again, as a drag across it would, and merged.
        const auto paintStart = std::chrono::steady_clock::now();
        for (std::size_t column = 0; column < SIDE; ++column) painter.PaintCell(row * gridColumns + column);
        painter.MergeGridIntoMap();
        const double paintMs = MillisecondsSince(paintStart);
        row = (row + 1) % SIDE;
        game.push_back(gameMs);
        editorFrame.push_back(editorMs);
        painting.push_back(paintMs);
        total.push_back(gameMs + editorMs + paintMs);
    }
    state.counters["game_draw_ms"] = Median(game);
    state.counters["editor_ms"] = Median(editorFrame);
    state.counters["paint_and_merge_ms"] = Median(painting);
    state.counters["frame_ms"] = Median(total);
    state.counters["fps"] = 1000.0 / std::max(Median(total), 1e-6);
    state.counters["tiles"] = static_cast<double>(World().GetComponent<TileMapComponent>(painter.Map()).tiles.size());
    state.counters["grid_cells"] = static_cast<double>(painter.cells.size());
}
BENCHMARK(BM_PaintingA200By200Area)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
