/*
 * Renders a mirrored view of the scene each time a camera is about to draw this object, and hands
 * the resulting texture to the object's materials. onWillRenderObject drives the work: it gets the
 * texture and a mirror camera for the current camera, copies that camera's settings, sets the
 * reflected view and clipped projection, and renders. The mirror cameras are cached per viewing
 * camera, while the one texture is shared by them and refilled on each pass. Global render state
 * changed on the way is put back by a scope guard, and onDisable releases what was created.
 */
#include "services/RealtimeReflectionWithFresnel.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/FlareLayer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Skybox.h"

// Shared by all instances, so a mirror render that reaches another reflective surface does not
// start a further mirror render.
bool RealtimeReflectionWithFresnel::s_InsideRendering = false;

void RealtimeReflectionWithFresnel::fields(bs::FieldVisitor& v) {
    v.field("m_DisablePixelLights", m_DisablePixelLights);
    v.field("m_TextureSize", m_TextureSize);
    v.field("m_ClipPlaneOffset", m_ClipPlaneOffset);
    v.field("m_ReflectLayers", m_ReflectLayers);
}

// Builds the identity minus twice the outer product of the normal with itself, plus a translation
// of -2·d along the normal. For the plane y = 2, which is (0, 1, 0, -2), r[1][1] is -1 and r[3][1]
// is 4, so a point at height 5 lands at -5 + 4 = -1, as far below the plane as it was above.
bs::Mat4 RealtimeReflectionWithFresnel::CalculateReflectionMatrix(const bs::Vec4& p) {
    bs::Mat4 r(1.f);
    // glm is column-major: r[column][row].
    r[0][0] = 1.f - 2.f * p.x * p.x;
    r[1][0] = -2.f * p.x * p.y;
    r[2][0] = -2.f * p.x * p.z;
    r[3][0] = -2.f * p.w * p.x;

    r[0][1] = -2.f * p.y * p.x;
    r[1][1] = 1.f - 2.f * p.y * p.y;
    r[2][1] = -2.f * p.y * p.z;
    r[3][1] = -2.f * p.w * p.y;

    r[0][2] = -2.f * p.z * p.x;
    r[1][2] = -2.f * p.z * p.y;
    r[2][2] = 1.f - 2.f * p.z * p.z;
    r[3][2] = -2.f * p.w * p.z;

    r[0][3] = r[1][3] = r[2][3] = 0.f;
    r[3][3] = 1.f;
    return r;
}

bs::Vec4 RealtimeReflectionWithFresnel::CameraSpacePlane(const bs::Camera& cam, const bs::Vec3& pos,
                                                          const bs::Vec3& normal, float sideSign) const {
    // The offset is applied along the unsigned normal; sideSign does not affect it and only turns
    // the resulting plane's normal round.
    const bs::Vec3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const bs::Mat4 m = cam.worldToCameraMatrix();
    // The point is transformed with w = 1 to pick up the camera's translation, the normal with w =
    // 0 so that it is only turned. The last plane component is then minus their dot product, which
    // makes the plane equation zero at cpos.
    const bs::Vec3 cpos = bs::Vec3(m * bs::Vec4(offsetPos, 1.f));
    const bs::Vec3 cnormal = bs::math::normalized(bs::Vec3(m * bs::Vec4(normal, 0.f))) * sideSign;
    return {cnormal.x, cnormal.y, cnormal.z, -glm::dot(cpos, cnormal)};
}

bs::Camera* RealtimeReflectionWithFresnel::mirrorCameraFor(const bs::Camera& cam) const {
    auto it = m_ReflectionCameras.find(cam.serial());
    // The result is also null when the entry is still there but its camera has been destroyed.
    return it == m_ReflectionCameras.end() ? nullptr : it->second.get();
}

