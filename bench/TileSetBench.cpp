// The editor with the tile-set painter open over a 200 x 200 painted tile area: each frame
// draws the game (the tile map's 40,000 tiles through the graphics system's tile pass) and
// the editor (every window, the painter over a grid of the view), while one more row of the
// grid is painted and merged into the map. Two views: zoom 11, where the whole area and all
// its tiles are in view (the painter's grid then covers it: 361 x 204 cells), and zoom 1,
// the usual view, where the area reaches far beyond it. 1280 x 720 window; needs a
// display: run under xvfb-run -a -s "-screen 0 1280x720x24".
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
// Zooms of the benchmark's two cases: the whole painted area (12,200 world units high) in
// view, and the level's usual view with the area reaching far beyond it.
constexpr float WHOLE_AREA_ZOOM = 11.f;
constexpr float USUAL_ZOOM = 1.f;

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

// Paints the whole area once through the painter opened over a view that holds it, so the
// map holds its 40,000 tiles from the first measured frame; then opens the painter again
// over the view at `zoom` (its top left corner at the area's).
bool SetUpPainter(float zoom, std::size_t& gridColumns) {
    Testing::SetUpTestWorld();
    World().Systems().editorEnabled = true;
    appState.aspectRatio = static_cast<float>(HEIGHT) / WIDTH;
    UpdateProjection(appState, WHOLE_AREA_ZOOM);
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
    // The map as a level with an empty tile set would make it; no file is written.
    painter.Deserialize(painter.texturePath + "|");
    painter.MergeGridIntoMap();
    const AABB whole = ViewArea::Instance().bounds;
    UpdateProjection(appState, zoom);
    CameraState::Instance().position = {whole.min.x + appState.viewHalfWidth, whole.max.y - appState.viewHalfHeight};
    ViewArea::Instance().bounds = ComputeViewRectangle();
    painter.Init();
    gridColumns = static_cast<std::size_t>(painter.columns);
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
    if (!SetUpPainter(static_cast<float>(state.range(0)), gridColumns)) {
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

    std::vector<double> game, objectPass, editorFrame, painting, total;
    std::size_t row = 0;
    painter.PickAtlasCell(2, 3);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        graphics->Update();
        glFinish();
        const double gameMs = MillisecondsSince(start);
        objectPass.push_back(graphics->lastFrameTimes.objectPassWall * 1e3);
        objectPass.push_back(graphics->lastFrameTimes.objectPassWall * 1e3);
        const auto editorStart = std::chrono::steady_clock::now();
        editor->Update();
        glFinish();
        const double editorMs = MillisecondsSince(editorStart);
        // One row of the area's cells in the grid painted over again, as a drag across it
        // would, and merged: the map keeps its 40,000 tiles.
        const auto paintStart = std::chrono::steady_clock::now();
        for (std::size_t column = 0; column < std::min(gridColumns, SIDE); ++column)
            painter.PaintCell(row * gridColumns + column);
        painter.MergeGridIntoMap();
        const double paintMs = MillisecondsSince(paintStart);
        row = (row + 1) % std::min(painter.cells.size() / gridColumns, SIDE);
        game.push_back(gameMs);
        editorFrame.push_back(editorMs);
        painting.push_back(paintMs);
        total.push_back(gameMs + editorMs + paintMs);
    }
    state.counters["game_draw_ms"] = Median(game);
    state.counters["object_pass_ms"] = Median(objectPass);
    state.counters["object_pass_ms"] = Median(objectPass);
    state.counters["editor_ms"] = Median(editorFrame);
    state.counters["paint_and_merge_ms"] = Median(painting);
    state.counters["frame_ms"] = Median(total);
    state.counters["fps"] = 1000.0 / std::max(Median(total), 1e-6);
    state.counters["tiles"] = static_cast<double>(World().GetComponent<TileMapComponent>(painter.Map()).tiles.size());
    state.counters["grid_cells"] = static_cast<double>(painter.cells.size());
}
BENCHMARK(BM_PaintingA200By200Area)
    ->ArgName("zoom")
    ->Arg(static_cast<int>(WHOLE_AREA_ZOOM))
    ->Arg(static_cast<int>(USUAL_ZOOM))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
