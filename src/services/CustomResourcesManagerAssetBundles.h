#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bundle/AssetBundleRequest.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace QuorLogging {
class QuorLogger;
}

namespace CustomCode {

// Brings the asset bundle of the streaming data ("AssetBundles/<platform>/package", described by
// "info.json" beside it) into the bundle cache, reports the copy's progress, speed and remaining time,
// logs the bundle's scenes and then opens nextSceneName and removes itself. Added by the start-up host.
class CustomResourcesManagerAssetBundles : public bs::Component {
public:
    enum class SizeUnit { B = 0, KB = 1, MB = 2, GB = 3 };

    static constexpr std::string_view ASSETBUNDLES_FOLDER_NAME = "AssetBundles";
    static constexpr std::string_view PACKAGE_NAME = "package";
    static constexpr std::string_view PACKAGE_MANIFEST = "package.manifest";
    static constexpr std::string_view INFO_FILE_NAME = "info.json";

    static bs::Ref<CustomResourcesManagerAssetBundles> Instance;
    // The bundle folder as a locator.
    static std::string outputPath;
    // Set by the start-up host every frame.
    static std::string nextSceneName;
    // The start-up host's logger ("CustomResourceManager: "); nothing is written while it is null.
    static QuorLogging::QuorLogger* quorLogger;

    static bs::Event<float> loadingProgress;
    static bs::Event<std::string> loadingSpeed;
    static bs::Event<std::string> loadingTime;

    bs::AssetBundleRequestPtr www;
    int packagesCount = 1;
    int version = 1;
    std::uint32_t checksum = 0;
    double size = 0;  // bytes until converted
    SizeUnit sizeUnit = SizeUnit::B;
    float currentLoadingTime = 0.01f;
    bool isCached = false;

    void fields(bs::FieldVisitor& v) override;
    void start() override;
    void onDisable() override;

    // The bundle folder, with the locator prefix of the platform unless isForEditor.
    static std::string GetAssetBundlePath(bool isForEditor);
    static std::string GetPlatform();
    static std::string StreamingAssetsPathPrefix();
    static const char* SizeUnitName(SizeUnit unit);

    // Reads "size", "version" and "checksum" of the description; a key that fails keeps its value.
    void ReadInfo(std::string_view json);
    // Bytes to the largest unit (up to GB) that keeps the value at 1 or more, to the nearest 0.01.
    void ConvertSize();
    std::string SpeedText(float progress) const;
    std::string TimeText(float progress) const;

    // Rounds to `digits` decimals, an exact half to the even neighbour.
    static double RoundHalfEven(double value, int digits);

private:
    bs::Routine LoadSequence();
    bs::Routine ReportProgress();
    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;
};

}  // namespace CustomCode
