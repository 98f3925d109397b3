/*
 * Turns a bundle's locator, version and checksum into an unpacked entry on disk. find looks only
 * at what is already stored, while fetch downloads into a scratch folder, checks the CRC, unpacks
 * the scenes, writes entry.json and renames the folder to its final name. Both hand back their
 * bundle through readEntry, so a freshly fetched entry passes the same checks as an old one. The
 * methods keep no state beyond the root path, so concurrent requests meet only on the file system,
 * where the rename decides which entry stands.
 */
#include "platform/bundle/BundleCacheStore.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleArchive.h"
#include "platform/bundle/Crc32.h"
#include "platform/net/HttpClient.h"
#include "platform/net/StreamingData.h"

namespace bs {
namespace fs = std::filesystem;

namespace {

constexpr const char* kEntryFile = "entry.json";
constexpr const char* kBundleFile = "bundle";

// Fills from the last digit backwards in lower case; bits that do not fit are dropped. hex(0x1a,
// 4) gives "001a". The fixed width matters: find expects exactly 8 digits after the version.
std::string hex(std::uint64_t v, int digits) {
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4)
        out[static_cast<std::size_t>(i)] = "0123456789abcdef"[v & 0xf];
    return out;
}

// 64-bit FNV-1a; the multiplication wraps on purpose. The result becomes part of folder names on
// disk, so changing it would leave existing entries unfindable.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string safeFolderName(std::string_view name) {
    std::string out;
    // Works byte by byte on at most 64 bytes, so a two-byte UTF-8 letter turns into "__".
    for (char c : name.substr(0, 64)) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        out += plain ? c : '_';
    }
    // A leading dot gets a letter in front, so ".." becomes "b.." and cannot climb out of the
    // root; an empty name becomes "b".
    if (out.empty() || out[0] == '.') out.insert(out.begin(), 'b');
    return out;
}

std::string decimal(std::uint32_t v) {
    return std::to_string(v);
}

// A scratch folder next to the entries, so that the final rename stays on one file system.
fs::path makeScratch(const fs::path& dir) {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The leading dot keeps scratch folders apart from entries: find looks for names that
        // start with a version number.
        fs::path p = dir / (".tmp-" + hex(gen(), 16));
        // create_directory answers false when the name is already taken, which leads to another
        // try; other failures throw.
        if (fs::create_directory(p)) return p;
    }
    throw fs::filesystem_error("cannot make a scratch folder", dir,
                               std::make_error_code(std::errc::file_exists));
}

