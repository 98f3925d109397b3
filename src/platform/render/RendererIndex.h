#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace bs {

class Frustum;
class MeshRenderer;

// Every enabled MeshRenderer, filed so a camera looks only at those near its view. Static renderers sit
// in square cells of the water plane (each in every cell its bounds touch); the others are few (ships,
// cannon-balls) and are looked at on every query. A query's cost follows what is near the view, not how
// much of the endless world has been laid.
class RendererIndex {
public:
    static constexpr float kCellSize = 64.f;
    // A static renderer spanning more cells than this is kept with the moving ones.
    static constexpr std::int64_t kMaxCellsPerRenderer = 1024;
    // Static renderers re-checked per query, so one moved by code is filed again in time.
    static constexpr int kRecheckPerQuery = 16;

    struct Stats {
        int cellsVisited = 0;
        int candidates = 0;  // renderers tested against the frustum
        int visible = 0;
    };

    static RendererIndex& instance();

    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);

    // Appends the renderers on a layer of `cullingMask` whose bounds meet the frustum. Static ones are
    // taken from the cells under [regionMin, regionMax] (x, z); visiting at most as many cells as are
    // filled.
    void collect(const Frustum& frustum, const Vec2& regionMin, const Vec2& regionMax, int cullingMask,
                 std::vector<MeshRenderer*>& out, Stats* stats = nullptr);

    // The heights the static renderers span (empty: min > max).
    float staticMinY() const { return minY_; }
    // Static renderers enabled since the last query are filed first.
    void filePending();
    float staticMaxY() const { return maxY_; }
    std::size_t staticCount() const { return statics_.size() + pending_.size(); }
    std::size_t movingCount() const { return movers_.size(); }

private:
    void file(MeshRenderer& r);
    void unfile(MeshRenderer& r);
    void consider(MeshRenderer& r, const Frustum& f, int mask, std::vector<MeshRenderer*>& out, Stats& s);
    static std::int64_t key(std::int64_t cx, std::int64_t cz) { return (cx << 32) ^ (cz & 0xffffffffLL); }

    std::unordered_map<std::int64_t, std::vector<MeshRenderer*>> cells_;
    std::vector<MeshRenderer*> statics_;
    std::vector<MeshRenderer*> movers_;
    std::vector<MeshRenderer*> pending_;
    std::uint64_t stamp_ = 0;
    std::size_t recheck_ = 0;
    float minY_ = 1.f, maxY_ = -1.f;
};

}  // namespace bs
