/*
 * Checks the matrices a camera hands out, its aspect ratio and the shared list of enabled cameras.
 * Each test builds its own scene, places cameras by eye and target point, changes their fields or
 * transform and reads the result back. Points are taken from world to clip space by hand, view
 * first and projection second, so a fault in either matrix shows in the depth or screen position.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "RenderScene.h"

namespace bs {
namespace {

// The result is still undivided: callers divide by w to get screen position and depth.
Vec4 clipOf(const Camera& cam, const Mat4& projection, const Vec3& world) {
    return projection * (cam.worldToCameraMatrix() * Vec4(world, 1.f));
}

// Depth runs from -w to w, as in OpenGL. Requiring a positive w rejects points behind the eye,
// whose signs would flip in the division.
bool insideDepth(const Vec4& clip) { return clip.w > 0 && clip.z >= -clip.w && clip.z <= clip.w; }

TEST(CameraMatrices, ObliqueProjectionClipsAtThePlaneAndKeepsTheRest) {
    test::RenderScene s;
    Camera& cam = s.camera({0, 10, -30}, {0, 0, 0});
    // The water plane y = 0 in camera space, facing up: keep what is above it.
    const Mat4 view = cam.worldToCameraMatrix();
    // A w of 0 makes this a direction, so the view's translation is left out and only its rotation
    // applies.
    const Vec3 n = glm::normalize(Vec3(view * Vec4(0, 1, 0, 0)));
    const Vec3 p = Vec3(view * Vec4(0, 0, 0, 1));
    // The plane is the normal plus minus its dot product with a point on it, which makes heights
    // above the water positive. The eye sits 10 above it, so the fourth component is 10.
    const Mat4 oblique = cam.calculateObliqueMatrix(Vec4(n, -glm::dot(n, p)));

    // All points lie in front of the camera, so a rejected one fails on depth and not on the sign
    // of w.
    struct Case {
        Vec3 world;
        bool kept;
    } cases[] = {
        {{0, 2, 0}, true},      {{3, 0.5f, 10}, true},  {{-5, 8, 40}, true},
        {{0, -0.5f, 0}, false}, {{3, -2, 10}, false},   {{0, -6, 30}, false},
    };
    for (const Case& c : cases) {
        const Vec4 clip = clipOf(cam, oblique, c.world);
        EXPECT_EQ(insideDepth(clip), c.kept) << "point " << c.world.x << "," << c.world.y << "," << c.world.z;
        // x and y (where on screen) are those of the plain projection: only depth changes.
        const Vec4 plain = clipOf(cam, cam.projectionMatrix(), c.world);
        EXPECT_NEAR(clip.x / clip.w, plain.x / plain.w, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, plain.y / plain.w, 1e-4f);
    }
    // A point on the plane lands on the near plane (depth -1).
    const Vec4 onPlane = clipOf(cam, oblique, {2, 0, 5});
    EXPECT_NEAR(onPlane.z / onPlane.w, -1.f, 1e-3f);
}

TEST(CameraMatrices, CustomMatricesReplaceThePlacementUntilReset) {
    test::RenderScene s;
    Camera& cam = s.camera({0, 5, -10}, {0, 5, 0});
    const Mat4 placed = cam.worldToCameraMatrix();
    const Mat4 own = glm::translate(Mat4(1.f), Vec3(0, 0, -50));
    cam.setWorldToCameraMatrix(own);
    EXPECT_EQ(cam.worldToCameraMatrix(), own);
    // The view matrix is the inverse of the placement: shifting the world by -50 along z means an
    // eye at +50.
    EXPECT_NEAR(glm::distance(cam.eyePosition(), Vec3(0, 0, 50)), 0.f, 1e-4f);
    cam.transform().setPosition({100, 0, 0});
    EXPECT_EQ(cam.worldToCameraMatrix(), own) << "a custom view ignores the transform";
    cam.resetWorldToCameraMatrix();
    // After the reset the view follows the transform again, so the old position must be put back
    // before comparing with the first matrix.
    cam.transform().setPosition({0, 5, -10});
    EXPECT_EQ(cam.worldToCameraMatrix(), placed);

    const Mat4 proj = glm::ortho(-1.f, 1.f, -1.f, 1.f, 0.1f, 10.f);
    cam.setProjectionMatrix(proj);
    EXPECT_EQ(cam.projectionMatrix(), proj);
    cam.resetProjectionMatrix();
    EXPECT_NE(cam.projectionMatrix(), proj);
}

TEST(CameraMatrices, AspectFollowsTheTargetTextureThenTheScreen) {
    test::RenderScene s;
    Camera& cam = s.camera({0, 0, 0}, {0, 0, 1});
    // Zero means no override. The checks then climb in priority: the screen gives 1280 / 720, a
    // target texture beats it with 256 / 128 = 2, and an override beats both.
    cam.aspectOverride = 0;
    Screen::setSize(1280, 720);
    EXPECT_FLOAT_EQ(cam.aspect(), 1280.f / 720.f);
    cam.targetTexture = std::make_shared<RenderTexture>(256, 128, 16);
    EXPECT_FLOAT_EQ(cam.aspect(), 2.f);
    cam.aspectOverride = 1.25f;
    EXPECT_FLOAT_EQ(cam.aspect(), 1.25f);
}

TEST(CameraMatrices, DegenerateSettingsStillGiveFiniteMatrices) {
    test::RenderScene s;
    Camera& cam = s.camera({0, 0, 0}, {0, 0, 1});
    struct Case {
        // Each case would break a plain perspective formula: a field of view of 0 or 180 degrees,
        // equal or swapped clip planes, a negative aspect, a NaN.
        float fov, nearClip, farClip, aspect;
    } cases[] = {{0.f, 0.3f, 1000.f, 1.f}, {180.f, 0.3f, 1000.f, 1.f}, {60.f, 0.f, 0.f, 1.f},
                 {60.f, 5.f, 1.f, 1.f},    {60.f, 0.3f, 1000.f, -2.f}, {std::nanf(""), 0.3f, 1000.f, 1.f}};
    for (const Case& c : cases) {
        cam.fieldOfView = c.fov;
        cam.nearClipPlane = c.nearClip;
        cam.farClipPlane = c.farClip;
        cam.aspectOverride = c.aspect;
        const Mat4 p = cam.projectionMatrix();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(p[i][j])) << "fov " << c.fov << " near " << c.nearClip;
    }
}

TEST(CameraMatrices, EnabledCamerasAreListedByDepthAndMainIsTheLowest) {
    test::RenderScene s;
    Camera& a = s.camera({0, 0, 0}, {0, 0, 1});
    Camera& b = s.camera({0, 0, 0}, {0, 0, 1});
    a.depth = 5;
    b.depth = -1;
    EXPECT_EQ(Camera::main(), &b);
    // The list is static, so a count of two also requires that cameras of earlier tests have left
    // it.
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras().front(), &b);
    b.setEnabled(false);
    EXPECT_EQ(Camera::main(), &a);
    // Deactivating the object drops its camera just as disabling the component does, and with none
    // left main gives null.
    a.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace bs
