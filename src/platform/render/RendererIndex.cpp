/*
 * Files mesh renderers in lists and in a hash grid over x and z, so that a query tests few of
 * them. add() files moving renderers at once and parks static ones until filePending(). file() and
 * unfile() must mirror each other, since each renderer stores its own positions in the list and
 * cells. collect() files what is pending, rechecks a few statics, tests the movers and then walks
 * the grid under the region.
 */
#include "platform/render/RendererIndex.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"

namespace bs {
namespace {

std::int64_t cellOf(float v) {
    // Floor rather than truncation puts -10 in cell -1 instead of sharing cell 0 with +10. The
    // clamp keeps each index within the 32 bits key() gives it.
    const double c = std::floor(static_cast<double>(v) / RendererIndex::kCellSize);
    return static_cast<std::int64_t>(std::clamp(c, -1.0e9, 1.0e9));
}


}  // namespace

RendererIndex& RendererIndex::instance() {
    static RendererIndex index;
    return index;
}

void RendererIndex::add(MeshRenderer& r) {
    if (r.indexed_) return;
    r.indexed_ = true;
    if (r.isStatic) {
        // Spawners place a copy after it wakes: a static renderer is filed where it stands at the next query.
        r.pending_ = true;
        pending_.push_back(&r);
        return;
    }
    r.updateBounds();
    file(r);
}

void RendererIndex::remove(MeshRenderer& r) {
    if (!r.indexed_) return;
    // A pending renderer is in no list or cell yet, so unfile() must not be called for it.
    if (r.pending_) {
        pending_.erase(std::remove(pending_.begin(), pending_.end(), &r), pending_.end());
        r.pending_ = false;
    } else {
        unfile(r);
    }
    r.indexed_ = false;
}

void RendererIndex::filePending() {
    for (MeshRenderer* r : pending_) {
        r->pending_ = false;
        r->updateBounds();
        file(*r);
    }
    pending_.clear();
}

void RendererIndex::file(MeshRenderer& r) {
    const std::int64_t x0 = cellOf(r.min_.x), x1 = cellOf(r.max_.x), z0 = cellOf(r.min_.z), z1 = cellOf(r.max_.z);
    // Both end cells count, hence the +1: bounds from 10 to 130 touch cells 0, 1 and 2. A negative
    // radius or too wide a span sends the renderer to the movers.
    const bool fits = r.radius_ >= 0.f && (x1 - x0 + 1) * (z1 - z0 + 1) <= kMaxCellsPerRenderer;
    // Records the list actually chosen, because isStatic alone does not tell unfile() where the
    // renderer sits.
    r.filedStatic_ = r.isStatic && fits;
    std::vector<MeshRenderer*>& list = r.filedStatic_ ? statics_ : movers_;
    r.slot_ = list.size();
    list.push_back(&r);
    if (!r.filedStatic_) return;
    r.cells_.clear();
    for (std::int64_t cx = x0; cx <= x1; ++cx)
        for (std::int64_t cz = z0; cz <= z1; ++cz) {
            auto& cell = cells_[key(cx, cz)];
            // The size before the push is the index the renderer is about to get, kept so that
            // unfile() need not search the cell.
            r.cells_.emplace_back(key(cx, cz), cell.size());
            cell.push_back(&r);
        }
    // The starting span is reversed, meaning empty. It only grows, as unfile() does not shrink it,
    // so it may be taller than the renderers now filed.
    if (minY_ > maxY_) {
        minY_ = r.min_.y;
        maxY_ = r.max_.y;
    } else {
        minY_ = std::min(minY_, r.min_.y);
        maxY_ = std::max(maxY_, r.max_.y);
    }
}

void RendererIndex::unfile(MeshRenderer& r) {
    std::vector<MeshRenderer*>& list = r.filedStatic_ ? statics_ : movers_;
    MeshRenderer* last = list.back();
    // The last entry fills the gap and learns its new slot, which avoids shifting the list.
    list[r.slot_] = last;
    last->slot_ = r.slot_;
    list.pop_back();
    for (const auto& [k, at] : r.cells_) {
        auto it = cells_.find(k);
        if (it == cells_.end()) continue;
        auto& cell = it->second;
        MeshRenderer* moved = cell.back();
        // The same swap inside a cell: removing the first of three moves the third to index 0, and
        // its own entry for this cell must change from 2 to 0.
        cell[at] = moved;
        cell.pop_back();
        if (moved != &r)
            for (auto& entry : moved->cells_)
                if (entry.first == k) entry.second = at;
        if (cell.empty()) cells_.erase(it);
    }
    r.cells_.clear();
}

void RendererIndex::consider(MeshRenderer& r, const Frustum& f, int mask, std::vector<MeshRenderer*>& out, Stats& s) {
    // A renderer can sit in several visited cells; the stamp of the current query lets only the
    // first meeting count.
    if (r.stamp_ == stamp_) return;
    r.stamp_ = stamp_;
    ++s.candidates;
    if (!((static_cast<unsigned>(mask) >> r.gameObject().layer()) & 1u)) return;
    if (!f.intersectsSphere(r.center_, r.radius_) || !f.intersectsBox(r.min_, r.max_)) return;
    out.push_back(&r);
    ++s.visible;
}

void RendererIndex::collect(const Frustum& frustum, const Vec2& regionMin, const Vec2& regionMax, int cullingMask,
                            std::vector<MeshRenderer*>& out, Stats* stats) {
    Stats s;
    ++stamp_;
    filePending();
    // recheck_ carries on from query to query, so with 160 statics and none refiled, each is
    // checked once in ten queries. The modulo also brings the index back into range after the list
    // has shrunk.
    for (int n = 0; n < kRecheckPerQuery && !statics_.empty(); ++n) {
        recheck_ = (recheck_ + 1) % statics_.size();
        MeshRenderer& r = *statics_[recheck_];
        const Vec3 before = r.center_;
        const float radius = r.radius_;
        r.updateBounds();
        if (r.center_ != before || r.radius_ != radius) {
            unfile(r);
            file(r);
        }
    }
    for (std::size_t i = 0; i < movers_.size(); ++i) {
        MeshRenderer& r = *movers_[i];
        r.updateBounds();
        consider(r, frustum, cullingMask, out, s);
    }
    // No ground region means no static candidates, but the movers have already been tested.
    if (!(regionMin.x <= regionMax.x && regionMin.y <= regionMax.y)) {
        if (stats) *stats = s;
        return;
    }
    const std::int64_t x0 = cellOf(regionMin.x), x1 = cellOf(regionMax.x);
    const std::int64_t z0 = cellOf(regionMin.y), z1 = cellOf(regionMax.y);
    const double area = static_cast<double>(x1 - x0 + 1) * static_cast<double>(z1 - z0 + 1);
    // Takes the shorter walk: a region of 10 by 10 cells with only 40 filled goes through the map
    // instead of making 100 lookups. The area is a double because a huge region spans very many
    // cells.
    if (area <= static_cast<double>(cells_.size())) {
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (std::int64_t cz = z0; cz <= z1; ++cz) {
                ++s.cellsVisited;
                auto it = cells_.find(key(cx, cz));
                if (it == cells_.end()) continue;
                for (MeshRenderer* r : it->second) consider(*r, frustum, cullingMask, out, s);
            }
    } else {
        for (auto& [k, cell] : cells_) {
            // Undoes key(). The low half passes through a signed 32-bit type so that a negative
            // cz, such as -1 stored as 0xffffffff, comes back negative.
            const std::int64_t cx = k >> 32;
            const std::int64_t cz = static_cast<std::int32_t>(k & 0xffffffffLL);
            if (cx < x0 || cx > x1 || cz < z0 || cz > z1) continue;
            ++s.cellsVisited;
            for (MeshRenderer* r : cell) consider(*r, frustum, cullingMask, out, s);
        }
    }
    if (stats) *stats = s;
}

}  // namespace bs
