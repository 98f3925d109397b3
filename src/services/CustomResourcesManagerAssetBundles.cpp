#include "services/CustomResourcesManagerAssetBundles.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/AssetBundleCache.h"
#include "platform/bundle/AssetBundleModule.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/net/StreamingData.h"
#include "platform/scene/SceneManager.h"
#include "sdk/support/QuorJSON.h"
#include "sdk/support/QuorLogger.h"
#include "sdk/support/QuorNumberText.h"

namespace CustomCode {

namespace {

using QuorUtils::QuorJsonValue;
using QuorUtils::QuorNumberText;

// The result is a view into the caller's text, so it must not outlive that text. Input of nothing
// but blanks gives an empty view, which the number parsers below refuse.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The text of a member of the description; throws with the reason when there is none.
std::string memberText(const QuorJsonValue& json, const char* key) {
    if (!json.isTable()) throw std::runtime_error("info.json is not a JSON object.");
    const QuorJsonValue* v = json.find(key);
    if (!v)
        throw std::runtime_error(std::string("The given key '") + key +
                                 "' was not present in the dictionary.");
    return v->text();
}

// The whole trimmed text has to be the number: "12abc" stops from_chars early and is refused.
// from_chars ignores the locale, so the decimal sign is always a point, and it accepts "inf" and
// "nan", which is why isfinite is tested too.
double parseDouble(const std::string& text) {
    const std::string_view t = trim(text);
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        throw std::runtime_error("Input string '" + text + "' was not in a correct format.");
    return v;
}

std::int32_t parseInt32(const std::string& text) {
    if (const auto v = QuorNumberText::parseInt32(text)) return *v;
    throw std::runtime_error("Input string '" + text + "' was not in a correct format for a 32-bit integer.");
}

std::uint32_t parseUInt32(const std::string& text) {
    std::string_view t = trim(text);
    // from_chars takes no plus sign, so one is dropped first. A minus sign fails for an unsigned
    // type, and 4294967296 fails as out of range instead of wrapping to 0.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    std::uint32_t v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
        throw std::runtime_error("Input string '" + text +
                                 "' was not in a correct format for an unsigned 32-bit integer.");
    return v;
}

}  // namespace

bs::Ref<CustomResourcesManagerAssetBundles> CustomResourcesManagerAssetBundles::Instance;
std::string CustomResourcesManagerAssetBundles::outputPath;
// Read only when the load has ended, so a name set while it is still running counts.
std::string CustomResourcesManagerAssetBundles::nextSceneName;
QuorLogging::QuorLogger* CustomResourcesManagerAssetBundles::quorLogger = nullptr;
bs::Event<float> CustomResourcesManagerAssetBundles::loadingProgress;
bs::Event<std::string> CustomResourcesManagerAssetBundles::loadingSpeed;
bs::Event<std::string> CustomResourcesManagerAssetBundles::loadingTime;

void CustomResourcesManagerAssetBundles::fields(bs::FieldVisitor& v) {
    v.field("packagesCount", packagesCount);
}

void CustomResourcesManagerAssetBundles::Log(const std::string& message) const {
    if (quorLogger) quorLogger->Log(message);
}

void CustomResourcesManagerAssetBundles::LogError(const std::string& message) const {
    if (quorLogger) quorLogger->LogError(message);
}

std::string CustomResourcesManagerAssetBundles::GetPlatform() {
    // The text becomes a folder of the bundle path, so it must match the folder name in the
    // streaming data exactly. Platforms without a case of their own use the Linux folder.
    switch (bs::Application::platform()) {
        case bs::RuntimePlatform::OSXPlayer:
            return "OSX";
        case bs::RuntimePlatform::WindowsPlayer:
            return "Windows";
        case bs::RuntimePlatform::IPhonePlayer:
            return "iOS";
        case bs::RuntimePlatform::Android:
            return "Android";
        case bs::RuntimePlatform::WSAPlayerX64:
            return "WSA";
        case bs::RuntimePlatform::WebGLPlayer:
            return "WebGL";
        case bs::RuntimePlatform::LinuxPlayer:
        case bs::RuntimePlatform::LinuxEditor:
            return "Linux";
    }
    return "Linux";
}

std::string CustomResourcesManagerAssetBundles::StreamingAssetsPathPrefix() {
    // Tested before the platform, because LinuxEditor has no case below and would end up without a
    // prefix.
    if (bs::Application::isEditor()) return "file://";
    switch (bs::Application::platform()) {
        case bs::RuntimePlatform::OSXPlayer:
        case bs::RuntimePlatform::IPhonePlayer:
        case bs::RuntimePlatform::WSAPlayerX64:
            return "file://";
        default:
            return "";
    }
}

std::string CustomResourcesManagerAssetBundles::GetAssetBundlePath(bool isForEditor) {
    const std::string base = bs::StreamingData::path();
    const std::string folder =
        bs::StreamingData::combine(bs::StreamingData::combine(base, ASSETBUNDLES_FOLDER_NAME), GetPlatform());
    // A streaming folder that is already a locator (inside a package, or served) takes no prefix.
    if (isForEditor || bs::StreamingData::isLocator(base)) return folder;
    return StreamingAssetsPathPrefix() + folder;
}

const char* CustomResourcesManagerAssetBundles::SizeUnitName(SizeUnit unit) {
    switch (unit) {
        case SizeUnit::B:
            return "B";
        case SizeUnit::KB:
            return "KB";
        case SizeUnit::MB:
            return "MB";
        case SizeUnit::GB:
            return "GB";
    }
    return "B";
}

double CustomResourcesManagerAssetBundles::RoundHalfEven(double value, int digits) {
    // nearbyint follows the current rounding mode, which by default sends a half to the even side:
    // 0.125 with 2 digits becomes 12.5, then 12, then 0.12, while 0.375 gives 0.38.
    const double scale = std::pow(10.0, digits);
    return std::nearbyint(value * scale) / scale;
}

void CustomResourcesManagerAssetBundles::ConvertSize() {
    // Expects size to be counted in sizeUnit on entry. Each step rounds before the next test, so
    // 1048575 bytes become 1023.999, rounded to 1024 KB, and then 1 MB. Zero stays in bytes.
    while (sizeUnit != SizeUnit::GB && size / 1024 >= 1) {
        sizeUnit = static_cast<SizeUnit>(static_cast<int>(sizeUnit) + 1);
        size = RoundHalfEven(size / 1024, 2);
    }
}

void CustomResourcesManagerAssetBundles::ReadInfo(std::string_view text) {
    const QuorJsonValue json = QuorUtils::QuorJSON::JsonDecode(text);
    // Each key has its own try block, so one bad entry does not keep the others from being read.
    // The exception text tells a missing key from a value that does not parse.
    try {
        size = parseDouble(memberText(json, "size"));
    } catch (const std::exception& e) {
        LogError(std::string("Key 'size' not found at info.json!\n") + e.what());
    }
    ConvertSize();
    try {
        version = parseInt32(memberText(json, "version"));
    } catch (const std::exception& e) {
        LogError(std::string("Key 'version' not found at info.json!\n") + e.what());
    }
    try {
        checksum = parseUInt32(memberText(json, "checksum"));
    } catch (const std::exception& e) {
        LogError(std::string("Key 'checksum' not found at info.json!\n") + e.what());
    }
}

std::string CustomResourcesManagerAssetBundles::SpeedText(float progress) const {
    // currentLoadingTime starts at 0.01, which keeps this divisor above zero before the first
    // timer tick, provided packagesCount is positive.
    const double per = static_cast<double>(currentLoadingTime * static_cast<float>(packagesCount));
    const double v = RoundHalfEven(size * progress / per, 1);
    // The rounded value decides: 1.04 becomes 1 and takes the KB branch. With size 2, progress 0.1
    // and 4.01 seconds, v rounds to 0 and the text shows 2000 * 0.1 / 4.01, about 49.9 KB/s.
    if (v > 1) return QuorNumberText::general(v) + " MB/s";
    return QuorNumberText::general(RoundHalfEven(size * 1000 * progress / per, 1)) + " KB/s";
}

// Divides what is left by the average rate so far; size cancels out, so its unit does not matter.
// With size 50, progress 0.25, 10.01 seconds and one package, 37.5 remain at about 1.249 per
// second, which gives "00:30".
std::string CustomResourcesManagerAssetBundles::TimeText(float progress) const {
    const double per = static_cast<double>(currentLoadingTime * static_cast<float>(packagesCount));
    // The share still to come is worked out in float, as the progress itself is.
    const double remaining = size * static_cast<double>(1.0f - progress / static_cast<float>(packagesCount));
    const double rate = size * progress / per;
    // A rate of zero makes this infinite or NaN, so the check below has to come before the cast to
    // an integer.
    const double estimate = RoundHalfEven(remaining / rate, 0);
    // Nothing has arrived yet (or the size is unknown): there is no estimate to show.
    if (!(rate > 0) || !std::isfinite(estimate) || std::fabs(estimate) > 2147483647.0) return "--:--";
    const long long total = static_cast<long long>(estimate);
    // There is no hours part: 125 seconds show as "02:05" and 3725 as "62:05". A negative
    // estimate, possible once progress passes packagesCount, shows as "00:00".
    const long long minutes = total > -60 ? total / 60 : 0;
    const long long seconds = total >= 0 ? total % 60 : 0;
    char out[48];
    std::snprintf(out, sizeof out, "%02lld:%02lld", minutes, seconds);
    return out;
}

void CustomResourcesManagerAssetBundles::start() {
    if (Instance && Instance.get() != this) {
        // The loader lives on the start-up host's object: a second loader goes, the host stays.
        bs::destroy(*this);
        return;
    }
    Instance = this;
    bs::AssetBundleModule::install(bs::Engine::current());
    // Runs in the editor copy the bundle again instead of reusing one from an earlier run.
    if (bs::Application::isEditor()) bs::AssetBundleCache::clearCache();
    // Must be set before the routine starts, which builds the paths of both the description and
    // the package from it.
    outputPath = GetAssetBundlePath(false);
    startRoutine(LoadSequence());
}

void CustomResourcesManagerAssetBundles::onDisable() {
    // The timer callback and the routines use this component, so none of them may go on after it
    // is disabled.
    www.reset();
    stopAllRoutines();
    cancelInvoke();
}

bs::Routine CustomResourcesManagerAssetBundles::LoadSequence() {
    {
        // The wait condition holds a reference to this request, so it has to stay alive across the
        // suspension; the enclosing block releases it before the bundle load begins.
        bs::HttpRequest info =
            bs::StreamingData::readAsync(bs::StreamingData::combine(outputPath, INFO_FILE_NAME));
        // Named awaiters throughout: g++ 12 may destroy temporaries of a co_await expression twice.
        bs::WaitAwaiter read = bs::Wait::until([&info] { return info.isDone(); });
        co_await read;
        // A failed read does not stop the sequence: the load goes on with the defaults, version 1
        // and checksum 0.
        const bs::StreamingData::ReadResult result = bs::StreamingData::toReadResult(info.wait());
        if (!result.ok)
            LogError(result.error);
        else
            ReadInfo(result.data);
        Log("AssetBundle size: " + QuorNumberText::general(size) + " " + SizeUnitName(sizeUnit) +
            ", version: " + std::to_string(version));
    }

    const std::string package = bs::StreamingData::combine(outputPath, PACKAGE_NAME);
    // If the query throws, isCached stays false and the bundle is handled as a cache miss.
    try {
        isCached = bs::AssetBundleCache::isVersionCached(package, version, checksum);
    } catch (const std::exception& e) {
        bs::Log::error(e.what());
        LogError(std::string("AssetBundle loading error!\n") + e.what());
    }

    // A miss empties the whole cache, other versions included, before the new copy is requested.
    if (!isCached) bs::AssetBundleCache::clearCache();
    www = bs::AssetBundleCache::loadFromCacheOrDownload(package, version, checksum);
    // On a cache hit neither the reporter nor the timer starts, so listeners receive no progress
    // events at all.
    if (!isCached) {
        startRoutine(ReportProgress());
        invokeRepeating([this] { currentLoadingTime += 1; }, 1.f, 1.f, "loadingTime");
    }
    // onDisable can reset www during the wait, so it is tested before isDone and again afterwards;
    // in that case the sequence ends without opening a scene.
    bs::WaitAwaiter loaded = bs::Wait::until([this] { return !www || www->isDone(); });
    co_await loaded;
    if (!www) co_return;

    // None of these outcomes ends the sequence: after an error or an empty bundle the next scene
    // is still opened.
    if (www->error().empty() && www->assetBundle()) {
        const std::vector<std::string> scenes = www->assetBundle()->getAllScenePaths();
        if (!scenes.empty()) {
            std::string message = "AssetBundle successfully cached: \n";
            for (const auto& path : scenes) {
                // The slash is kept, so "Assets/Scenes/Main.unity" is listed as "/Main.unity".
                const auto slash = path.find_last_of('/');
                message += (slash == std::string::npos ? path : path.substr(slash)) + "\n";
            }
            Log(message);
        } else {
            LogError("AssetBundle is empty!");
        }
    } else if (!www->error().empty()) {
        LogError(www->error());
    }
    cancelInvoke("loadingTime");
    // Comes after the last use of www here and makes the loop in ReportProgress end at its next
    // check.
    www.reset();

    // With no scene named, the host has already opened the loading scene itself.
    if (!nextSceneName.empty()) bs::SceneManager::loadScene(nextSceneName);
    bs::destroy(*this);
}

bs::Routine CustomResourcesManagerAssetBundles::ReportProgress() {
    while (www) {
        const float p = www->progress();
        loadingProgress.raise(p);
        // The event always holds its do-nothing handler; more than that is a listener.
        if (loadingSpeed.size() > 1) loadingSpeed.raise(SpeedText(p));
        loadingTime.raise(TimeText(p));
        bs::WaitAwaiter frame = bs::Wait::nextFrame();
        co_await frame;
    }
}

}  // namespace CustomCode
