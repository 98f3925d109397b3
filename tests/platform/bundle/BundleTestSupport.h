#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bundle/AssetBundleBuilder.h"
#include "platform/bundle/AssetBundleRequest.h"
#include "support/TestWorld.h"

namespace bs::test {

// A world on the fixture content: a build list of one plain scene, "Harbour".
inline TestWorld::Options fixtureContent() {
    TestWorld::Options o;
    o.contentDir = BUNDLE_FIXTURE_DIR;
    return o;
}

// A scene file holding one object of that name.
inline std::string sceneWithObject(const std::string& objectName) {
    return "{\n  \"objects\": [ { \"name\": \"" + objectName + "\", \"components\": [] } ]\n}\n";
}

inline std::filesystem::path writeBundle(const std::filesystem::path& file,
                                         const std::vector<AssetBundleBuilder::SceneFile>& scenes) {
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    EXPECT_TRUE(AssetBundleBuilder::build(file, scenes, error)) << error;
    return file;
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs frames until the request is done. The request's work runs on a thread, so frames alone do
// not give it time; the short pauses do. Fails the test when the work does not end.
inline bool runUntilDone(TestWorld& world, const AssetBundleRequest& request) {
    for (int i = 0; i < 20000 && !request.isDone(); ++i) {
        world.step();
        if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(request.isDone()) << "the request did not complete";
    return request.isDone();
}

// The entries (and leftovers) under the cache folder of the world.
inline std::vector<std::string> cacheContents(const std::filesystem::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec))
        if (e.is_directory()) out.push_back(std::filesystem::relative(e.path(), root).string());
    return out;
}

}  // namespace bs::test
