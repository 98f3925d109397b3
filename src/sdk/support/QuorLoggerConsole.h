#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/math.h"
#include "platform/gui/GuiContent.h"
#include "platform/gui/GuiRect.h"
#include "platform/gui/GuiStyle.h"
#include "platform/input/KeyCode.h"

namespace QuorLogging {

// The on-screen console: the most recent log lines of a debug build, in full or collapsed with a count
// per distinct line. One instance on a persistent object; the start-up host pushes the "cc" settings.
class QuorLoggerConsole : public bs::Component {
public:
    enum class WindowSize { FullScreen = 0, HalfSize = 1 };

    // One console entry.
    struct Log {
        std::string timestamp;  // "[" date-time "] ", or empty
        std::string message;
        std::string stackTrace;
        bs::LogType type = bs::LogType::Log;
        int logCount = 1;  // equal entries; 1 in the full list
    };

    static constexpr std::size_t kMaxLogs = 30;
    static constexpr const char* windowTitle = "QuorLoggerConsole";
    static constexpr int margin = 20;
    static constexpr int kWindowId = 123456;

    bool enableConsole = false;
    int fontSize = 25;
    bool useTimestamp = false;
    bool lightweight = false;
    bs::KeyCode toggleKey = bs::KeyCode::BackQuote;
    float shakeAcceleration = 5.0f;
    std::string checkboxTrueAsset;   // image bytes
    std::string checkboxFalseAsset;  // image bytes
    bs::Vec2 scrollPosition{0, 0};
    bool visible = false;
    bool isCollapsed = false;
    bool showStackTrace = false;
    WindowSize windowSize = WindowSize::FullScreen;
    bs::GuiRect titleBarRect;
    bs::GuiRect windowRect;
    float bannerSpace = 0;
    std::optional<bs::GuiStyle> labelStyle;
    std::optional<bs::GuiStyle> smallerButtonStyle;
    std::optional<bs::GuiStyle> biggerButtonStyle;

    static bs::Ref<QuorLoggerConsole> Instance;
    static bool customCodeEnable;
    static bool customCodeIsInit;
    static bool ccEnableConsole;
    static int ccFontSize;
    static bool ccUseTimestamp;
    static bool ccLightweightConsole;
    static bs::KeyCode ccToggleKey;
    static float ccShakeAcceleration;
    // Absent until first needed; clearing enableConsole makes them absent again.
    static std::optional<std::vector<Log>> logs;
    static std::optional<std::vector<Log>> collapsedLogs;
    static bs::GuiTextureId checkboxTrueImage;
    static bs::GuiTextureId checkboxFalseImage;
    // Set once the two pictures have been looked for; clearing it makes the next window load them again.
    static bool checkboxImagesLoaded;
    static const bs::GuiContent clearButtonGUIContent;
    static const bs::GuiContent stackTraceButtonGUIContent;
    static const bs::GuiContent collapseButtonGUIContent;

    QuorLoggerConsole();

    static void ClearLogs();
    // Stores one entry: both lists keep their newest kMaxLogs entries; the collapsed list keeps the
    // first entry of each distinct message and stack trace with the count of equal entries in the full list.
    static void StoreLog(const std::string& logString, const std::string& stackTrace, bs::LogType type);
    // The text of an entry as its row shows it.
    static std::string RowText(const Log& entry, bool showStackTrace, bool collapsed, bool useTimestamp);
    // The window for this pass: placed at the margin when it has no height yet, then sized for the
    // screen's orientation and the size mode, keeping room for a banner (stored in bannerSpace).
    static bs::GuiRect WindowPlacement(bs::GuiRect current, int screenWidth, int screenHeight,
                                       WindowSize size, float& bannerSpace);

    void Init();
    // Reads the raw image resources "Image/checkbox_false" and "Image/checkbox_true" into the two assets
    // and makes the check-box pictures from them, once. When either is missing or does not decode, both
    // pictures stay empty (the check boxes are drawn plain) and one warning says so. Without a renderer
    // (headless play) the pictures are empty too, with no warning.
    void LoadCheckboxImages();

    void start() override;
    void update() override;
    void onGui() override;
    void fields(bs::FieldVisitor& v) override;

private:
    void applyCustomCodeSettings();
    void ConsoleWindow();
    void DrawLogList();
};

}  // namespace QuorLogging
