/*
 * Opens a bundle as a read-only zip, checks its manifest and unpacks single scenes to disk. open
 * goes from the archive's structure to the manifest's format and then to its scene list, and the
 * first thing wrong ends it through fail. scenes_ is filled only after the whole list has passed,
 * and extractScene takes an index into it. Both read entries through readEntry, which caps the
 * unpacked size.
 */
#include "platform/bundle/BundleArchive.h"

#include <fstream>
#include <set>

#include <zip.h>
#include <nlohmann/json.hpp>

namespace bs {

struct BundleArchive::Impl {
    zip_t* zip = nullptr;
    // zip_discard closes the archive without writing anything back. Once the handle is stored
    // here, resetting impl_ is all it takes to release it.
    ~Impl() {
        if (zip) zip_discard(zip);
    }
};

namespace {

// Reads a whole entry of at most `limit` bytes.
bool readEntry(zip_t* zip, zip_uint64_t index, std::uint64_t limit, std::string& out, std::string& error) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, index, 0, &st) != 0) {
        error = zip_strerror(zip);
        return false;
    }
    // The size counts only when libzip marks it as known. This turns an oversized entry away
    // before anything is unpacked.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > limit) {
        error = "entry '" + std::string(st.name ? st.name : "") + "' is larger than " +
                std::to_string(limit) + " bytes";
        return false;
    }
    zip_file_t* f = zip_fopen_index(zip, index, 0);
    if (!f) {
        error = zip_strerror(zip);
        return false;
    }
    out.clear();
    char buffer[64 * 1024];
    for (;;) {
        // Pieces of at most 64 KiB are checked before they are appended. With a limit of 100000, a
        // first piece of 65536 bytes fits, and a second one would make 131072 and is refused.
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            // The text belongs to the open entry, so it is copied out before the entry is closed.
            error = zip_file_strerror(f);
            zip_fclose(f);
            return false;
        }
        if (n == 0) break;
        // The size in the directory may lie; the limit holds for what is really unpacked.
        if (out.size() + static_cast<std::uint64_t>(n) > limit) {
            error = "entry is larger than " + std::to_string(limit) + " bytes";
            zip_fclose(f);
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    // Closing checks the entry's CRC once everything was read.
    if (zip_fclose(f) != 0) {
        error = "entry is damaged";
        return false;
    }
    return true;
}

}  // namespace

// Defined here because destroying or replacing impl_ needs the complete Impl, which only this file
// has.
BundleArchive::BundleArchive() = default;
BundleArchive::~BundleArchive() = default;
BundleArchive::BundleArchive(BundleArchive&&) noexcept = default;
BundleArchive& BundleArchive::operator=(BundleArchive&&) noexcept = default;

// Brings the object to one failed state, with a message, no scenes and no archive, and returns
// false so that open can return the call directly.
bool BundleArchive::fail(std::string message) {
    error_ = std::move(message);
    scenes_.clear();
    impl_.reset();
    return false;
}

std::string BundleArchive::sceneNameOf(std::string_view path) {
    const auto slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    constexpr std::string_view ext = ".json";
    // "Assets/Scenes/Bonus.json" gives "Bonus". A bare ".json", "Bonus.txt" and "Bonus.JSON" give
    // an empty name, which open rejects.
    if (file.size() <= ext.size() || file.substr(file.size() - ext.size()) != ext) return {};
    return std::string(file.substr(0, file.size() - ext.size()));
}

bool BundleArchive::open(const std::filesystem::path& file) {
    impl_.reset();
    scenes_.clear();
    error_.clear();
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare its directory with the entries' headers, so an
    // inconsistent archive fails at once. There is no handle to ask then, and the reason comes
    // from the code.
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        std::string message = std::string("not a zip archive (") + zip_error_strerror(&e) + ")";
        zip_error_fini(&e);
        return fail(std::move(message));
    }
    // From here on impl_ owns the handle, so the returns through fail below also close the
    // archive.
    impl_ = std::make_unique<Impl>();
    impl_->zip = zip;

    const zip_int64_t manifestIndex = zip_name_locate(zip, std::string(kManifestName).c_str(), 0);
    if (manifestIndex < 0) return fail("the archive has no " + std::string(kManifestName));
    std::string text, error;
    if (!readEntry(zip, static_cast<zip_uint64_t>(manifestIndex), 1024 * 1024, text, error))
        return fail(std::string(kManifestName) + ": " + error);

    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches.
    nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object())
        return fail(std::string(kManifestName) + " is not a JSON object");
    const auto format = manifest.find("format");
    // The type is tested before the value is read, so a format given as a string or as 1.0 is
    // refused and not converted.
    if (format == manifest.end() || !format->is_number_integer() || format->get<long long>() != kFormat)
        return fail(std::string(kManifestName) +
                    ": unknown format (expected \"format\": " + std::to_string(kFormat) + ")");
    const auto list = manifest.find("scenes");
    if (list == manifest.end() || !list->is_array())
        return fail(std::string(kManifestName) + ": \"scenes\" is not a list");

    std::vector<Scene> scenes;
    std::set<std::string> names;
    for (const auto& item : *list) {
        if (!item.is_string()) return fail(std::string(kManifestName) + ": a scene path is not a string");
        Scene s;
        s.path = item.get<std::string>();
        s.name = sceneNameOf(s.path);
        if (s.name.empty()) return fail("'" + s.path + "' is not a scene file (.json)");
        // Scenes are later looked up by name alone, so "A/Bonus.json" and "B/Bonus.json" cannot
        // share a bundle.
        if (!names.insert(s.name).second) return fail("two scenes are named '" + s.name + "'");
        // Checked while opening, so a manifest that lists an absent scene fails before any scene
        // is unpacked.
        if (zip_name_locate(zip, s.path.c_str(), 0) < 0)
            return fail("scene '" + s.path + "' is not in the archive");
        scenes.push_back(std::move(s));
    }
    scenes_ = std::move(scenes);
    return true;
}

bool BundleArchive::extractScene(std::size_t index, const std::filesystem::path& file,
                                 std::string& error) const {
    // After a failed open there is no archive and the list is empty, so each index ends here.
    if (!impl_ || index >= scenes_.size()) {
        error = "no such scene";
        return false;
    }
    const zip_int64_t at = zip_name_locate(impl_->zip, scenes_[index].path.c_str(), 0);
    std::string bytes;
    // A negative index must not reach the cast to unsigned; the short circuit keeps readEntry from
    // running then, and the message is filled in below.
    if (at < 0 || !readEntry(impl_->zip, static_cast<zip_uint64_t>(at), kMaxEntryBytes, bytes, error)) {
        if (at < 0) error = "not in the archive";
        error = "scene '" + scenes_[index].path + "': " + error;
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the stream is tested only afterwards; a disk that
    // fills up may show no error before this.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace bs
