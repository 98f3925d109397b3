#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"

namespace bs {
class Camera;
class RenderTexture;
}  // namespace bs

// A live planar reflection for a water surface: just before a camera draws the object, a hidden mirror
// camera renders the scene reflected in the water's plane into a square texture, which every material of
// the object with a "_ReflectionTex" slot receives.
class RealtimeReflectionWithFresnel : public bs::Component {
public:
    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    int m_ReflectLayers = -1;

    // The layer of water surfaces, never drawn into their own reflection.
    static constexpr int kWaterLayer = 4;

    void fields(bs::FieldVisitor& v) override;
    void onWillRenderObject() override;
    void onDisable() override;

    // Mirror in the plane (a, b, c, d): a·x + b·y + c·z + d = 0 with (a, b, c) of unit length.
    static bs::Mat4 CalculateReflectionMatrix(const bs::Vec4& plane);
    // The plane through `pos` facing `normal`, moved `sideSign` × offset along it, in the camera's space.
    bs::Vec4 CameraSpacePlane(const bs::Camera& cam, const bs::Vec3& pos, const bs::Vec3& normal, float sideSign) const;

    const std::shared_ptr<bs::RenderTexture>& reflectionTexture() const { return m_ReflectionTexture; }
    // The mirror camera made for `cam`, or null.
    bs::Camera* mirrorCameraFor(const bs::Camera& cam) const;
    std::size_t mirrorCameraCount() const { return m_ReflectionCameras.size(); }
    static bool insideRendering() { return s_InsideRendering; }

private:
    void CreateMirrorObjects(bs::Camera& currentCamera, bs::Camera*& reflectionCamera);
    static void UpdateCameraModes(bs::Camera& src, bs::Camera& dest);

    // Keyed by the rendering camera's serial (never reused), so a destroyed camera's entry cannot be
    // mistaken for a new one at the same address.
    std::map<std::uint64_t, bs::Ref<bs::Camera>> m_ReflectionCameras;
    std::shared_ptr<bs::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    static bool s_InsideRendering;
};
