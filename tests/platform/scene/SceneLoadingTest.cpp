/*
 * Loads scenes, templates and data assets from JSON and checks the resulting objects, the order of
 * their callbacks, the timing of scene changes and the wording of errors. A probe component with
 * fields of several kinds logs its callbacks to a shared list, which the fixture clears before
 * each of its tests. Scene tests load prepared files and step the world to see on which frame a
 * change takes effect. Error tests write a broken file into the world's data folder, expect a
 * ContentError that names the place, and mostly check that no objects stay behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/ContentError.h"
#include "platform/scene/ContentLoader.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

namespace bs {

enum class ProbeMode { Slow = 0, Fast = 1 };
// Stands outside the unnamed namespace because a specialization must be declared in a namespace
// enclosing its template. The names are what JSON may use for the enum and what an error lists as
// the choices, so they must match the enumerators.
template <>
struct EnumNames<ProbeMode> {
    static constexpr EnumName list[] = {{"Slow", 0}, {"Fast", 1}};
};

namespace {

class ProbeTuning : public Asset {
public:
    float speed = 1;
    std::vector<std::string> names;
    // Binds JSON keys to members. A key not listed in a fields() function is refused as unknown.
    void fields(FieldVisitor& v) override {
        v.field("speed", speed);
        v.field("names", names);
    }
};

// Callback log shared by all probes, in the order the engine calls them.
std::vector<std::string> gLoaded;

// Has one field for each kind of value under test: text, a reference to an object, a shared asset,
// an enum, an integer and a float. The error table names these keys, so renaming one here means
// changing the table too.
class Probe : public Component {
public:
    std::string label;
    Ref<GameObject> other;
    std::shared_ptr<ProbeTuning> tuning;
    ProbeMode mode = ProbeMode::Slow;
    int count = 0;
    float range = 0;
    void fields(FieldVisitor& v) override {
        v.field("label", label);
        v.field("other", other);
        v.field("tuning", tuning);
        v.field("mode", mode);
        v.field("count", count);
        v.field("range", range);
    }
    // Writes down the name of the referenced object, which proves the reference was already
    // resolved when awake() ran.
    void awake() override { gLoaded.push_back("awake " + label + (other ? " -> " + other->name() : "")); }
    void onLevelWasLoaded(int i) override { gLoaded.push_back("loaded " + label + " " + std::to_string(i)); }
};

// Registers the test types from its constructor, so a function-local static does it once for that
// function. Several functions here hold their own static, so the registry has to accept the same
// names again when they run in one process.
struct Registered {
    Registered() {
        TypeRegistry::instance().add<Probe>("Probe");
        TypeRegistry::instance().addAsset<ProbeTuning>("ProbeTuning");
    }
};

class SceneLoading : public ::testing::Test {
protected:
    static test::TestWorld::Options options() {
        // Runs before the world is constructed, since options() is evaluated for its constructor
        // argument. Scene files can name Probe only after this.
        static Registered once;
        test::TestWorld::Options o;
        o.contentDir = SCENE_FIXTURE_DIR;
        return o;
    }
    SceneLoading() : world(options()) { gLoaded.clear(); }
    test::TestWorld world;
};

TEST_F(SceneLoading, BuildsObjectsResolvesRefsAndAwakesAfterEverythingExists) {
    ASSERT_TRUE(world.loadScene("First"));
    // The awake entries all come before the first loaded entry, so a component may rely on the
    // whole scene being awake in onLevelWasLoaded(). The number is the scene's build index.
    EXPECT_EQ(gLoaded, (std::vector<std::string>{"awake first -> Other", "awake kid", "awake boat a -> Mast",
                                                 "loaded first 0", "loaded kid 0", "loaded boat a 0"}));
    GameObject* other = world.find("Other");
    ASSERT_NE(other, nullptr);
    EXPECT_NEAR(other->transform().position().y, 2.f, 1e-5f);
    // The object's forward axis has been turned onto +x, so the rotation in the file was applied.
    EXPECT_NEAR(math::angle(other->transform().forward(), math::kRight), 0.f, 1e-3f);
    // A slash walks from a root object to its child.
    GameObject* kid = world.find("Other/Kid");
    ASSERT_NE(kid, nullptr);
    Probe* kidProbe = kid->getComponent<Probe>();
    ASSERT_TRUE(kidProbe->tuning);
    EXPECT_FLOAT_EQ(kidProbe->tuning->speed, 4.5f);
    EXPECT_EQ(kidProbe->tuning->names, (std::vector<std::string>{"a", "b"}));
    GameObject* boat = world.find("Boat A");
    ASSERT_NE(boat, nullptr);
    Probe* boatProbe = boat->getComponent<Probe>();
    EXPECT_EQ(boatProbe->mode, ProbeMode::Fast);
    // Shared by reference: one record for every user.
    EXPECT_EQ(boatProbe->tuning.get(), kidProbe->tuning.get());
    // The template's inner ref points into this copy, not into the template.
    EXPECT_EQ(boatProbe->other.get(), &boat->transform().child(0)->gameObject());
    EXPECT_EQ(SceneManager::activeScene().name, "First");
    EXPECT_EQ(SceneManager::activeScene().buildIndex, 0);
}

TEST_F(SceneLoading, BackgroundLoadCompletesOnALaterFrameWithProgress) {
    ASSERT_TRUE(world.loadScene("First"));
    std::vector<std::string> notified;
    // Notes the scene name with the frame it was announced on, so one string checks both that the
    // event came and when.
    struct Hearer {
        std::vector<std::string>* out;
        void on(Scene s, LoadSceneMode) { out->push_back(s.name + " " + std::to_string(Time::frameCount())); }
    } hearer{&notified};
    SceneManager::sceneLoaded().subscribe(&hearer, &Hearer::on);
    auto op = SceneManager::loadSceneAsync("Second");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    world.step();
    // After one frame the load has progressed but not finished, and the old scene's objects must
    // still be there. The swap happens as a whole on the second frame.
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0.f);
    EXPECT_NE(world.find("Keeper"), nullptr);
    world.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.find("Keeper"), nullptr);
    EXPECT_NE(world.find("Second Probe"), nullptr);
    // One entry only: the event fires once, in the frame the new scene takes over.
    EXPECT_EQ(notified, std::vector<std::string>{"Second 2"});
    // The event holds a pointer to the local hearer, so it has to be removed before the test
    // returns.
    SceneManager::sceneLoaded().unsubscribe(&hearer, &Hearer::on);
}

TEST_F(SceneLoading, ActivationCanBeHeldBack) {
    ASSERT_TRUE(world.loadScene("First"));
    auto op = SceneManager::loadSceneAsync(1);
    // Set before the first frame, so the load can prepare everything but not switch. Progress then
    // waits at 0.9, and the switch comes in the first frame after the flag is set again.
    op->allowSceneActivation = false;
    world.runFrames(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    world.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::activeScene().name, "Second");
}

TEST_F(SceneLoading, ImmediateLoadTakesEffectNextFrameAndKeepsPersistentObjects) {
    ASSERT_TRUE(world.loadScene("First"));
    // Keeper belongs to First and would go with it. The other tests rely on that, so the mark is
    // set here, before the load.
    world.engine().dontDestroyOnLoad(*world.find("Keeper"));
    Time::setTimeScale(1);
    // Lets the level clock run, so that its return to 0 after the load is a real change.
    world.runFrames(10);
    SceneManager::loadScene("Second");
    // loadScene() only requests the change: the old objects stay usable for the rest of the frame
    // and are gone after the next step.
    EXPECT_NE(world.find("Other"), nullptr);
    world.step();
    EXPECT_EQ(world.find("Other"), nullptr);
    EXPECT_NE(world.find("Keeper"), nullptr);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.f, 1e-6f);
    world.runFrames(6);
    // Six frames at the default step of 1/60 s make 0.1 s.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.1f, 1e-4f);
}

TEST_F(SceneLoading, UnknownScenesAreRefusedWithAnError) {
    test::LogCapture log;
    EXPECT_EQ(SceneManager::loadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::loadSceneAsync(9), nullptr);
    // One error for the unknown name and one for the index beyond the scene list.
    EXPECT_EQ(log.errors().size(), 2u);
}

// The fixture's template folder holds a loadable object file one folder up from the scenes.
TEST_F(SceneLoading, NamesThatLeaveTheSceneFolderAreRefusedAndTheSceneStays) {
    ASSERT_TRUE(world.loadScene("First"));
    // An absolute path to a scene that does exist, so it must be refused for its form and not
    // because the file is absent.
    const std::string outside = std::string(SCENE_FIXTURE_DIR) + "/scenes/First";
    // Covers parent folders, detours that end at a real scene, bare dots, an empty name and a
    // backslash. The last is six characters long with a zero at its end: cut off as a C string it
    // would read First, so the check has to look at the full length.
    for (const std::string& name : std::vector<std::string>{"../templates/Boat", "../scenes/First", "scenes/../First", outside, "..",
                                   ".", "", "First\\x", std::string("First\0", 6)}) {
        // New for each name, so the error count below starts from zero.
        test::LogCapture log;
        EXPECT_FALSE(SceneManager::validSceneName(name)) << name;
        EXPECT_FALSE(SceneManager::hasScene(name)) << name;
        EXPECT_EQ(SceneManager::loadSceneAsync(name), nullptr) << name;
        EXPECT_FALSE(SceneManager::loadSceneNow(name)) << name;
        // Two errors from the two load calls; validSceneName() and hasScene() answer without
        // logging.
        EXPECT_EQ(log.errors().size(), 2u) << name;
        EXPECT_EQ(SceneManager::activeScene().name, "First") << name;
        EXPECT_NE(world.find("Other"), nullptr) << name;
    }
    EXPECT_TRUE(SceneManager::validSceneName("Second"));
}

TEST_F(SceneLoading, UnloadUnusedAssetsCompletesOnALaterFrame) {
    // This reference is held until the end of the test. It keeps the asset in use, so the unload
    // must leave its record alone.
    auto tuning = AssetDatabase::instance().get<ProbeTuning>("Speeds");
    ASSERT_TRUE(tuning);
    auto op = SceneManager::unloadUnusedAssets();
    EXPECT_FALSE(op->isDone());
    world.step();
    EXPECT_TRUE(op->isDone());
    // Still referenced here, so the same record comes back.
    EXPECT_EQ(AssetDatabase::instance().get<ProbeTuning>("Speeds").get(), tuning.get());
}

// A broken file's content with the fragments its message must contain. The file's path is required
// in addition, for every case.
struct ErrorCase {
    const char* name;
    const char* content;
    std::vector<std::string> mustMention;
};

class ContentErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ContentErrors, NameTheFileTheObjectAndTheField) {
    // This suite does not derive from SceneLoading, so it registers the types and builds its own
    // world.
    static Registered once;
    test::TestWorld::Options o;
    o.contentDir = SCENE_FIXTURE_DIR;
    test::TestWorld world(o);
    const std::string path = world.dataDir() + "/Broken.json";
    // The temporary stream closes at the end of the statement, so the loader sees the complete
    // file.
    std::ofstream(path) << GetParam().content;
    try {
        ContentLoader::loadScene(path);
        // Leaves the test at once, and is reached only when no exception was thrown.
        FAIL() << "the broken file loaded";
    } catch (const ContentError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find(path), std::string::npos) << msg;
        for (const auto& m : GetParam().mustMention) EXPECT_NE(msg.find(m), std::string::npos) << msg;
    }
    // Nothing of the broken file is left behind.
    EXPECT_TRUE(world.engine().rootObjects(world.engine().activeScene().handle).empty());
}

// Nested objects are named by their path, as in Ship/Gun. The number cases step through the
// limits: 1e999 exceeds a double, 1e300 and 1e39 fit a double but not a float, 4294967296 is 2^32
// and too large for an int, and 18446744073709551615 is 2^64 - 1 and too large even for a signed
// 64-bit integer. Integers must be refused and not wrapped, and an enum number must be one of the
// listed values.
const ErrorCase kErrorCases[] = {
    {"UnknownComponent", R"({"objects":[{"name":"Ship","components":[{"type":"Sail"}]}]})",
     {"object \"Ship\"", "unknown component \"Sail\""}},
    {"UnknownField", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","colour":1}]}]})",
     {"object \"Ship\"", "Probe", "unknown field \"colour\""}},
    {"WrongTypeString", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","label":3}]}]})",
     {"object \"Ship\"", "field \"label\"", "expects a string"}},
    {"WrongTypeInteger", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","count":1.5}]}]})",
     {"field \"count\"", "expects an integer"}},
    {"BadEnumName", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","mode":"Warp"}]}]})",
     {"field \"mode\"", "Warp", "Slow, Fast"}},
    {"MissingRefTarget", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","other":"#nope"}]}]})",
     {"object \"Ship\"", "field \"other\"", "nope"}},
    {"MissingAsset", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","tuning":"Gone"}]}]})",
     {"field \"tuning\"", "Gone"}},
    {"NestedChildField", R"({"objects":[{"name":"Ship","children":[{"name":"Gun","components":[{"type":"Probe","x":1}]}]}]})",
     {"object \"Ship/Gun\"", "unknown field \"x\""}},
    {"UnknownObjectKey", R"({"objects":[{"name":"Ship","colour":"red"}]})", {"object \"Ship\"", "unknown field \"colour\""}},
    {"BadPosition", R"({"objects":[{"name":"Ship","position":[1,2]}]})", {"object \"Ship\"", "field \"position\""}},
    {"NotJson", R"({"objects":[)", {"not valid JSON"}},
    // Numbers a double cannot hold fail inside the JSON parser, before any field is read.
    {"NumberBeyondDouble", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","range":1e999}]}]})",
     {"object \"Ship\"", "component Probe", "field \"range\"", "1e999"}},
    {"NegativeBeyondDoubleInAVector", R"({"objects":[{"name":"Ship","position":[0,-1e999,0]}]})",
     {"object \"Ship\"", "field \"position\""}},
    {"BeyondDoubleInAChild", R"({"objects":[{"name":"Ship","children":[{"name":"Gun","scale":[1e999,1,1]}]}]})",
     {"object \"Ship/Gun\"", "field \"scale\""}},
    {"BeyondSingleInAField", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","range":1e300}]}]})",
     {"field \"range\"", "beyond the range"}},
    {"BeyondSingleInAVector", R"({"objects":[{"name":"Ship","position":[1e39,0,0]}]})",
     {"field \"position\"", "beyond the range"}},
    {"IntegerBeyondInt", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","count":4294967296}]}]})",
     {"field \"count\"", "does not fit"}},
    {"IntegerBeyondInt64", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","count":18446744073709551615}]}]})",
     {"field \"count\"", "does not fit"}},
    {"EnumNumberNotListed", R"({"objects":[{"name":"Ship","components":[{"type":"Probe","mode":7}]}]})",
     {"field \"mode\"", "Slow, Fast"}},
    {"NameNotAString", R"({"objects":[{"name":["Ship"]}]})", {"field \"name\"", "expects a string"}},
};

INSTANTIATE_TEST_SUITE_P(Scene, ContentErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentNesting, TooDeepIsAContentErrorNotAStackOverflow) {
    static Registered once;
    test::TestWorld::Options o;
    o.contentDir = SCENE_FIXTURE_DIR;
    test::TestWorld world(o);
    std::string text = R"({"objects":[)";
    // Opens 20000 levels and never closes them. The text is invalid JSON as well, but the message
    // has to speak of the nesting, so the depth limit must act before the end of the text is
    // reached.
    for (int i = 0; i < 20000; ++i) text += R"({"name":"n","children":[)";
    const std::string path = world.dataDir() + "/Deep.json";
    std::ofstream(path) << text;
    try {
        ContentLoader::loadScene(path);
        FAIL() << "the deep file loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("nesting deeper"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(world.engine().rootObjects(world.engine().activeScene().handle).empty());
}

// Templates and data assets go through the same reader, and their errors name their own kind of place.
TEST(ContentNumbers, TemplatesAndDataAssetsReportOverflowAtTheirField) {
    static Registered once;
    test::TestWorld::Options o;
    o.contentDir = SCENE_FIXTURE_DIR;
    test::TestWorld world(o);
    const std::string templatePath = world.dataDir() + "/Raft.json";
    // A template file is itself one object, so its components stand at the top level without an
    // objects list.
    std::ofstream(templatePath) << R"({"components":[{"type":"Probe","range":-1e999}]})";
    try {
        ContentLoader::loadTemplate(templatePath, "Raft");
        FAIL() << "the template loaded";
    } catch (const ContentError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find(templatePath), std::string::npos) << msg;
        EXPECT_NE(msg.find("component Probe, field \"range\""), std::string::npos) << msg;
    }

    const std::string assetPath = world.dataDir() + "/Fast.json";
    std::ofstream(assetPath) << R"({"type":"ProbeTuning","speed":1e999})";
    // Pass 0 asks just for the asset's type and pass 1 loads it into tuning. Both have to read the
    // same text, so both must fail on the speed value and word the place alike.
    for (int reader = 0; reader < 2; ++reader) {
        try {
            ProbeTuning tuning;
            if (reader == 0) ContentLoader::dataAssetType(assetPath);
            else ContentLoader::loadDataAsset(assetPath, tuning);
            FAIL() << "the data asset loaded";
        } catch (const ContentError& e) {
            const std::string msg = e.what();
            // The asset is called Fast after its file name, since the content gives no name.
            EXPECT_NE(msg.find("asset \"Fast\", field \"speed\""), std::string::npos) << msg;
        }
    }
}

}  // namespace
}  // namespace bs
