/*
 * Writes a bundle as a zip archive: a JSON manifest with the format number and the scene paths,
 * then each scene's text under its path. The file is written by zip_close, so an earlier error
 * only discards the pending archive, while a failed close also removes the output.
 */
#include "platform/bundle/AssetBundleBuilder.h"

#include <zip.h>
#include <nlohmann/json.hpp>

#include "platform/bundle/BundleArchive.h"

namespace bs {

namespace {

bool addText(zip_t* zip, const std::string& name, const std::string& text) {
    // The source takes its own copy, since the archive is written only when it is closed.
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    if (!src) return false;
    zip_source_begin_write(src);
    zip_source_write(src, text.data(), text.size());
    zip_source_commit_write(src);
    // A successful add hands the source over to the archive; after a failed one it still belongs
    // to this function and has to be freed here.
    if (zip_file_add(zip, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(src);
        return false;
    }
    return true;
}

}  // namespace

bool AssetBundleBuilder::build(const std::filesystem::path& output, const std::vector<SceneFile>& scenes,
                               std::string& error) {
    std::error_code ec;
    std::filesystem::remove(output, ec);
    int code = 0;
    zip_t* zip = zip_open(output.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        error = "cannot create " + output.string();
        return false;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& s : scenes) list.push_back(s.path);
    const nlohmann::json manifest = {{"format", BundleArchive::kFormat}, {"scenes", list}};
    bool ok = addText(zip, std::string(BundleArchive::kManifestName), manifest.dump(2) + "\n");
    // Once one add fails the rest are skipped, so the archive's error text still describes that
    // first failure.
    for (const auto& s : scenes) ok = ok && addText(zip, s.path, s.text);
    if (!ok) {
        error = zip_strerror(zip);
        zip_discard(zip);
        return false;
    }
    if (zip_close(zip) != 0) {
        error = zip_strerror(zip);
        // A failed zip_close leaves the archive open, so it must still be released.
        zip_discard(zip);
        std::filesystem::remove(output, ec);
        return false;
    }
    return true;
}

}  // namespace bs