void RealtimeReflectionWithFresnel::onWillRenderObject() {
    bs::MeshRenderer* rend = getComponent<bs::MeshRenderer>();
    if (!enabled() || !rend || !rend->enabled() || rend->sharedMaterials().empty()) return;
    bs::Camera* cam = bs::Camera::current();
    // Inside a mirror render this returns before any state is touched, so the outer call's guard
    // and saved values stay intact.
    if (!cam || s_InsideRendering) return;
    s_InsideRendering = true;
    // Whatever the nested render does (a component of the scene may throw), the shared state it
    // changes is put back: the guard, the light count, the culling and the mirror's position.
    const int oldPixelLightCount = bs::QualitySettings::pixelLightCount();
    const bool oldCulling = bs::RenderPipeline::invertCulling();
    // Stays empty until the mirror has been moved, so the guard's destructor leaves the mirror
    // alone if an earlier step throws.
    bs::Ref<bs::Camera> placed;
    bs::Vec3 oldpos = cam->transform().position();
    // The guard holds references to placed and oldpos. Both are declared before it and locals are
    // destroyed in reverse order, so they still exist when its destructor runs.
    struct Restore {
        const RealtimeReflectionWithFresnel& self;
        int lights;
        bool culling;
        bs::Ref<bs::Camera>& placed;
        const bs::Vec3& oldpos;
        ~Restore() {
            if (bs::Camera* c = placed.get()) c->transform().setPosition(oldpos);
            bs::RenderPipeline::setInvertCulling(culling);
            if (self.m_DisablePixelLights) bs::QualitySettings::setPixelLightCount(lights);
            s_InsideRendering = false;
        }
    } restore{*this, oldPixelLightCount, oldCulling, placed, oldpos};

    bs::Camera* reflectionCamera = nullptr;
    CreateMirrorObjects(*cam, reflectionCamera);

    const bs::Vec3 pos = transform().position();
    const bs::Vec3 normal = transform().up();
    // The offset lifts the mirror plane along the normal: a level surface at height 3 with offset
    // 0.07 gives d = -3.07, which is the plane y = 3.07.
    const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
    const bs::Vec4 reflectionPlane(normal.x, normal.y, normal.z, d);

    if (m_DisablePixelLights) bs::QualitySettings::setPixelLightCount(0);

    UpdateCameraModes(*cam, *reflectionCamera);

    const bs::Mat4 reflection = CalculateReflectionMatrix(reflectionPlane);
    // The product applies the reflection first, so each world point is mirrored in the water plane
    // and then seen from the original camera.
    reflectionCamera->setWorldToCameraMatrix(cam->worldToCameraMatrix() * reflection);

    // Needs the view matrix set just above, since the plane is expressed in the mirror camera's
    // own space.
    const bs::Vec4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.f);
    // An oblique projection puts the near clipping plane on the water surface, which keeps
    // geometry below the water from showing up in the reflection.
    reflectionCamera->setProjectionMatrix(cam->calculateObliqueMatrix(clipPlane));

    // Clears bit 4 from the chosen layers; with the default of -1 that leaves every layer except
    // water.
    reflectionCamera->cullingMask = ~(1 << kWaterLayer) & m_ReflectLayers;
    reflectionCamera->targetTexture = m_ReflectionTexture;

    // Mirroring reverses the winding of triangles, so front faces would be culled as back faces.
    // The old value is negated rather than replaced by true, which stays right if culling was
    // already inverted.
    bs::RenderPipeline::setInvertCulling(!oldCulling);
    reflectionCamera->transform().setPosition(bs::Vec3(reflection * bs::Vec4(oldpos, 1.f)));
    // From here on the guard also moves the mirror camera, to the viewing camera's position.
    placed = bs::Ref<bs::Camera>(reflectionCamera);
    const bs::Vec3 euler = cam->transform().eulerAngles();
    reflectionCamera->transform().setEulerAngles(bs::Vec3(0.f, euler.y, euler.z));
    reflectionCamera->render();

    // The texture is assigned after the render and on every pass, because it may have been
    // recreated for a new size. These are shared materials, so other objects using them see the
    // same reflection.
    for (const auto& mat : rend->sharedMaterials())
        if (mat->hasProperty("_ReflectionTex")) mat->setTexture("_ReflectionTex", m_ReflectionTexture);
}

