/*
 * Measures how the cost of a drawn frame grows with the number of islands, and how it compares
 * with a plain mesh of about as many triangles. The benchmarks share one window, while each run
 * builds its own world and installs a renderer on it. WindowBattle loads the scene, fills it with
 * islands and keeps any failure as text, which callers must check before timing. The bare
 * benchmark first takes its triangle count from a battle frame at the smaller size. Registration
 * happens in a static initializer, because the benchmark names are built from the island counts.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "BattleWorld.h"
#include "BenchRatio.h"
#include "battle/ParametrsBot.h"
#include "battle/ParametrsPlayer.h"
#include "battle/SpawnIsles.h"
#include "battle/TriggerSpawnIsle.h"
#include "platform/gui/GuiModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/window/RenderModule.h"
#include "platform/window/Window.h"

// Frames drawn in a real window (Xvfb and Mesa here). Without a display every benchmark below is skipped.
namespace {

// Both counts become part of the benchmark names, so changing one means changing the "/90" or
// "/4000" strings given to compareRatio at the end.
constexpr std::size_t kIslesAtStart = 90;
constexpr std::size_t kIslesAfterLongSail = 4000;

// Opens the window on the first call and hands out the same one afterwards. A failed open is
// remembered through `tried` and not repeated, so later callers get null at once and skip. The
// static pointer keeps ownership; callers only borrow.
bs::Window* window() {
    static std::unique_ptr<bs::Window> w;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::string error;
        bs::Window::Options o;
        o.vsync = false;
        o.allowOffscreen = true;
        w = bs::Window::open(o, error);
    }
    return w.get();
}

// The screen size is set from the window's drawable area before the renderer is installed. An
// engine without a GUI module gets a null context.
bs::RenderModule& installRenderer(bench::BattleWorld& world, bs::Window& win) {
    bs::Screen::setSize(win.drawableWidth(), win.drawableHeight());
    auto* gui = world.engine().module<bs::GuiModule>();
    return bs::RenderModule::install(world.engine(), gui ? &gui->context() : nullptr);
}

// The battle scene with its renderer, the player's ship lying still among `isles` islands laid by the
// scene's own spawners, block by block around the first one as the ship would lay them sailing out.
class WindowBattle {
public:
    // The order matters: the health records are changed and the renderer installed before build()
    // loads the scene and starts stepping it. The engine used by the renderer belongs to world_,
    // so world_ has to be constructed first.
    WindowBattle(bs::Window& win, std::size_t isles) : world_(17) {
        bs::AssetDatabase& db = bs::AssetDatabase::instance();
        if (auto p = db.get<ParametrsPlayer>("ParametrsPlayer")) p->StartHealth = 100000000;
        if (auto b = db.get<ParametrsBot>("ParametrsBot")) b->StartHealth = 100000000;
        render_ = &installRenderer(world_, win);
        error_ = build(isles);
    }
    const std::string& error() const { return error_; }
    void step() { world_.step(); }
    std::size_t isleCount() const { return spawnIsles_ ? spawnIsles_->SpawnObjects.size() : 0; }
    const bs::RenderModule::Stats& stats() const { return render_->lastFrame(); }

private:
    // Returns an empty string on success, otherwise the reason. The result ends up in error_,
    // which the benchmarks test before they enter their loops.
    std::string build(std::size_t isles) {
        if (!world_.loadScene("Game")) return "the Game scene did not load";
        bs::Engine& e = world_.engine();
        spawnIsles_ = e.findObjectOfType<SpawnIsles>();
        if (!spawnIsles_) return "the Game scene has no island spawner";
        // The spawner works as the scene runs, so step until the player exists and the first 90
        // islands are laid, giving up after 600 steps.
        for (int i = 0; i < 600 && !(FindPlayer::Find() && isleCount() >= kIslesAtStart); ++i) world_.step();
        if (isleCount() < kIslesAtStart) return "the player's ship did not lay its first blocks";
        TriggerSpawnIsle* origin = nullptr;
        // The block within one unit of the world origin serves as the spawner for the others; its
        // x scale gives the side length used to space their centres.
        for (TriggerSpawnIsle* block : e.findObjectsOfType<TriggerSpawnIsle>())
            if (bs::math::magnitude(block->transform().position()) < 1.f) origin = block;
        if (!origin) return "no world block at the origin";
        const float side = origin->transform().localScale().x;
        // The number of centres is a tenth of the islands, rounded up, plus 8 to spare: 4000
        // islands give 400 + 8 = 408, and 90 give 9 + 8 = 17.
        for (const bs::Vec3& centre : bench::blockCentres(2, (isles + 9) / 10 + 8, side)) {
            // The count is checked before each block, not each island, so the total may end a
            // little above the request. That is why the benchmarks report isleCount() and not
            // their argument. With 90 requested and already laid, nothing is added.
            if (isleCount() >= isles) break;
            origin->SpawnTrigger(centre);
        }
        // Run the scene for 120 more steps before any timing, so that errors raised after the
        // spawning also show up in firstError().
        for (int i = 0; i < 120; ++i) world_.step();
        return world_.firstError();
    }

    bench::BattleWorld world_;
    bs::RenderModule* render_ = nullptr;
    SpawnIsles* spawnIsles_ = nullptr;
    std::string error_;
};

// The 3D part of the frame alone: every camera's culling, reflections and drawing, without the game's
// update or the canvas, so the renderer's own growth with the world shows apart from theirs.
void BM_WindowCamerasOnly(benchmark::State& state, std::size_t isles) {
    bs::Window* win = window();
    if (!win) {
        state.SkipWithError("no window here (run under a display or Xvfb)");
        return;
    }
    WindowBattle b(*win, isles);
    if (!b.error().empty()) {
        state.SkipWithError(b.error().c_str());
        return;
    }
    // One full step before the timed loop; inside it the world stands still and the cameras draw
    // the same state again and again.
    b.step();
    for (auto _ : state) {
        for (bs::Camera* cam : bs::Camera::allCameras()) cam->render();
        win->swapBuffers();
    }
    state.counters["isles"] = static_cast<double>(b.isleCount());
}

// Triangles the battle frame at the start draws (main camera and reflections), measured once.
int battleTriangles(bs::Window& win) {
    // -1 means not yet measured. A failed build is stored as 0, so it is not tried again and the
    // caller skips on it. The battle world is destroyed on leaving the block, before the caller
    // builds its own.
    static int count = -1;
    if (count < 0) {
        WindowBattle b(win, kIslesAtStart);
        b.step();
        count = b.error().empty() ? b.stats().trianglesDrawn : 0;
    }
    return count;
}

void BM_WindowBattleFrame(benchmark::State& state, std::size_t isles) {
    bs::Window* win = window();
    if (!win) {
        state.SkipWithError("no window here (run under a display or Xvfb)");
        return;
    }
    WindowBattle b(*win, isles);
    if (!b.error().empty()) {
        state.SkipWithError(b.error().c_str());
        return;
    }
    for (auto _ : state) {
        b.step();
        // The swap waits for the frame to be finished, so the drawing itself is in the time.
        win->swapBuffers();
    }
    // The counters are read after the loop, so the drawing figures describe the last frame and are
    // not averages.
    state.counters["isles"] = static_cast<double>(b.isleCount());
    state.counters["objects_drawn"] = b.stats().objectsDrawn;
    state.counters["reflected_objects"] = b.stats().offscreenObjectsDrawn;
    state.counters["triangles"] = b.stats().trianglesDrawn;
}

// A bare frame of the same triangle count: one camera and one lit mesh of small quads filling the view,
// no game, no reflection, no canvas.
void BM_WindowBareTriangles(benchmark::State& state) {
    bs::Window* win = window();
    if (!win) {
        state.SkipWithError("no window here (run under a display or Xvfb)");
        return;
    }
    const int triangles = battleTriangles(*win);
    if (triangles <= 0) {
        state.SkipWithError("the battle frame could not be measured");
        return;
    }
    bench::BattleWorld world(3);
    installRenderer(world, *win);
    bs::GameObject& camObject = world.engine().createGameObject("Camera");
    camObject.transform().setPosition({0, 58, -40});
    camObject.transform().lookAt({0, 0, 10});
    camObject.addComponent<bs::Camera>();

    // Each cell is two triangles, so the grid side is the root of half the count, rounded down and
    // at least 1. For 20000 triangles that is 100 cells a side and an exact match; for 50000 it is
    // 158, which draws 49928.
    const int cells = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(triangles) / 2.0)));
    bs::MeshData data;
    const float extent = 240.f, step = extent / static_cast<float>(cells);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // The sheet is centred on the origin and runs from -120 to 120 on both axes, whatever
            // the cell count; more triangles only make the quads smaller.
            const float x = -extent / 2 + static_cast<float>(i) * step, z = -extent / 2 + static_cast<float>(j) * step;
            data.addQuad({x, 0, z}, {x, 0, z + step}, {x + step, 0, z + step}, {x + step, 0, z},
                         {0.2f, 0.5f, 0.7f, 1.f}, bs::math::kUp);
        }
    // Created held so that the mesh and its renderer are both attached before finishConstruction
    // is called on it.
    bs::GameObject& sheet = world.engine().createHeldGameObject("Sheet");
    sheet.addComponent<bs::MeshFilter>().setSharedMesh(std::make_shared<const bs::Mesh>("sheet", std::move(data)));
    sheet.addComponent<bs::MeshRenderer>();
    world.engine().finishConstruction(sheet);
    for (auto _ : state) {
        world.step();
        win->swapBuffers();
    }
    // The real size of the grid, which rounding can leave below the battle frame's count.
    state.counters["triangles"] = cells * cells * 2;
}

const bool kRegistered = [] {
    for (std::size_t isles : {kIslesAtStart, kIslesAfterLongSail})
        benchmark::RegisterBenchmark(("BM_WindowBattleFrame/" + std::to_string(isles)).c_str(), BM_WindowBattleFrame, isles)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    for (std::size_t isles : {kIslesAtStart, kIslesAfterLongSail})
        benchmark::RegisterBenchmark(("BM_WindowCamerasOnly/" + std::to_string(isles)).c_str(), BM_WindowCamerasOnly, isles)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_WindowBareTriangles", BM_WindowBareTriangles)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    bench::compareRatio("BM_WindowBattleFrame/4000", "BM_WindowBattleFrame/90");
    bench::compareRatio("BM_WindowCamerasOnly/4000", "BM_WindowCamerasOnly/90");
    bench::compareRatio("BM_WindowBattleFrame/90", "BM_WindowBareTriangles");
    return true;
}();

}  // namespace
