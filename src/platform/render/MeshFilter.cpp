/*
 * Turns a filter's fields into a mesh the first time one is asked for, and shares it between
 * filters whose fields match. sharedMesh() writes the fields into a text key, looks for a living
 * mesh under it, and otherwise runs the chosen builder and files the result. The cache holds weak
 * references, so the filters' own pointers keep a mesh alive. Changing the fields after that first
 * request has no effect.
 */
#include "platform/render/MeshFilter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/HullMeshBuilder.h"
#include "platform/render/IslandMeshBuilder.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFileReader.h"
#include "platform/render/SphereMeshBuilder.h"
#include "platform/render/WaterGridBuilder.h"

namespace bs {
namespace {

// Meshes stay while a filter holds them; the cache only lets equal filters find the same one.
std::map<std::string, std::weak_ptr<const Mesh>>& cache() {
    // An entry whose mesh has died locks to null and is overwritten by the next build under that
    // key.
    static std::map<std::string, std::weak_ptr<const Mesh>> meshes;
    return meshes;
}

Color pick(const std::vector<Color>& colors, std::size_t i, const Color& fallback) {
    return i < colors.size() ? colors[i] : fallback;
}

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Sizes outside what a builder can sensibly make are brought into range rather than refused.
Vec3 sane(const Vec3& s) {
    // Non-finite values are replaced before the clamp, which would let NaN through. A size of (-2,
    // 0, NaN) becomes (2, 0.001, 1).
    auto c = [](float v) { return std::clamp(finiteOr(std::abs(v), 1.f), 1e-3f, 1e4f); };
    return {c(s.x), c(s.y), c(s.z)};
}

}  // namespace

void MeshFilter::fields(FieldVisitor& v) {
    v.field("mesh", mesh);
    v.field("size", size);
    v.field("seed", seed);
    v.field("variants", variants);
    v.field("cells", cells);
    v.field("colors", colors);
    v.field("file", file);
}

// Must cover every field that shapes the mesh, or different filters would be given the same one.
std::string MeshFilter::key() const {
    const Vec3 s = sane(size);
    // With seed 100, 5 variants and serial 17 this is 100 + 17 % 5 = 102. It enters the key for
    // all builders, though only Island uses it.
    const std::uint32_t variant =
        static_cast<std::uint32_t>(seed) +
        (variants > 1 ? static_cast<std::uint32_t>(gameObject().serial() % static_cast<std::uint64_t>(variants)) : 0u);
    char buf[160];
    // Sizes are rounded to four significant digits and colours to three decimals, so filters
    // closer than that share whichever mesh was built first.
    std::snprintf(buf, sizeof buf, "%d|%.4g,%.4g,%.4g|%u|%d|", static_cast<int>(mesh), s.x, s.y, s.z, variant,
                  std::clamp(cells, 1, 512));
    std::string k = buf;
    for (const Color& c : colors) {
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f;", c.r, c.g, c.b, c.a);
        k += buf;
    }
    if (mesh == Builder::File) k += file;
    return k;
}

const std::shared_ptr<const Mesh>& MeshFilter::sharedMesh() {
    if (built_) return mesh_;
    // Set before any work, so a None or a failed file is remembered as null and not tried again by
    // this filter.
    built_ = true;
    if (mesh == Builder::None) return mesh_;
    const std::string k = key();
    if (auto found = cache()[k].lock()) {
        mesh_ = std::move(found);
        return mesh_;
    }
    const Vec3 s = sane(size);
    MeshData data;
    switch (mesh) {
        case Builder::Hull: {
            HullMeshBuilder::Palette p;
            // Each palette starts with the builder's defaults, and every pick falls back to its
            // own entry: a list of two colours changes only hull and bottom.
            p.hull = pick(colors, 0, p.hull);
            p.bottom = pick(colors, 1, p.bottom);
            p.deck = pick(colors, 2, p.deck);
            p.mast = pick(colors, 3, p.mast);
            p.sail = pick(colors, 4, p.sail);
            p.flag = pick(colors, 5, p.flag);
            data = HullMeshBuilder::build(s, p);
            break;
        }
        case Builder::Island: {
            IslandMeshBuilder::Palette p;
            p.sand = pick(colors, 0, p.sand);
            p.grass = pick(colors, 1, p.grass);
            p.rock = pick(colors, 2, p.rock);
            p.trunk = pick(colors, 3, p.trunk);
            p.leaves = pick(colors, 4, p.leaves);
            // Has to match the variant in key(); otherwise two coastlines could end up under one
            // cache entry.
            const std::uint32_t variant =
                static_cast<std::uint32_t>(seed) +
                (variants > 1 ? static_cast<std::uint32_t>(gameObject().serial() % static_cast<std::uint64_t>(variants))
                              : 0u);
            data = IslandMeshBuilder::build(s.x, variant, p);
            break;
        }
        case Builder::Sphere: data = SphereMeshBuilder::build(s.x, 8, 12, pick(colors, 0, Color{})); break;
        case Builder::Box: data.addBox(Vec3(0.f), s, pick(colors, 0, Color{})); break;
        case Builder::WaterGrid: data = WaterGridBuilder::buildTile(cells); break;
        case Builder::File: {
            // Shared by all filters, so a second object naming the same bad file fails silently.
            static std::set<std::string> reported;
            const std::string path = (std::filesystem::path(Application::contentDir()) / file).string();
            std::string error;
            if (file.empty() || !MeshFileReader::readFile(path, data, error)) {
                if (reported.insert(file).second)
                    Log::error("MeshFilter on \"" + gameObject().name() + "\": " + (file.empty() ? "no mesh file named" : error));
                return mesh_;
            }
            break;
        }
        case Builder::None: break;
    }
    auto made = std::make_shared<const Mesh>(k, std::move(data));
    cache()[k] = made;
    mesh_ = std::move(made);
    return mesh_;
}

void MeshFilter::setSharedMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    // Keeps sharedMesh() from building over the given mesh, even when that is null. The mesh does
    // not enter the cache.
    built_ = true;
}

}  // namespace bs
