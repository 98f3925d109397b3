#pragma once

#include "platform/render/MeshData.h"

namespace bs {

// The sea: a square grid of `cells` × `cells` quads, `extent` metres across, around a point (the camera).
// The grid snaps to whole cells so the waves stay put in the world while the grid follows the point.
// Wave crests are lighter than troughs.
class WaterGridBuilder {
public:
    struct Palette {
        Color deep{0.08f, 0.40f, 0.60f, 1.f};
        Color crest{0.30f, 0.68f, 0.82f, 1.f};
    };

    static constexpr float kAmplitude = 0.35f;

    // The sea's height at a world point and time; always within ±kAmplitude.
    static float heightAt(float x, float z, float time);
    static Vec3 normalAt(float x, float z, float time);
    static MeshData build(const Vec3& around, float extent, int cells, float time, const Palette& palette);
    // A flat tile of `cells` × `cells` quads, one unit across, centred on the origin with normals up: the
    // water shader raises the waves (heightAt) from world positions, so neighbouring tiles meet.
    static MeshData buildTile(int cells);
};

}  // namespace bs
