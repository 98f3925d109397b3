/*
 * Turns a JSON file into the plugin's settings, keeping defaults where the script is silent or
 * wrong, so a faulty field costs one value and not the start. load() checks the file and hands its
 * text to parse(), which names unknown sections and then runs one SectionReader per section. A
 * reader method overwrites its target only after the value has passed its checks; otherwise it
 * leaves the default in place. Since a reader also remembers which keys it was asked for,
 * reportUnknown() must come after the last read of a section.
 */
#include "DesktopPluginScript.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"

namespace bs {
namespace {

using nlohmann::json;

// Reads one section of the script, naming every problem by its dotted path so a tester can find it.
class SectionReader {
public:
    SectionReader(const json& root, std::string section, std::string origin)
        : section_(std::move(section)), origin_(std::move(origin)) {
        // A missing section is normal and silent: object_ stays null and the reads find nothing.
        // Once set, object_ points into root, which must therefore outlive the reader.
        auto it = root.find(section_);
        if (it == root.end()) return;
        if (!it->is_object()) {
            problem(section_, "is not an object");
            return;
        }
        object_ = &*it;
    }

    void flag(const char* key, bool& out) {
        if (const json* v = find(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else problem(path(key), "is not true or false");
        }
    }

    // Both ends of the range are allowed; a value outside is refused rather than clamped.
    void seconds(const char* key, double& out) {
        if (const json* v = find(key)) {
            if (!v->is_number()) return problem(path(key), "is not a number");
            double d = v->get<double>();
            if (!std::isfinite(d) || d < 0 || d > DesktopPluginScript::kMaxSeconds)
                return problem(path(key), "is outside 0 to " + std::to_string(DesktopPluginScript::kMaxSeconds));
            out = d;
        }
    }

    void integer(const char* key, int& out, std::int64_t low, std::int64_t high) {
        if (const json* v = find(key)) {
            // A float with no fraction counts as whole: 3.0 gives 3, while 3.5 is refused.
            bool whole = v->is_number_integer() ||
                         (v->is_number_float() && std::isfinite(v->get<double>()) &&
                          std::floor(v->get<double>()) == v->get<double>());
            if (!whole) return problem(path(key), "is not a whole number");
            // Unsigned is asked first, because is_number_integer() is true for it too and
            // 18446744073709551615 read as signed would become -1. As a double it stays above the
            // range.
            double d = v->is_number_unsigned()  ? static_cast<double>(v->get<std::uint64_t>())
                       : v->is_number_integer() ? static_cast<double>(v->get<std::int64_t>())
                                                : v->get<double>();
            if (d < static_cast<double>(low) || d > static_cast<double>(high))
                return problem(path(key), "is outside " + std::to_string(low) + " to " + std::to_string(high));
            // The range check must come first, as casting a double that does not fit an int is
            // undefined; callers must keep their limits within an int.
            out = static_cast<int>(d);
        }
    }

    void text(const char* key, std::string& out) {
        if (const json* v = find(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else problem(path(key), "is not a text");
        }
    }

    void choice(const char* key, std::string& out, std::initializer_list<const char*> allowed) {
        // Starts from the default, so with a default from the list, an absent key or a value that
        // is not a text passes below without a second message.
        std::string value = out;
        text(key, value);
        for (const char* a : allowed)
            if (value == a) {
                out = value;
                return;
            }
        // For example, "cancelled" as the sharing result lands here, since that list has
        // "canceled"; out keeps its default.
        std::string list;
        for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + "\"" + a + "\"";
        problem(path(key), "is not one of " + list);
    }

    void texts(const char* key, std::vector<std::string>& out) {
        const json* v = find(key);
        if (!v) return;
        if (!v->is_array()) return problem(path(key), "is not a list");
        // Collected aside so that one wrong element leaves the whole default list, not half of a
        // new one.
        std::vector<std::string> values;
        for (const json& e : *v) {
            if (!e.is_string()) return problem(path(key), "holds something other than texts");
            values.push_back(e.get<std::string>());
        }
        out = std::move(values);
    }

    // Names every key that no reader asked for, so a misspelt field does not pass unnoticed.
    void reportUnknown() {
        if (!object_) return;
        for (auto it = object_->begin(); it != object_->end(); ++it) {
            bool known = false;
            for (const std::string& k : asked_) known = known || k == it.key();
            if (!known) problem(path(it.key()), "is not a field of the script");
        }
    }

private:
    const json* find(const char* key) {
        // Noted before the section is searched, so the key counts as known whatever its value
        // turns out to be.
        asked_.emplace_back(key);
        if (!object_) return nullptr;
        auto it = object_->find(key);
        return it == object_->end() ? nullptr : &*it;
    }
    std::string path(const std::string& key) const { return section_ + "." + key; }
    void problem(const std::string& where, const std::string& what) {
        Log::error("Desktop plugin script " + origin_ + ": " + where + " " + what + "; its default applies");
    }

    std::string section_;
    std::string origin_;
    const json* object_ = nullptr;
    std::vector<std::string> asked_;
};

// The fields that banner, interstitial and rewarded video have in common; reading them through the
// section's own reader makes them known to its reportUnknown().
void readAd(SectionReader& r, DesktopPluginScript::Ad& ad) {
    r.flag("available", ad.available);
    r.seconds("readyDelay", ad.readyDelay);
    r.seconds("reloadDelay", ad.reloadDelay);
    r.seconds("retryDelay", ad.retryDelay);
}

// The largest value an int32 holds, for fields without a tighter limit.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

}  // namespace

DesktopPluginScript DesktopPluginScript::parse(const std::string& text, const std::string& origin) {
    DesktopPluginScript s;
    // The false turns exceptions off: broken text gives a discarded value, which is tested before
    // anything else.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        Log::error("Desktop plugin script " + origin + " is not valid JSON; the defaults apply");
        return s;
    }
    if (!root.is_object()) {
        Log::error("Desktop plugin script " + origin + " is not a JSON object; the defaults apply");
        return s;
    }
    // Must match the sections read below; one left out here would be applied and still be reported
    // as unknown.
    const char* sections[] = {"banner", "interstitial", "rewardedVideo", "overlay", "policy", "internet",
                              "sharing", "ads"};
    // An unknown section is only reported; the known ones still apply.
    for (auto it = root.begin(); it != root.end(); ++it) {
        bool known = false;
        for (const char* k : sections) known = known || it.key() == k;
        if (!known)
            Log::error("Desktop plugin script " + origin + ": " + it.key() + " is not a section of the script");
    }

