/*
 * Keeps recent log lines in static lists and draws them as an in-game console, either as a window
 * with buttons or as a bare list. Lines arrive through StoreLog, which fills a full list and a
 * collapsed one with repeat counts. Init claims the single Instance and attaches the logger to the
 * engine log; update then applies settings and toggles visibility, and onGui draws what is stored.
 * The lists are optional and are created by whichever of StoreLog or DrawLogList needs them first,
 * since update discards them while the console is disabled.
 */
#include "sdk/support/QuorLoggerConsole.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/gui/GUI.h"
#include "platform/gui/GUILayout.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/Resources.h"
#include "platform/ui/GuiPictures.h"
#include "sdk/support/QuorLogTimestamp.h"
#include "sdk/support/QuorLogger.h"

namespace QuorLogging {

bs::Ref<QuorLoggerConsole> QuorLoggerConsole::Instance;
// While customCodeEnable is set, the cc values below replace the instance's own settings. The
// logger also reads both flags to decide whether to pass lines directly to StoreLog.
bool QuorLoggerConsole::customCodeEnable = false;
bool QuorLoggerConsole::customCodeIsInit = false;
bool QuorLoggerConsole::ccEnableConsole = false;
int QuorLoggerConsole::ccFontSize = 0;
bool QuorLoggerConsole::ccUseTimestamp = false;
bool QuorLoggerConsole::ccLightweightConsole = false;
bs::KeyCode QuorLoggerConsole::ccToggleKey = bs::KeyCode::None;
float QuorLoggerConsole::ccShakeAcceleration = 0;
// Static, so lines can be stored before a console instance exists.
std::optional<std::vector<QuorLoggerConsole::Log>> QuorLoggerConsole::logs;
std::optional<std::vector<QuorLoggerConsole::Log>> QuorLoggerConsole::collapsedLogs;
bs::GuiTextureId QuorLoggerConsole::checkboxTrueImage = 0;
bs::GuiTextureId QuorLoggerConsole::checkboxFalseImage = 0;
bool QuorLoggerConsole::checkboxImagesLoaded = false;
const bs::GuiContent QuorLoggerConsole::clearButtonGUIContent("Clear", "Clear the contents of the console.");
const bs::GuiContent QuorLoggerConsole::stackTraceButtonGUIContent("StackTrace", "Show log stack traces.");
const bs::GuiContent QuorLoggerConsole::collapseButtonGUIContent("Collapse", "Hide repeated messages.");

namespace {

constexpr const char* kCheckboxFolder = "Image/";

// The bytes of a raw image resource, or empty when there is none.
std::string imageResource(const std::string& name) {
    const std::string file = bs::Resources::findFile(name, {".png", ".jpg", ".jpeg"});
    if (file.empty()) return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that could not be opened leaves the stream failed and counts as no resource.
    return in ? bytes.str() : std::string();
}

}  // namespace

QuorLoggerConsole::QuorLoggerConsole()
    : titleBarRect(0, 0, 10000, static_cast<float>(bs::Screen::width() / 20)) {}

// Empties the lists but keeps them in existence, unlike the reset in update.
void QuorLoggerConsole::ClearLogs() {
    if (logs) logs->clear();
    if (collapsedLogs) collapsedLogs->clear();
}

void QuorLoggerConsole::StoreLog(const std::string& logString, const std::string& stackTrace,
                                 bs::LogType type) {
    if (!logs) logs.emplace();
    if (!collapsedLogs) collapsedLogs.emplace();
    // Makes room before the new line is added. With a limit of 100 and 100 lines stored, the range
    // up to end - 99 is the oldest line; 99 remain and the new one makes 100 again.
    if (logs->size() >= kMaxLogs) logs->erase(logs->begin(), logs->end() - (kMaxLogs - 1));
    if (collapsedLogs->size() >= kMaxLogs) {
        collapsedLogs->erase(collapsedLogs->begin(), collapsedLogs->end() - (kMaxLogs - 1));
    }

    // A line the logger stamped reads "[" + 19 characters + "] " + message.
    Log entry;
    std::optional<std::string> stamp;
    // The minimum is 2 + 19 + 1 = 22 characters, exactly the length of the stamp part. It keeps
    // both substr calls in range, and a line of just 22 characters gives an empty message.
    if (logString.size() >= 2 + QuorLogTimestamp::kLength + 1) {
        stamp = QuorLogTimestamp::parse(std::string_view(logString).substr(1, QuorLogTimestamp::kLength));
    }
    if (stamp) {
        // Keeping the stamp apart from the message lets equal messages logged at different times
        // collapse into one row.
        entry.timestamp = "[" + *stamp + "] ";
        entry.message = logString.substr(QuorLogTimestamp::kLength + 3);
    } else {
        entry.message = logString;
    }
    entry.stackTrace = stackTrace;
    entry.type = type;
    entry.logCount = 1;
    logs->push_back(entry);

    // Neither timestamp nor type is compared. Equal text logged first as a warning and then as an
    // error shares one collapsed row, which keeps the type it was created with.
    const auto same = [&](const Log& l) {
        return l.message == entry.message && l.stackTrace == entry.stackTrace;
    };
    // Counted afresh in the full list, which already holds the new line, so the result is at least
    // 1. Copies that have dropped off the full list no longer count: after five repeats with two
    // dropped, the row shows 3.
    const int count = static_cast<int>(std::count_if(logs->begin(), logs->end(), same));
    const auto found = std::find_if(collapsedLogs->begin(), collapsedLogs->end(), same);
    if (found == collapsedLogs->end()) {
        // A row that had dropped off the collapsed list can return here with a count above 1,
        // because its copies may still be in the full list.
        entry.logCount = count;
        collapsedLogs->push_back(std::move(entry));
    } else {
        found->logCount = count;
    }
}

// The stack trace replaces the message instead of following it. Collapsed rows omit the time
// because one row can stand for lines logged at several times.
std::string QuorLoggerConsole::RowText(const Log& entry, bool stackTrace, bool collapsed, bool timestamp) {
    if (stackTrace) return entry.stackTrace;
    if (!collapsed && timestamp) return entry.timestamp + entry.message;
    return entry.message;
}

// Runs in Init and again on each update while customCodeEnable is set, so a change made directly
// to one of these instance fields is overwritten by the next update.
void QuorLoggerConsole::applyCustomCodeSettings() {
    if (enableConsole != ccEnableConsole) enableConsole = ccEnableConsole;
    if (fontSize != ccFontSize) fontSize = ccFontSize;
    if (useTimestamp != ccUseTimestamp) useTimestamp = ccUseTimestamp;
    if (lightweight != ccLightweightConsole) lightweight = ccLightweightConsole;
    if (toggleKey != ccToggleKey) toggleKey = ccToggleKey;
    if (shakeAcceleration != ccShakeAcceleration) shakeAcceleration = ccShakeAcceleration;
}

void QuorLoggerConsole::Init() {
    // A later console, for example one in a newly loaded scene, removes its own game object and
    // leaves the first one and its subscription untouched.
    if (Instance && Instance.get() != this) {
        bs::destroy(gameObject());
        return;
    }
    Instance = this;
    bs::Engine::current().dontDestroyOnLoad(gameObject());
    // Must come before the enableConsole test, because it can change that setting.
    if (customCodeEnable) applyCustomCodeSettings();
    if (!enableConsole) {
        QuorLogger::DetachFromEngineLog();
        return;
    }
    QuorLogger::AttachToEngineLog();
    visible = true;
}

void QuorLoggerConsole::LoadCheckboxImages() {
    if (checkboxImagesLoaded) return;
    // Set before loading, so a failed attempt is not repeated and its warning appears only once.
    checkboxImagesLoaded = true;
    checkboxFalseAsset = imageResource(std::string(kCheckboxFolder) + "checkbox_false");
    checkboxTrueAsset = imageResource(std::string(kCheckboxFolder) + "checkbox_true");
    // Without an uploader no picture can be made. The images then stay 0, and the check below
    // tests only whether the files had any bytes.
    const bool drawn = bs::GuiPictures::hasUploader();
    checkboxFalseImage = drawn ? bs::GuiPictures::fromImageBytes(checkboxFalseAsset) : 0;
    checkboxTrueImage = drawn ? bs::GuiPictures::fromImageBytes(checkboxTrueAsset) : 0;

    std::string missing;
    const auto check = [&](const std::string& asset, bs::GuiTextureId image, const char* name) {
        if (!asset.empty() && (!drawn || image != 0)) return;
        // With both pictures missing the text becomes "Image/checkbox_false, Image/checkbox_true".
        missing += (missing.empty() ? "" : ", ") + std::string(kCheckboxFolder) + name;
    };
    check(checkboxFalseAsset, checkboxFalseImage, "checkbox_false");
    check(checkboxTrueAsset, checkboxTrueImage, "checkbox_true");
    if (missing.empty()) return;
    // Half a pair would tick only one state; both go plain instead.
    checkboxFalseImage = checkboxTrueImage = 0;
    bs::Log::warning("QuorLoggerConsole: check-box picture missing or unreadable (" + missing +
                     "); the check boxes are drawn plain");
}

void QuorLoggerConsole::start() {
    Init();
}

void QuorLoggerConsole::update() {
    if (customCodeEnable) applyCustomCodeSettings();
    if (!enableConsole) {
        visible = false;
        // Discards the stored lines and their memory for as long as the console is disabled.
        logs.reset();
        collapsedLogs.reset();
        return;
    }
    const bs::Vec3 a = bs::Input::acceleration();
    // The squared length of the acceleration is compared, which saves a square root, so
    // shakeAcceleration is a squared limit: a value of 4 triggers above a length of 2.
    if (bs::Input::getKeyDown(toggleKey) || a.x * a.x + a.y * a.y + a.z * a.z > shakeAcceleration) {
        visible = !visible;
        // Attachment follows visibility, so lines that reach the engine log while the console is
        // hidden are not delivered to it by the subscription.
        if (visible) {
            QuorLogger::AttachToEngineLog();
        } else {
            QuorLogger::DetachFromEngineLog();
        }
    }
}

bs::GuiRect QuorLoggerConsole::WindowPlacement(bs::GuiRect current, int screenWidth, int screenHeight,
                                               WindowSize size, float& bannerSpace) {
    // A height of 0 marks a window that has not been placed yet. After that only the size is
    // recomputed and x and y are kept, so a window that was moved stays where it is.
    if (current.height == 0) {
        current = bs::GuiRect(margin, margin, static_cast<float>(screenWidth - 2 * margin),
                              static_cast<float>(screenHeight - 2 * margin));
    }
    // Half size halves the longer side. On a 1080 by 1920 screen the height becomes 960 less both
    // margins; on 1920 by 1080 the width does. A square screen takes the second branch.
    if (screenHeight > screenWidth) {
        bannerSpace = current.height / 15;
        current.height = size == WindowSize::HalfSize
                             ? static_cast<float>(screenHeight / 2 - 2 * margin)
                             : static_cast<float>(screenHeight - 2 * margin) - bannerSpace;
    } else {
        bannerSpace = current.width / 15;
        current.width =
            static_cast<float>((size == WindowSize::HalfSize ? screenWidth / 2 : screenWidth) - 2 * margin);
        current.height = static_cast<float>(screenHeight - 2 * margin) - bannerSpace;
    }
    return current;
}

void QuorLoggerConsole::onGui() {
    if (!visible) return;
    // The lightweight form has no window and so no buttons; collapse, stack trace and size keep
    // their current values.
    if (lightweight) {
        DrawLogList();
        return;
    }
    const bs::Vec2 screen = bs::GUI::screenSize();
    windowRect = WindowPlacement(windowRect, static_cast<int>(screen.x), static_cast<int>(screen.y),
                                 windowSize, bannerSpace);
    // The returned rectangle is stored and becomes the input of the next placement.
    windowRect = bs::GUI::window(
        kWindowId, windowRect, [this](int) { ConsoleWindow(); }, bs::GuiContent(windowTitle));
}

void QuorLoggerConsole::ConsoleWindow() {
    DrawLogList();
    // DrawLogList leaves the colour of its last row set; without this the buttons would turn red
    // or yellow after an error or warning.
    bs::GUI::setContentColor(bs::Color{1, 1, 1, 1});

    // Button sizes follow the window width: at 900 wide a button is 60 high with a font size of
    // 30.
    const float h = windowRect.width / 15;
    if (!smallerButtonStyle) smallerButtonStyle = bs::GUI::skin().button;
    // Ties picture loading to the first drawing of the window, so the lightweight form never asks
    // for the pictures.
    if (!biggerButtonStyle) {
        biggerButtonStyle = bs::GUI::skin().button;
        LoadCheckboxImages();
    }
    smallerButtonStyle->fontSize = static_cast<int>(h * 0.5f);
    biggerButtonStyle->fontSize = static_cast<int>(h * 0.5f);

    using L = bs::GUILayout;
    L::beginHorizontal();
    // The caption shows the size in use before this click. The new size takes effect when onGui
    // next calls WindowPlacement.
    const bool fullScreen =
        L::toggle(windowSize == WindowSize::FullScreen, windowSize == WindowSize::HalfSize ? "1/2" : "FS",
                  *smallerButtonStyle,
                  {L::expandWidth(false), L::minHeight(h), L::maxHeight(h), L::minWidth(h), L::maxWidth(h)});
    windowSize = fullScreen ? WindowSize::FullScreen : WindowSize::HalfSize;
    isCollapsed = L::toggle(isCollapsed,
                            bs::GuiContent(" " + collapseButtonGUIContent.text,
                                           isCollapsed ? checkboxTrueImage : checkboxFalseImage,
                                           collapseButtonGUIContent.tooltip),
                            *biggerButtonStyle,
                            {L::expandWidth(false), L::minHeight(h), L::minWidth(h), L::maxHeight(h)});
    showStackTrace = L::toggle(showStackTrace, stackTraceButtonGUIContent, *biggerButtonStyle,
                               {L::expandWidth(false), L::minHeight(h), L::maxHeight(h)});
    if (L::button(clearButtonGUIContent, *biggerButtonStyle,
                  {L::expandWidth(true), L::minHeight(h), L::maxHeight(h)})) {
        // The list was drawn earlier in this call, so it appears empty from the next drawing on.
        ClearLogs();
    }
    L::endHorizontal();
    bs::GUI::dragWindow(titleBarRect);
}

void QuorLoggerConsole::DrawLogList() {
    if (!logs) logs.emplace();
    if (!collapsedLogs) collapsedLogs.emplace();
    using L = bs::GUILayout;
    // Copied so that a line logged while drawing cannot disturb the walk.
    const std::vector<Log> source = isCollapsed ? *collapsedLogs : *logs;
    scrollPosition = L::beginScrollView(scrollPosition);
    // The size is taken once, with the style: a later change of fontSize leaves the lines as they are.
    if (!labelStyle) {
        labelStyle = bs::GUI::skin().getStyle("label");
        labelStyle->fontSize = fontSize;
    }
    const float countSize = windowRect.width / 20;
    for (const Log& entry : source) {
        L::beginHorizontal();
        // The content colour persists between calls, so each row sets its own, ordinary lines
        // included; otherwise a line after an error would also be red.
        if (entry.type == bs::LogType::Error || entry.type == bs::LogType::Exception) {
            bs::GUI::setContentColor(bs::Color{1, 0, 0, 1});
        } else if (entry.type == bs::LogType::Warning) {
            bs::GUI::setContentColor(bs::Color{1, 0.92f, 0.016f, 1});
        } else {
            bs::GUI::setContentColor(bs::Color{1, 1, 1, 1});
        }
        const std::string text = RowText(entry, showStackTrace, isCollapsed, useTimestamp);
        if (lightweight) {
            // Without a window to bound it, the row is limited to half the screen, in whole
            // pixels: 1081 gives 540.
            L::label(text, *labelStyle,
                     {L::width(static_cast<float>(static_cast<int>(bs::GUI::screenSize().x) / 2))});
        } else {
            L::label(text, *labelStyle);
        }
        if (isCollapsed) {
            L::box(std::to_string(entry.logCount), *labelStyle,
                   {L::expandWidth(false), L::minHeight(countSize), L::minWidth(countSize)});
        }
        L::endHorizontal();
    }
    L::endScrollView();
}

// Exposes the same six settings that applyCustomCodeSettings can overwrite; run-time state such as
// visibility, window position and stored lines is left out.
void QuorLoggerConsole::fields(bs::FieldVisitor& v) {
    v.field("enableConsole", enableConsole);
    v.field("fontSize", fontSize);
    v.field("useTimestamp", useTimestamp);
    v.field("lightweight", lightweight);
    v.field("toggleKey", toggleKey);
    v.field("shakeAcceleration", shakeAcceleration);
}

}  // namespace QuorLogging