// Removes the scratch folder on every way out of fetch, exceptions included. Clearing the path
// disarms it. The error_code overload keeps remove_all from throwing inside a destructor.
struct ScratchGuard {
    fs::path path;
    ~ScratchGuard() {
        if (path.empty()) return;
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

BundleCacheStore::BundleCacheStore(fs::path root) : root_(std::move(root)) {}

std::string BundleCacheStore::bundleName(std::string_view locator) {
    std::string_view s = locator;
    // Only addresses lose their query; in a plain file path '?' and '#' are ordinary characters of
    // the name.
    if (const auto q = s.find_first_of("?#"); q != std::string_view::npos && StreamingData::isLocator(s))
        s = s.substr(0, q);
    while (!s.empty() && s.back() == '/') s.remove_suffix(1);
    const auto slash = s.find_last_of('/');
    return std::string(slash == std::string_view::npos ? s : s.substr(slash + 1));
}

fs::path BundleCacheStore::bundleDirectory(std::string_view locator) const {
    // The hash covers the whole locator, query included, so two addresses that both end in
    // "package" get different folders. The readable part in front may be cut or altered without
    // causing a clash.
    return root_ / (safeFolderName(bundleName(locator)) + "-" + hex(fnv1a(locator), 16));
}

std::string BundleCacheStore::entryName(int version, std::uint32_t crc) {
    // Version 3 with checksum 0x1f gives "3_0000001f".
    return std::to_string(version) + "_" + hex(crc, 8);
}

// Gives null for an entry that is missing, malformed or incomplete, so find can pass over it and
// fetch can replace it.
std::shared_ptr<AssetBundle> BundleCacheStore::readEntry(const fs::path& entry) const {
    std::ifstream in(entry / kEntryFile, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return nullptr;
    try {
        std::vector<AssetBundle::Scene> scenes;
        for (const auto& s : j.at("scenes")) {
            const std::string file = s.at("file").get<std::string>();
            // Entries are written by this class; a file name with a folder in it is not one of ours.
            if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..")
                return nullptr;
            AssetBundle::Scene scene{s.at("path").get<std::string>(), s.at("name").get<std::string>(),
                                     entry / file};
            std::error_code ec;
            // One lost scene file makes the whole entry count as damaged, which lets a new fetch
            // replace it.
            if (!fs::is_regular_file(scene.file, ec)) return nullptr;
            scenes.push_back(std::move(scene));
        }
        return std::make_shared<AssetBundle>(j.at("name").get<std::string>(), j.at("version").get<int>(),
                                             j.at("crc").get<std::uint32_t>(), entry, std::move(scenes));
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

std::shared_ptr<AssetBundle> BundleCacheStore::find(std::string_view locator, int version,
                                                    std::uint32_t crc) const {
    const fs::path dir = bundleDirectory(locator);
    if (!fs::exists(dir)) return nullptr;
    if (crc != 0) {
        const fs::path entry = dir / entryName(version, crc);
        return fs::is_directory(entry) ? readEntry(entry) : nullptr;
    }
    const std::string prefix = std::to_string(version) + "_";
    std::vector<fs::path> candidates;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        // For version 1 the prefix is "1_" and a matching name has 10 characters; "12_0000001f"
        // fails the comparison.
        if (e.is_directory() && n.size() == prefix.size() + 8 && n.compare(0, prefix.size(), prefix) == 0)
            candidates.push_back(e.path());
    }
    // Directory order is unspecified. Sorting makes the choice repeatable: the lowest checksum is
    // tried first, as fixed-width hex sorts like the numbers.
    std::sort(candidates.begin(), candidates.end());
    for (const auto& c : candidates)
        if (auto b = readEntry(c)) return b;
    return nullptr;
}

std::shared_ptr<AssetBundle> BundleCacheStore::fetch(std::string_view locator, int version, std::uint32_t crc,
                                                     const HttpOptions& options, const Progress& progress,
                                                     std::string& error) const {
    const std::string name = bundleName(locator);
    const std::string what = "AssetBundle '" + name + "'";
    try {
        const fs::path dir = bundleDirectory(locator);
        fs::create_directories(dir);
        ScratchGuard scratch{makeScratch(dir)};
        const fs::path bundleFile = scratch.path / kBundleFile;

        // A file path becomes a file URL, so local and remote bundles take the same download
        // route.
        const std::string url =
            StreamingData::isLocator(locator) ? std::string(locator) : HttpClient::fileUrl(fs::path(locator));
        bool stopped = false;
        const HttpResponse response =
            HttpClient::download(url, bundleFile, options, [&](const HttpProgress& p) {
                // The download fills the first 0.9 of the progress, so half a file reports 0.45.
                // Once the callback has answered false it is not asked again.
                if (progress && !progress(0.9f * p.fraction())) stopped = true;
                return !stopped;
            });
        // Tested before ok(), so that a stop is reported as a stop and not as a read failure.
        if (stopped || response.cancelled) {
            error = what + ": the request was stopped";
            return nullptr;
        }
        if (!response.ok()) {
            error = what + " could not be read from " + std::string(locator) + ": " + response.error;
            return nullptr;
        }

        std::string crcError;
        const auto actual = Crc32::ofFile(bundleFile, crcError);
        if (!actual) {
            error = what + ": " + crcError;
            return nullptr;
        }
        // Compared before the archive is opened, so a mismatching bundle is never parsed. A crc of
        // 0 means the caller expects no particular checksum.
        if (crc != 0 && *actual != crc) {
            error = what + " was rejected: CRC mismatch (expected " + decimal(crc) + ", the bundle has " +
                    decimal(*actual) + "); it was not cached";
            return nullptr;
        }

        BundleArchive archive;
        if (!archive.open(bundleFile)) {
            error = what + " is not a valid asset bundle: " + archive.error();
            return nullptr;
        }
        nlohmann::json scenes = nlohmann::json::array();
        for (std::size_t i = 0; i < archive.scenes().size(); ++i) {
            // With 4 scenes this reports 0.9, 0.925, 0.95 and 0.975. An empty list skips the loop,
            // so there is no division by zero.
            if (progress && !progress(0.9f + 0.1f * static_cast<float>(i) /
                                                 static_cast<float>(archive.scenes().size()))) {
                error = what + ": the request was stopped";
                return nullptr;
            }
            // Names come from the position, not from the archive, so they hold no folder and
            // cannot collide; readEntry relies on the former.
            const std::string file = "scene" + std::to_string(i) + ".json";
            std::string extractError;
            if (!archive.extractScene(i, scratch.path / file, extractError)) {
                error = what + " is not a valid asset bundle: " + extractError;
                return nullptr;
            }
            scenes.push_back(
                {{"path", archive.scenes()[i].path}, {"name", archive.scenes()[i].name}, {"file", file}});
        }
        // Stores the measured checksum, so an entry fetched with crc 0 can later be found by its
        // real one.
        const nlohmann::json entry = {{"locator", std::string(locator)},
                                      {"name", name},
                                      {"version", version},
                                      {"crc", *actual},
                                      {"scenes", scenes}};
        {
            std::ofstream out(scratch.path / kEntryFile, std::ios::binary | std::ios::trunc);
            out << entry.dump(2) << "\n";
            // Closing flushes the buffer, so a full disk shows up in the check below, before the
            // rename makes the entry visible.
            out.close();
            if (!out) {
                error = what + ": cannot write the cache entry in " + dir.string();
                return nullptr;
            }
        }

        const fs::path final = dir / entryName(version, *actual);
        std::error_code ec;
        // Renaming onto a folder that has files in it fails, so an existing entry is not
        // overwritten here.
        fs::rename(scratch.path, final, ec);
        if (ec && fs::is_directory(final) && !readEntry(final)) {
            // A damaged entry (files removed behind the cache's back) gives way to the new one.
            fs::remove_all(final);
            ec.clear();
            fs::rename(scratch.path, final, ec);
        }
        if (!ec) {
            // The folder now lives under its final name, so the guard has nothing left to remove.
            scratch.path.clear();
        } else if (!fs::is_directory(final)) {
            error = what + ": cannot store the cache entry " + final.string() + ": " + ec.message();
            return nullptr;
        }
        // When another request stored the same entry first, that one stands.
        if (auto bundle = readEntry(final)) return bundle;
        error = what + ": the cache entry " + final.string() + " is unreadable";
        return nullptr;
    } catch (const std::exception& e) {
        // File system calls without an error_code, and makeScratch, throw; here their failures
        // become the error text.
        error = what + ": " + e.what();
        return nullptr;
    }
}

bool BundleCacheStore::clear(std::string& error) const {
    std::error_code ec;
    // A root that does not exist is no error for remove_all, so clearing an empty cache succeeds.
    fs::remove_all(root_, ec);
    if (ec) {
        error = "cannot clear the bundle cache " + root_.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace bs