    SectionReader banner(root, "banner", origin);
    readAd(banner, s.banner);
    banner.integer("width", s.banner.width, 0, 100000);
    banner.integer("height", s.banner.height, 0, 100000);
    banner.reportUnknown();

    SectionReader inter(root, "interstitial", origin);
    readAd(inter, s.interstitial);
    inter.flag("commercial", s.interstitial.commercial);
    inter.seconds("countdown", s.interstitial.countdown);
    inter.seconds("closableAfter", s.interstitial.closableAfter);
    inter.integer("minimumGap", s.interstitial.minimumGap, 0, kIntMax);
    inter.flag("showOnNewScene", s.interstitial.showOnNewScene);
    inter.reportUnknown();

    SectionReader video(root, "rewardedVideo", origin);
    readAd(video, s.rewardedVideo);
    video.seconds("countdown", s.rewardedVideo.countdown);
    video.integer("reward", s.rewardedVideo.reward, 0, kIntMax);
    video.reportUnknown();

    SectionReader overlay(root, "overlay", origin);
    overlay.text("title", s.overlay.title);
    overlay.text("text", s.overlay.text);
    overlay.seconds("autoCloseAfter", s.overlay.autoCloseAfter);
    overlay.reportUnknown();

    SectionReader policy(root, "policy", origin);
    policy.flag("available", s.policy.available);
    policy.seconds("readyDelay", s.policy.readyDelay);
    policy.flag("consentRequired", s.policy.consentRequired);
    policy.flag("registerRequired", s.policy.registerRequired);
    policy.text("privacyUrl", s.policy.privacyUrl);
    policy.text("eulaUrl", s.policy.eulaUrl);
    policy.text("tosUrl", s.policy.tosUrl);
    policy.text("baseText", s.policy.baseText);
    policy.text("registerText", s.policy.registerText);
    // The only answer offered here is accept, whereas the register dialog below can also be
    // declined.
    policy.choice("headlessBase", s.policy.headlessBase, {"accept"});
    policy.choice("headlessRegister", s.policy.headlessRegister, {"accept", "decline"});
    policy.seconds("headlessAnswerDelay", s.policy.headlessAnswerDelay);
    policy.reportUnknown();

    SectionReader internet(root, "internet", origin);
    internet.flag("offline", s.internet.offline);
    internet.text("probeUrl", s.internet.probeUrl);
    internet.seconds("probeTimeout", s.internet.probeTimeout);
    internet.reportUnknown();

    SectionReader sharing(root, "sharing", origin);
    sharing.texts("networks", s.sharing.networks);
    sharing.choice("result", s.sharing.result, {"complete", "canceled", "error"});
    sharing.reportUnknown();

    SectionReader ads(root, "ads", origin);
    ads.text("switchResult", s.ads.switchResult);
    ads.reportUnknown();
    return s;
}

DesktopPluginScript DesktopPluginScript::load(const std::string& path) {
    std::error_code ec;
    // False for a folder as well as for a missing file; ec keeps the test from throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::error("Desktop plugin script " + path + " is missing; the defaults apply");
        return {};
    }
    // Asked before reading, so an oversized file is not loaded into memory; one of exactly
    // kMaxFileBytes passes.
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        Log::error("Desktop plugin script " + path + " is larger than " + std::to_string(kMaxFileBytes) +
                   " bytes; the defaults apply");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened fails here. An empty one passes, and parse() then reports it
    // as invalid JSON.
    if (!in && !in.eof()) {
        Log::error("Desktop plugin script " + path + " cannot be read; the defaults apply");
        return {};
    }
    return parse(text.str(), path);
}

}  // namespace bs