// Leaves both the texture pointer and the camera map empty, which makes CreateMirrorObjects build
// everything again if the component is enabled and drawn later.
void RealtimeReflectionWithFresnel::onDisable() {
    if (m_ReflectionTexture) {
        m_ReflectionTexture->destroy();
        m_ReflectionTexture.reset();
    }
    for (auto& [id, mirror] : m_ReflectionCameras)
        if (bs::Camera* c = mirror.get()) bs::destroy(c->gameObject());
    m_ReflectionCameras.clear();
}

void RealtimeReflectionWithFresnel::UpdateCameraModes(bs::Camera& src, bs::Camera& dest) {
    dest.clearFlags = src.clearFlags;
    dest.backgroundColor = src.backgroundColor;
    if (src.clearFlags == bs::Camera::ClearFlags::Skybox) {
        bs::Skybox* sky = src.getComponent<bs::Skybox>();
        bs::Skybox* mysky = dest.getComponent<bs::Skybox>();
        if (mysky) {
            // Without a usable skybox component on the source, the mirror's own is switched off so
            // that it does not keep showing a material copied on an earlier pass.
            if (!sky || !sky->enabled() || !sky->material()) {
                mysky->setEnabled(false);
            } else {
                mysky->setEnabled(true);
                mysky->setMaterial(sky->material());
            }
        }
    }
    dest.farClipPlane = src.farClipPlane;
    dest.nearClipPlane = src.nearClipPlane;
    dest.orthographic = src.orthographic;
    dest.fieldOfView = src.fieldOfView;
    // The target texture is square, so the source's aspect is set explicitly to keep the mirrored
    // view in the proportions of the original.
    dest.aspectOverride = src.aspect();
    dest.orthographicSize = src.orthographicSize;
}

void RealtimeReflectionWithFresnel::CreateMirrorObjects(bs::Camera& currentCamera, bs::Camera*& reflectionCamera) {
    // Changing m_TextureSize at run time takes effect on the next pass: the old texture is
    // destroyed before its replacement is made.
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        if (m_ReflectionTexture) m_ReflectionTexture->destroy();
        m_ReflectionTexture = std::make_shared<bs::RenderTexture>(m_TextureSize, m_TextureSize, 16);
        m_ReflectionTexture->name = "__MirrorReflection" + std::to_string(serial());
        m_ReflectionTexture->isPowerOfTwo = true;
        m_ReflectionTexture->hideAndDontSave = true;
        m_OldReflectionTextureSize = m_TextureSize;
    }

    auto it = m_ReflectionCameras.find(currentCamera.serial());
    // An entry can outlive its camera; in that case a new mirror is built below and replaces the
    // dead reference under the same serial.
    if (it != m_ReflectionCameras.end() && it->second) {
        reflectionCamera = it->second.get();
        return;
    }
    bs::Engine& engine = bs::Engine::current();
    bs::GameObject& go = engine.createHeldGameObject("Mirror Refl Camera id" + std::to_string(serial()) + " for " +
                                                     std::to_string(currentCamera.serial()));
    bs::Camera& mirror = go.addComponent<bs::Camera>();
    // The camera component stays disabled because onWillRenderObject calls render() on it
    // directly.
    mirror.setEnabled(false);
    go.addComponent<bs::Skybox>();
    go.addComponent<bs::FlareLayer>();
    go.transform().setPositionAndRotation(transform().position(), transform().rotation());
    engine.finishConstruction(go);
    reflectionCamera = &mirror;
    m_ReflectionCameras[currentCamera.serial()] = bs::Ref<bs::Camera>(&mirror);
}
