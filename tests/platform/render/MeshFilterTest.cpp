/*
 * Checks how mesh components turn their fields into shared meshes, how OBJ text becomes mesh data,
 * and how loaded templates, renderers, materials and render textures behave at their limits. The
 * mesh tests put filters on fresh objects in a throwaway world and ask for sharedMesh(), so the
 * fields set beforehand decide which mesh comes back. The parser tests need no world and work on
 * strings. Tests of templates and mesh files start from the fixture content folder, while the
 * layer test writes its own JSON into the world's data folder.
 */
#include "platform/render/MeshFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFileReader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/ContentError.h"
#include "platform/scene/ContentLoader.h"
#include "RenderScene.h"

namespace bs {
namespace {

// Points the world at the render fixtures, which the tests naming RedCrate, GreenCrate, Rock or a
// mesh file look their content up in.
test::TestWorld::Options fixture() {
    test::TestWorld::Options o;
    o.contentDir = RENDER_FIXTURE_DIR;
    return o;
}

// Makes a new object on each call and sets the fields after the component is added. The returned
// filter has not been asked for its mesh yet, so a caller can still change colors or variants and
// have the first sharedMesh() reflect them.
MeshFilter& filterOn(test::TestWorld& w, MeshFilter::Builder b, const Vec3& size = Vec3(2.f)) {
    GameObject& go = w.create("mesh");
    auto& f = go.addComponent<MeshFilter>();
    f.mesh = b;
    f.size = size;
    return f;
}

TEST(MeshFilterBuilders, EachBuilderMakesAMeshOfItsSizeAndNoneMakesNothing) {
    test::TestWorld w;
    struct Case {
        MeshFilter::Builder builder;
        Vec3 size;
        Vec3 expectMax;  // the largest corner, within a tolerance (0 where not checked)
    } cases[] = {
        {MeshFilter::Builder::Box, {2, 4, 6}, {1, 2, 3}},
        {MeshFilter::Builder::Sphere, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshFilter::Builder::WaterGrid, {9, 9, 9}, {0.5f, 0.f, 0.5f}},
        {MeshFilter::Builder::Hull, {2, 2, 6}, {0, 0, 0}},
        {MeshFilter::Builder::Island, {8, 1, 8}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto& mesh = filterOn(w, c.builder, c.size).sharedMesh();
        // Stops the test on null, because the checks below dereference the mesh. The streamed
        // number is the builder's enum value.
        ASSERT_NE(mesh, nullptr) << static_cast<int>(c.builder);
        EXPECT_GT(mesh->triangleCount(), 0u);
        // Hull and Island carry a zero corner and skip the bounds check. The others show what size
        // means to a builder: a box of 2 x 4 x 6 is centred and ends at (1, 2, 3), a sphere of 0.5
        // reaches 0.5 from its centre, and the water grid ignores its size of 9 and ends at 0.5.
        if (c.expectMax != Vec3(0.f)) {
            EXPECT_LT(glm::distance(mesh->boundsMax(), c.expectMax), 0.05f) << static_cast<int>(c.builder);
        }
    }
    EXPECT_EQ(filterOn(w, MeshFilter::Builder::None).sharedMesh(), nullptr);
    // Sizes a builder cannot use are brought into range, not turned into NaN vertices.
    const auto& odd = filterOn(w, MeshFilter::Builder::Box, {std::nanf(""), -3.f, 1e30f}).sharedMesh();
    // The three sizes are NaN, a negative and a huge number, and a mesh must still come out.
    ASSERT_NE(odd, nullptr);
    // One sum tests three coordinates at once: a NaN or an infinity in x, y or z leaves the sum
    // non-finite.
    for (const auto& v : odd->data().vertices) ASSERT_TRUE(std::isfinite(v.position.x + v.position.y + v.position.z));
}

TEST(MeshFilterBuilders, EqualFieldsShareOneMeshAndColoursOrVariantsDoNot) {
    test::TestWorld w;
    MeshFilter& a = filterOn(w, MeshFilter::Builder::Hull, {2, 2, 6});
    MeshFilter& b = filterOn(w, MeshFilter::Builder::Hull, {2, 2, 6});
    MeshFilter& red = filterOn(w, MeshFilter::Builder::Hull, {2, 2, 6});
    red.colors = {{0.9f, 0.1f, 0.1f, 1.f}};
    // Compares the pointers, so equal fields must give the very same mesh object and not just an
    // equal one.
    EXPECT_EQ(a.sharedMesh(), b.sharedMesh());
    EXPECT_NE(a.sharedMesh(), red.sharedMesh());
    // Colour changes the mesh's identity but not its geometry, so the vertex counts agree.
    EXPECT_EQ(red.sharedMesh()->data().vertices.size(), a.sharedMesh()->data().vertices.size());
    bool anyRed = false;
    for (const auto& v : red.sharedMesh()->data().vertices) anyRed |= v.color == Color{0.9f, 0.1f, 0.1f, 1.f};
    EXPECT_TRUE(anyRed) << "the first colour is the hull's";

    // Copies of one island template take one of `variants` coastlines by their serial.
    int distinct = 0;
    std::vector<const Mesh*> seen;
    // Twelve copies against three variants: each coastline has to turn up at least once, and a
    // fourth must not appear. Meshes are told apart by address.
    for (int i = 0; i < 12; ++i) {
        MeshFilter& f = filterOn(w, MeshFilter::Builder::Island, {8, 1, 8});
        f.variants = 3;
        const Mesh* m = f.sharedMesh().get();
        if (std::find(seen.begin(), seen.end(), m) == seen.end()) {
            seen.push_back(m);
            ++distinct;
        }
    }
    EXPECT_EQ(distinct, 3);
}

TEST(MeshFiles, ObjFacesNormalsAndColoursAreRead) {
    MeshData m;
    std::string error;
    // A v line may carry a colour after its position, and 1//1 means vertex 1 with normal 1 and an
    // empty texture slot. Indices count from 1, and the comment line is skipped.
    ASSERT_TRUE(MeshFileReader::parse("v 0 0 0 1 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 -1\n"
                                      "f 1//1 2//1 3//1 4//1\n# done\n",
                                      m, error))
        << error;
    EXPECT_EQ(m.triangleCount(), 2u) << "a quad is fanned into two triangles";
    EXPECT_EQ(m.vertices[0].normal, Vec3(0, 0, -1));
    EXPECT_EQ(m.vertices[0].color, (Color{1, 0, 0, 1}));
    // A vertex without a colour of its own becomes white.
    EXPECT_EQ(m.vertices[1].color, (Color{1, 1, 1, 1}));
    // Negative indices count back from the latest vertex, so -3 -2 -1 name the three in order.
    // Their edges (1,0,0) and (0,0,1) have the cross product (0,-1,0), which is the expected
    // normal. Reusing m also shows that a successful parse replaces the old content, since vertex
    // 0 had another normal before.
    ASSERT_TRUE(MeshFileReader::parse("v 0 0 0\nv 1 0 0\nv 0 0 1\nf -3 -2 -1\n", m, error)) << error;
    EXPECT_EQ(m.vertices[0].normal, Vec3(0, -1, 0)) << "without normals a face gets its own";
}

TEST(MeshFiles, BrokenFilesAreRefusedWithTheLine) {
    // Pairs a broken text with a fragment its error must contain. Index 4 fails with three
    // vertices, index 0 fails because counting starts at 1, and the twenty-digit index is too
    // large for a 64-bit integer and must not wrap round to a valid one.
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "no faces"},
        {"v 0 0\n", "line 1"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "at least 3"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\n", "line 4"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 0\n", "names no vertex"},
        {"v nan 0 0\n", "finite"},
        {"v 1e999 0 0\n", "finite"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1//9 2 3\n", "names no normal"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 99999999999999999999\n", "names no vertex"},
    };
    for (const Case& c : cases) {
        MeshData m;
        // Fills the output with a box first, six sides of two triangles, so that a refused parse
        // which touched it would show up as a count other than 12.
        m.addBox(Vec3(0.f), Vec3(1.f), Color{});
        std::string error;
        EXPECT_FALSE(MeshFileReader::parse(c.text, m, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(m.triangleCount(), 12u) << "a refused file leaves the output as it was";
    }
    MeshData m;
    std::string error;
    EXPECT_FALSE(MeshFileReader::readFile("/nonexistent/rock.obj", m, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(ContentLook, TemplatesNameTheirMeshMaterialAndLayerAndCopiesKeepThem) {
    test::TestWorld w(fixture());
    auto& db = AssetDatabase::instance();
    GameObject* red = db.templateRoot("RedCrate");
    GameObject* green = db.templateRoot("GreenCrate");
    GameObject* rock = db.templateRoot("Rock");
    // The pointers are dereferenced right below, so a template that was not found ends the test
    // here.
    ASSERT_TRUE(red && green && rock);
    GameObject& a = instantiate(*red, {0, 0, 0}, math::identity());
    GameObject& b = instantiate(*green, {0, 0, 0}, math::identity());
    GameObject& c = instantiate(*rock, {0, 0, 0}, math::identity());
    EXPECT_EQ(a.layer(), 3);
    EXPECT_EQ(b.layer(), 0);
    const Material& ma = a.getComponent<MeshRenderer>()->material();
    const Material& mb = b.getComponent<MeshRenderer>()->material();
    EXPECT_EQ(ma.color, (Color{0.9f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(mb.color, (Color{0.1f, 0.85f, 0.15f, 1}));
    // The two crates must not share one material object, or colouring one would colour the other.
    EXPECT_NE(&ma, &mb);
    ASSERT_NE(c.getComponent<MeshRenderer>()->mesh(), nullptr);
    EXPECT_EQ(c.getComponent<MeshRenderer>()->mesh()->triangleCount(), 6u) << "the pyramid file: 4 sides, a fanned base";
}

TEST(ContentLook, ALayerOutsideZeroToThirtyOneIsAContentError) {
    test::TestWorld w;
    // The cases overwrite this one file in turn.
    const std::filesystem::path file = std::filesystem::path(w.dataDir()) / "Layered.json";
    struct Case {
        const char* layer;
        bool ok;
    } cases[] = {{"0", true}, {"31", true}, {"32", false}, {"-1", false}, {"\"4\"", false},
                 {"1.5", false}, {"18446744073709551615", false}};
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the loader opens it.
        std::ofstream(file) << "{\"name\": \"Layered\", \"layer\": " << c.layer << "}";
        if (c.ok) {
            EXPECT_EQ(ContentLoader::loadTemplate(file.string(), "Layered").layer(), std::stoi(c.layer));
        } else {
            try {
                ContentLoader::loadTemplate(file.string(), "Layered");
                // Records a failure without leaving the loop, so the remaining layers are still
                // tried.
                ADD_FAILURE() << "layer " << c.layer << " was accepted";
            } catch (const ContentError& e) {
                EXPECT_NE(std::string(e.what()).find("\"layer\""), std::string::npos) << e.what();
            }
        }
    }
}

TEST(ContentLook, AMissingMeshFileOrShaderIsReportedAndDrawsNothingOrLit) {
    test::TestWorld w(fixture());
    // Has to exist before the filter and the renderer are used, so that their messages are
    // captured.
    test::LogCapture log;
    GameObject& go = w.create("broken");
    auto& f = go.addComponent<MeshFilter>();
    f.mesh = MeshFilter::Builder::File;
    f.file = "Meshes/missing.obj";
    auto& r = go.addComponent<MeshRenderer>();
    // Asking the renderer for its mesh goes through the filter to the absent file, giving null and
    // a log entry instead of an exception.
    EXPECT_EQ(r.mesh(), nullptr);
    EXPECT_TRUE(log.contains("missing.obj"));

    // Held back so that the shader name is set before construction finishes. The complaint must be
    // in the log by then, before material() is asked for.
    GameObject& odd = w.engine().createHeldGameObject("odd shader");
    odd.addComponent<MeshRenderer>().shader = "Glass";
    w.engine().finishConstruction(odd);
    EXPECT_TRUE(log.contains("no shader named \"Glass\""));
    EXPECT_EQ(odd.getComponent<MeshRenderer>()->material().shader().name, "Lit");
}

TEST(ContentLook, ARendererWhoseFilterIsRemovedShowsNothing) {
    test::TestWorld w;
    GameObject& go = w.create("crate");
    go.addComponent<MeshFilter>().mesh = MeshFilter::Builder::Box;
    auto& r = go.addComponent<MeshRenderer>();
    ASSERT_NE(r.mesh(), nullptr);
    // The renderer has already handed out this filter's mesh, so it must notice the removal and
    // not go on using what it found earlier.
    w.engine().destroy(*go.getComponent<MeshFilter>());
    w.step();  // the filter's memory is freed at the end of the frame
    EXPECT_EQ(r.mesh(), nullptr);
    go.addComponent<MeshFilter>().mesh = MeshFilter::Builder::Sphere;
    ASSERT_NE(r.mesh(), nullptr);
    // A box has 12 triangles, so a larger count proves the renderer picked up the new sphere
    // filter.
    EXPECT_GT(r.mesh()->triangleCount(), 12u);
}

TEST(Materials, PropertiesComeFromTheShaderAndDestroyedTexturesReadAsGone) {
    Material water("Water"), lit("Lit");
    EXPECT_TRUE(water.hasProperty("_ReflectionTex"));
    EXPECT_FALSE(lit.hasProperty("_ReflectionTex"));
    auto tex = std::make_shared<RenderTexture>(64, 64, 16);
    water.setTexture("_ReflectionTex", tex);
    EXPECT_EQ(water.getTexture("_ReflectionTex"), tex.get());
    tex->destroy();
    // The test still owns tex here, so the null comes from destroy() and not from the object's
    // lifetime having ended.
    EXPECT_EQ(water.getTexture("_ReflectionTex"), nullptr);
    EXPECT_EQ(water.getTexture("_Other"), nullptr);
}

TEST(Materials, RenderTextureSidesAndDepthAreBroughtIntoRange) {
    // Sides below 1 become 1 and 1 << 20 is cut to kMaxSide. A depth of 0 stays 0, while 8 is
    // raised to 16 and 32 lowered to 24.
    struct Case {
        int w, h, depth, expectW, expectH, expectDepth;
    } cases[] = {{256, 256, 16, 256, 256, 16}, {0, -5, 8, 1, 1, 16}, {1 << 20, 7, 32, RenderTexture::kMaxSide, 7, 24},
                 {64, 64, 0, 64, 64, 0}};
    for (const Case& c : cases) {
        RenderTexture t(c.w, c.h, c.depth);
        EXPECT_EQ(t.width(), c.expectW);
        EXPECT_EQ(t.height(), c.expectH);
        EXPECT_EQ(t.depth(), c.expectDepth);
    }
}

}  // namespace
}  // namespace bs
