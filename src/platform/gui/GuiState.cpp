/*
 * Runs GUI passes on an ImGui context of its own and turns widget calls into drawn, hit-tested
 * rectangles. Between beginPass and endPass, frames_ is a stack of open screens, windows, groups,
 * scroll views and areas; the top frame gives the origin, layout node and flow position for the
 * next call. Layout calls add nodes to a tree and take their rectangle from the previous pass
 * where one matches, or from the flow position otherwise. endPass closes open frames, renders, and
 * only then solves the recorded trees. current_ points to the state whose pass is open.
 */
#include "platform/gui/GuiState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/core/Log.h"

namespace bs {

namespace {

// Given both to ImGui's style and to the layout trees, so the solver reserves the width the bars
// really take.
constexpr float kScrollbarSize = 12;

// NoBringToFrontOnFocus keeps this full-screen window behind the GUI windows when it is clicked.
// kWindowFlags leaves that flag out, so a clicked window comes to the front.
constexpr ImGuiWindowFlags kScreenFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus |
    ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
constexpr ImGuiWindowFlags kWindowFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                          ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav;

ImVec2 im(Vec2 v) {
    return ImVec2(v.x, v.y);
}
Vec2 vec(ImVec2 v) {
    return Vec2(v.x, v.y);
}

// Padding, borders and spacing are zero so that ImGui adds no offsets of its own: positions come
// from the rectangles computed here, and a non-zero WindowPadding could shift content against
// them.
void configureStyle(ImGuiStyle& s) {
    s.WindowPadding = ImVec2(0, 0);
    s.WindowBorderSize = 0;
    s.ChildBorderSize = 0;
    s.PopupBorderSize = 0;
    s.FrameBorderSize = 0;
    s.WindowRounding = 0;
    s.ChildRounding = 0;
    s.ScrollbarRounding = 0;
    s.WindowMinSize = ImVec2(1, 1);
    s.ItemSpacing = ImVec2(0, 0);
    s.ItemInnerSpacing = ImVec2(0, 0);
    s.ScrollbarSize = kScrollbarSize;
    s.Colors[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0.25f);
    s.Colors[ImGuiCol_ScrollbarGrab] = ImVec4(0.55f, 0.55f, 0.58f, 0.8f);
    s.Colors[ImGuiCol_ScrollbarGrabHovered] = ImVec4(0.65f, 0.65f, 0.68f, 0.9f);
    s.Colors[ImGuiCol_ScrollbarGrabActive] = ImVec4(0.75f, 0.75f, 0.78f, 1);
}

// Keeps caller mistakes (NaN, huge values) away from ImGui, which asserts or overflows on them.
GuiRect sane(const GuiRect& r) {
    // NaN and infinities become 0 and finite values are held within a million either way, so 5e9
    // becomes 1e6. Negative sizes pass through; callers handle those themselves.
    auto clampTo = [](float v) { return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.f; };
    return {clampTo(r.x), clampTo(r.y), clampTo(r.width), clampTo(r.height)};
}

}  // namespace

GuiState* GuiState::current_ = nullptr;

GuiState::GuiState(const GuiContext::Options& options) : pointer_(-FLT_MAX, -FLT_MAX) {
    // ImGui's current context is global, so the one in use before is remembered and put back at
    // the end. If there was none, the new one stays current.
    ImGuiContext* before = ImGui::GetCurrentContext();
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from writing its settings and log files to disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    configureStyle(ImGui::GetStyle());
    // The font must exist before the painter, which keeps a pointer to it. The measuring callback
    // captures this, so the object must stay at its address.
    font_ = std::make_unique<GuiFont>(io.Fonts, options.fontPath, options.fontPixelSize);
    painter_ = std::make_unique<GuiPainter>(font_->font());
    measure_ = [this](const std::string& text, float size, float wrap) {
        return painter_->measure(text, size, wrap);
    };
    if (before) ImGui::SetCurrentContext(before);
}

GuiState::~GuiState() {
    // Without this, forCall would go on handing out a destroyed state.
    if (current_ == this) current_ = nullptr;
    ImGui::DestroyContext(imgui_);
}

void GuiState::makeCurrent() const {
    if (ImGui::GetCurrentContext() != imgui_) ImGui::SetCurrentContext(imgui_);
}

// Gives the state whose pass is open, or null after logging an error. Each call name is reported
// only once per process, so a misplaced call made in every frame does not flood the log.
GuiState* GuiState::forCall(const char* call) {
    if (current_) return current_;
    static std::unordered_set<std::string> reported;
    if (reported.insert(call).second) Log::error(std::string(call) + " called outside a GUI pass; ignored");
    return nullptr;
}

void GuiState::setPointer(Vec2 position, bool down) {
    const bool finite = std::isfinite(position.x) && std::isfinite(position.y);
    // ImGui reads -FLT_MAX as no mouse, so a NaN or infinite position means the pointer is
    // nowhere. The values reach ImGui at the next beginPass.
    pointer_ = finite ? position : Vec2(-FLT_MAX, -FLT_MAX);
    pointerDown_ = down;
}

void GuiState::beginPass(int screenWidth, int screenHeight, float deltaTime) {
    if (inPass_) {
        Log::error("GuiContext: beginPass while a pass is open; closing that pass first");
        endPass();
    }
    if (current_ && current_ != this) {
        Log::error("GuiContext: another context's pass is still open; closing it first");
        current_->endPass();
    }
    // Has to follow the two recoveries above, because endPass makes its own context the current
    // one, and the input below must go to this one.
    makeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    screenSize_ =
        Vec2(static_cast<float>(std::max(0, screenWidth)), static_cast<float>(std::max(0, screenHeight)));
    io.DisplaySize = im(screenSize_);
    // ImGui requires a positive time step, so a zero, negative or non-finite delta becomes a tenth
    // of a millisecond.
    io.DeltaTime = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime : 1e-4f;
    io.MousePos = im(pointer_);
    io.MouseDown[0] = pointerDown_;
    io.MouseWheel = std::isfinite(wheel_) ? wheel_ : 0;
    // Cleared once used, so the same wheel movement does not scroll again in the next pass.
    wheel_ = 0;
    ImGui::NewFrame();

    drawData_ = nullptr;
    records_.clear();
    layouts_.clear();
    idUses_.clear();
    windowIds_.clear();
    // Swapping before clearing makes the last pass's scroll positions the reference for
    // beginScrollView. A view not shown in that pass is missing there, so the caller's position is
    // applied to it again.
    scrollLastShown_.swap(scrollShown_);
    scrollShown_.clear();
    color = contentColor = backgroundColor = Color{1, 1, 1, 1};
    tooltip.clear();
    componentKey_.clear();
    inComponent_ = false;
    lastRect_ = {};

    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    // Size 0 would ask ImGui to fit the window to its contents, so an empty screen still gets one
    // pixel each way.
    ImGui::SetNextWindowSize(ImVec2(std::max(1.f, screenSize_.x), std::max(1.f, screenSize_.y)),
                             ImGuiCond_Always);
    ImGui::Begin("##bs_gui_screen", nullptr, kScreenFlags);
    screenWindow_ = ImGui::GetCurrentWindow();
    inPass_ = true;
    current_ = this;
}

void GuiState::endPass() {
    if (!inPass_) {
        Log::error("GuiContext: endPass without an open pass");
        return;
    }
    makeCurrent();
    // Groups, areas and scroll views still open must be popped first; their child windows and clip
    // rectangles have to be closed before End closes the screen window.
    closeFrames(0, "the GUI pass");
    ImGui::End();
    ImGuiContext& g = *imgui_;
    // True while a widget is hovered or held, or while the pointer is over a GUI window. Bare
    // screen does not count, and neither does a scroll view lying directly on the screen, as its
    // root is screenWindow_. ActiveId keeps the answer true when a drag leaves its widget.
    wantsPointer_ = g.HoveredId != 0 || g.ActiveId != 0 ||
                    (g.HoveredWindow != nullptr && g.HoveredWindow->RootWindow != screenWindow_);
    ImGui::Render();
    drawData_ = ImGui::GetDrawData();

    // Solved only now that all nodes of the pass are recorded; the next pass takes its rectangles
    // from the result.
    layouts_.solve(measure_);
    lastRecords_.swap(records_);
    records_.clear();
    inPass_ = false;
    current_ = nullptr;
}

void GuiState::beginComponent(std::uint64_t key) {
    if (!inPass_) return;
    if (inComponent_) endComponent();
    inComponent_ = true;
    // Remembers the stack height, so endComponent closes only what this component left open, and
    // layoutFrame can tell that the component has no frame yet.
    componentDepth_ = frames_.size();
    // The prefix separates the layouts of different components: key 12 lays out under
    // "c12/screen", key 13 under "c13/screen".
    componentKey_ = "c" + std::to_string(key) + "/";
    color = contentColor = backgroundColor = Color{1, 1, 1, 1};
}

void GuiState::endComponent() {
    if (!inPass_ || !inComponent_) return;
    closeFrames(componentDepth_, "onGui");
    inComponent_ = false;
    componentKey_.clear();
    // Tints a component sets end with it and do not colour the next one.
    color = contentColor = backgroundColor = Color{1, 1, 1, 1};
}

int GuiState::openRoot(const std::string& key, float width, float height, const GuiOffset& padding) {
    return layouts_.open(key, width, height, padding, kScrollbarSize);
}

// Gives the frame that automatic layout adds to, opening a screen frame first when nothing is open
// or the current component has opened nothing. Callers finish with the reference before they push
// a frame of their own.
GuiFrame& GuiState::layoutFrame() {
    if (frames_.empty() || (inComponent_ && frames_.size() == componentDepth_)) {
        GuiFrame f;
        f.kind = GuiFrame::Kind::Screen;
        f.root = openRoot(componentKey_ + "screen", screenSize_.x, screenSize_.y, {});
        // 0 is the root node of the same layout in the last pass; -1 says that pass had no such
        // layout.
        f.previous = layouts_.previous(f.root) ? 0 : -1;
        f.rect = {0, 0, screenSize_.x, screenSize_.y};
        frames_.push_back(f);
    }
    return frames_.back();
}

// Items and spaces advance the flow at once. Groups and scroll views pass false and advance their
// parent in popFrame, as a group without a solved rectangle knows its extent only at its end.
GuiLayoutRoots::Placed GuiState::place(GuiFrame& f, int node, GuiLayoutTree::Kind kind, bool advanceNow) {
    const GuiLayoutRoots::Placed p = layouts_.place(f.root, f.node, f.previous, node, kind, f.flow);
    if (advanceNow) advance(f, p.rect);
    return p;
}

// Moves the flow past r along the frame's axis, never backwards: in a vertical frame with the flow
// at y 10, a widget at y 10 and 20 high moves it to 30. reach keeps the farthest corner on both
// axes, from which popFrame derives sizes.
void GuiState::advance(GuiFrame& f, const GuiRect& r) {
    if (f.horizontal)
        f.flow.x = std::max(f.flow.x, r.xMax());
    else
        f.flow.y = std::max(f.flow.y, r.yMax());
    f.reach = glm::max(f.reach, Vec2(r.xMax(), r.yMax()));
}

// Searches from the innermost frame outwards, so widgets in groups within a window still get its
// id; -1 means no window.
int GuiState::windowId() const {
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
        if (it->kind == GuiFrame::Kind::Window) return it->windowId;
    return -1;
}

// A style size of 0 or less takes the skin's size, and the result is kept between 1 and 1024.
float GuiState::fontSizeOf(const GuiStyle& style) const {
    return static_cast<float>(std::clamp(style.fontSize > 0 ? style.fontSize : skin.fontSize, 1, 1024));
}

Vec2 GuiState::measure(std::string_view text, float fontSize, float wrapWidth) const {
    return painter_->measure(text, fontSize, wrapWidth);
}

Vec2 GuiState::calcSize(const GuiStyle& style, const GuiContent& content) const {
    return painter_->contentSize(style, content, fontSizeOf(style));
}

float GuiState::calcHeight(const GuiStyle& style, const GuiContent& content, float width) const {
    return painter_->contentHeight(style, content, fontSizeOf(style), width);
}

// These two touch only this context's atlas, so they are safe while another context's pass is open.
GuiContext::FontAtlas GuiState::fontAtlas() const {
    GuiContext::FontAtlas a;
    unsigned char* pixels = nullptr;
    imgui_->IO.Fonts->GetTexDataAsRGBA32(&pixels, &a.width, &a.height);
    a.rgba = pixels;
    return a;
}

void GuiState::setFontTextureId(GuiTextureId id) {
    imgui_->IO.Fonts->SetTexID(reinterpret_cast<ImTextureID>(id));
}

// True when nothing of the rectangle can show. Touching edges count as clipped: with a clip from 0
// to 100, a widget starting at 100 is hidden.
bool GuiState::currentWindowClips(const GuiRect& screen) const {
    const ImRect clip = ImGui::GetCurrentWindowRead()->ClipRect;
    return !(screen.xMax() > clip.Min.x && screen.x < clip.Max.x && screen.yMax() > clip.Min.y &&
             screen.y < clip.Max.y);
}

void GuiState::record(GuiWidgetKind kind, const std::string& text, const GuiRect& screen, bool visible,
                      bool value) {
    records_.push_back({kind, text, screen, visible, value, windowId()});
}

bool GuiState::interact(GuiWidgetKind kind, const GuiRect& screen, const GuiContent& content, bool* hovered,
                        bool* held, bool* visible) {
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    const ImRect bb(screen.x, screen.y, screen.xMax(), screen.yMax());
    // ImGui derives a window's content size from CursorMaxPos. Growing it even for hidden widgets
    // lets a scroll view reach those outside its visible part.
    w->DC.CursorMaxPos = ImMax(w->DC.CursorMaxPos, bb.Max);
    // Identified by kind, text, picture and how often that triple came before in this window, so a button
    // keeps its identity while other widgets come and go around it between press and release.
    ImGuiID id = ImHashData(&kind, sizeof kind, w->ID);
    if (!content.text.empty()) id = ImHashData(content.text.data(), content.text.size(), id);
    id = ImHashData(&content.image, sizeof content.image, id);
    // Counted before the visibility test, so scrolling one of two equal "OK" buttons out of view
    // does not change the number, and so the identity, of the other.
    const int occurrence = idUses_[id]++;
    id = ImHashData(&occurrence, sizeof occurrence, id);
    // ImGui uses 0 for no item, so a hash that comes out as 0 is replaced.
    if (id == 0) id = 1;
    *hovered = *held = false;
    *visible = ImGui::ItemAdd(bb, id);
    if (!*visible || screen.width <= 0 || screen.height <= 0) return false;
    // With flags 0 a click is reported on release over the widget, not on the press.
    return ImGui::ButtonBehavior(bb, id, hovered, held, 0);
}

void GuiState::paint(const GuiRect& screen, const GuiContent& content, const GuiStyle& style,
                     const GuiStyleState& state) {
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    // Takes the window's clip as narrowed by open areas, so widgets are cut at the area's edge.
    const ImRect clip = w->ClipRect;
    painter_->draw(w->DrawList, screen, content, style, state, fontSizeOf(style), tint(),
                   {clip.Min.x, clip.Min.y, clip.GetWidth(), clip.GetHeight()});
}

// Draws a widget that cannot be pressed. It is never registered as an ImGui item, so it takes no
// press from widgets it overlaps, and it looks the same when hovered.
void GuiState::box(GuiWidgetKind kind, const GuiRect& requested, const GuiContent& content,
                   const GuiStyle& style) {
    const GuiRect rect = sane(requested);
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    const GuiRect screen = rect.translated(spaceOrigin());
    w->DC.CursorMaxPos = ImMax(w->DC.CursorMaxPos, ImVec2(screen.xMax(), screen.yMax()));
    const bool visible = !currentWindowClips(screen);
    if (visible) {
        // The window test keeps a box covered by another GUI window from setting the tooltip.
        const bool hovered =
            ImGui::IsWindowHovered() &&
            ImGui::IsMouseHoveringRect(im(screen.position()), ImVec2(screen.xMax(), screen.yMax()));
        if (hovered && !content.tooltip.empty()) tooltip = content.tooltip;
        paint(screen, content, style, GuiPainter::pickState(style, false, false, false));
    }
    record(kind, content.text, screen, visible, false);
}

bool GuiState::pressable(GuiWidgetKind kind, const GuiRect& requested, const GuiContent& content,
                         const GuiStyle& style, bool on) {
    const GuiRect rect = sane(requested);
    const GuiRect screen = rect.translated(spaceOrigin());
    bool hovered, held, visible;
    const bool clicked = interact(kind, screen, content, &hovered, &held, &visible);
    // Shows a toggle in its new state within the pass of the click: on and clicked gives off, off
    // and clicked gives on. A button is never shown as on.
    const bool shownOn = kind == GuiWidgetKind::Toggle && on != clicked;
    if (visible) {
        if (hovered && !content.tooltip.empty()) tooltip = content.tooltip;
        // The pressed look goes away while the pointer is dragged off the widget, where a release
        // would not click it.
        paint(screen, content, style, GuiPainter::pickState(style, shownOn, hovered, held && hovered));
    }
    record(kind, content.text, screen, visible, kind == GuiWidgetKind::Toggle ? shownOn : clicked);
    return clicked;
}

bool GuiState::button(const GuiRect& rect, const GuiContent& content, const GuiStyle& style) {
    return pressable(GuiWidgetKind::Button, rect, content, style, false);
}

bool GuiState::toggle(const GuiRect& rect, bool value, const GuiContent& content, const GuiStyle& style) {
    return pressable(GuiWidgetKind::Toggle, rect, content, style, value) ? !value : value;
}

// Draws the window at the given rectangle and returns it moved by this pass's drag. The position
// is forced in each pass, so the caller must pass the result back next time or the window will not
// move.
GuiRect GuiState::window(int id, const GuiRect& requested, const std::function<void(int)>& draw,
                         const GuiContent& title, const GuiStyle& style) {
    const GuiRect rect = sane(requested);
    if (!windowIds_.insert(id).second) {
        Log::error("GUI.Window: id " + std::to_string(id) +
                   " is used twice in one pass; the second is not drawn");
        return rect;
    }
    const std::string name = "##bs_window_" + std::to_string(id);
    ImGui::SetNextWindowPos(im(rect.position()), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(std::max(1.f, rect.width), std::max(1.f, rect.height)), ImGuiCond_Always);
    ImGui::Begin(name.c_str(), nullptr, kWindowFlags);
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    const bool focused = ImGui::IsWindowFocused();
    const GuiStyleState state = GuiPainter::pickState(style, focused, false, false);
    painter_->drawBackground(w->DrawList, rect, state.background, tint());
    GuiStyle titleStyle = style;
    titleStyle.padding = {style.padding.left, style.padding.right, 0, 0};
    // Keeps the column of the style's alignment but takes the middle row: UpperCenter, in column
    // 1, becomes 3 + 1 = 4. With the vertical padding at zero, the title is centred in the strip
    // above the content.
    titleStyle.alignment = static_cast<TextAnchor>(3 + static_cast<int>(style.alignment) % 3);
    titleStyle.wordWrap = false;
    GuiStyleState titleState = state;
    titleState.background = {};
    painter_->draw(w->DrawList, {rect.x, rect.y, rect.width, style.padding.top}, title, titleStyle,
                   titleState, fontSizeOf(style), tint(), rect);

    GuiFrame f;
    f.kind = GuiFrame::Kind::Window;
    // Made from the window id without the component's prefix, so the layout follows the id
    // whichever component draws it.
    f.root = openRoot("w" + std::to_string(id), rect.width, rect.height, style.padding);
    f.previous = layouts_.previous(f.root) ? 0 : -1;
    f.origin = rect.position();
    f.rect = {0, 0, rect.width, rect.height};
    f.padding = style.padding;
    f.flow = f.reach = {style.padding.left, style.padding.top};
    f.windowId = id;
    f.titleHeight = style.padding.top;
    frames_.push_back(f);
    record(GuiWidgetKind::Window, title.text, rect, true, false);
    // Taken after the push, so closeFrames stops above the window's own frame, which finish still
    // needs.
    const std::size_t depth = frames_.size();

    auto finish = [&] {
        GuiFrame& self = frames_.back();
        // Without a dragWindow call the title strip moves the window. It is added after the
        // content because ImGui gives the pointer to the item submitted first, so a button in the
        // strip still gets its press.
        if (!self.dragDeclared) dragArea(self, {0, 0, rect.width, self.titleHeight});
        const Vec2 delta = self.dragDelta;
        frames_.pop_back();
        ImGui::End();
        return delta;
    };
    try {
        if (draw) draw(id);
    } catch (...) {
        closeFrames(depth, "a window function that threw");
        // Must also run when draw throws: a missing End or a leftover frame would upset the rest
        // of the pass.
        finish();
        throw;
    }
    closeFrames(depth, "the window function");
    return rect.translated(finish());
}

// The rectangle is relative to the window's corner, not to any group or area open inside it.
// Movement adds up in dragDelta, which window applies when it finishes.
void GuiState::dragArea(GuiFrame& window, const GuiRect& local) {
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    const GuiRect screen = local.translated(window.origin);
    const ImRect bb(screen.x, screen.y, screen.xMax(), screen.yMax());
    const ImGuiID id = w->GetID("##bs_drag_window");
    if (!ImGui::ItemAdd(bb, id) || screen.width <= 0 || screen.height <= 0) return;
    bool hovered = false, held = false;
    ImGui::ButtonBehavior(bb, id, &hovered, &held, ImGuiButtonFlags_PressedOnClick);
    // The press itself does not move the window; every later pass while held moves it with the pointer.
    if (held && !ImGui::IsMouseClicked(0)) window.dragDelta += vec(ImGui::GetIO().MouseDelta);
}

void GuiState::dragWindow(const GuiRect* area) {
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        if (it->kind != GuiFrame::Kind::Window) continue;
        // Stops window from adding its default title strip, so the caller's choice replaces it.
        // Without an area the whole window can be dragged.
        it->dragDeclared = true;
        dragArea(*it, area ? *area : GuiRect{0, 0, it->rect.width, it->rect.height});
        return;
    }
    Log::error("GUI.DragWindow called outside a window function; ignored");
}

GuiRect GuiState::layoutItem(const GuiContent& content, const GuiStyle& style,
                             std::span<const GuiLayoutOption> options) {
    GuiFrame& f = layoutFrame();
    GuiLayoutTree& tree = layouts_.tree(f.root);
    const float size = fontSizeOf(style);
    GuiLayoutTree::ItemText text{content.text, size, content.image != 0 ? size : 0.f, style.wordWrap};
    const int node = tree.addItem(f.node, std::move(text), style.padding, style.margin, style.stretchWidth,
                                  style.stretchHeight, options, measure_);
    // The node just recorded only affects the next pass; the rectangle returned now comes from
    // place, and it also moves the flow on.
    lastRect_ = place(f, node, GuiLayoutTree::Kind::Item, true).rect;
    return lastRect_;
}

// Spaces are nodes like items, so they take up a position among their parent's children and push
// later widgets along.
void GuiState::layoutSpace(float pixels, bool flexible) {
    GuiFrame& f = layoutFrame();
    GuiLayoutTree& tree = layouts_.tree(f.root);
    const int node = flexible ? tree.addFlexibleSpace(f.node) : tree.addSpace(f.node, pixels);
    place(f, node, flexible ? GuiLayoutTree::Kind::FlexibleSpace : GuiLayoutTree::Kind::Space, true);
}

void GuiState::beginGroup(bool horizontal, const GuiStyle* style, std::span<const GuiLayoutOption> options) {
    GuiFrame& parent = layoutFrame();
    GuiLayoutTree& tree = layouts_.tree(parent.root);
    const GuiOffset padding = style ? style->padding : GuiOffset{};
    const auto kind = horizontal ? GuiLayoutTree::Kind::Horizontal : GuiLayoutTree::Kind::Vertical;
    const int node = tree.addGroup(parent.node, kind, padding, style ? style->margin : GuiOffset{},
                                   style && style->stretchWidth, style && style->stretchHeight, options);
    const GuiLayoutRoots::Placed p = place(parent, node, kind, false);
    GuiFrame g;
    g.kind = GuiFrame::Kind::Group;
    g.root = parent.root;
    g.node = node;
    g.previous = p.previous;
    g.horizontal = horizontal;
    // Without a matching node from the last pass the group has no solved size, and popFrame
    // measures what was drawn instead.
    g.fallback = p.previous < 0;
    g.origin = parent.origin;
    g.rect = p.rect;
    g.padding = padding;
    // The content starts inside the padding: a group at x 10 with left padding 6 puts its first
    // child at 16. The origin stays the parent's, because group rectangles are in the same space
    // as the parent's.
    g.flow = g.reach = {p.rect.x + padding.left, p.rect.y + padding.top};
    const GuiRect screen = p.rect.translated(parent.origin);
    if (style) {
        ImGuiWindow* w = ImGui::GetCurrentWindow();
        painter_->drawBackground(w->DrawList, screen, style->normal.background, tint());
    }
    record(horizontal ? GuiWidgetKind::Horizontal : GuiWidgetKind::Vertical, {}, screen,
           !currentWindowClips(screen), false);
    frames_.push_back(g);
}

void GuiState::endGroup(bool horizontal) {
    // Both the kind and the direction must match, so a stray EndVertical does not close a
    // horizontal group or an area.
    if (frames_.empty() || frames_.back().kind != GuiFrame::Kind::Group ||
        frames_.back().horizontal != horizontal) {
        Log::error(std::string(horizontal ? "GUILayout.EndHorizontal" : "GUILayout.EndVertical") +
                   ": no such group is open; ignored");
        return;
    }
    popFrame();
}

Vec2 GuiState::beginScrollView(Vec2 position, const GuiStyle& style,
                               std::span<const GuiLayoutOption> options) {
    GuiFrame& parent = layoutFrame();
    GuiLayoutTree& tree = layouts_.tree(parent.root);
    const int node = tree.addGroup(parent.node, GuiLayoutTree::Kind::ScrollView, {}, style.margin,
                                   style.stretchWidth, style.stretchHeight, options);
    const GuiLayoutRoots::Placed p = place(parent, node, GuiLayoutTree::Kind::ScrollView, false);
    const GuiRect view = p.rect;
    const GuiRect screen = view.translated(parent.origin);
    ImGuiWindow* outer = ImGui::GetCurrentWindow();
    painter_->drawBackground(outer->DrawList, screen, style.normal.background, tint());
    record(GuiWidgetKind::ScrollView, {}, screen, !currentWindowClips(screen), false);

    // The identity is built from the layout's key and the node's number, so it holds as long as
    // the same layout calls come before the view.
    const ImGuiID id = ImHashData(&node, sizeof node, ImHashStr(layouts_.key(parent.root).c_str()));
    // A NaN or infinite coordinate counts as 0, and negative ones are raised to 0.
    const Vec2 wanted = glm::max(Vec2(0, 0), glm::vec2(std::isfinite(position.x) ? position.x : 0,
                                                       std::isfinite(position.y) ? position.y : 0));
    // Compares the caller's position with the one shown last pass, allowing half a pixel for
    // rounding. If 40 was shown and the caller passes 40 back, nothing is forced; passing 0 jumps
    // to the start.
    const auto shown = scrollLastShown_.find(id);
    // Only a position the caller changed is pushed in; otherwise the wheel and the scroll bars own it.
    if (shown == scrollLastShown_.end() ||
        glm::any(glm::greaterThan(glm::abs(shown->second - wanted), Vec2(0.5f))))
        ImGui::SetNextWindowScroll(im(wanted));
    ImGui::SetCursorScreenPos(im(screen.position()));
    // In ImGui a child size of 0 means all the remaining room, so an empty view is given one
    // pixel.
    ImGui::BeginChildEx(nullptr, id, ImVec2(std::max(1.f, view.width), std::max(1.f, view.height)), false,
                        ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoNav);
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    const Vec2 scroll = vec(w->Scroll);
    scrollShown_[id] = scroll;
    // Recorded for the solver at the end of the pass, which can then leave room for the bars that
    // are showing.
    tree.setScrollbars(node, w->ScrollbarX, w->ScrollbarY);

    GuiFrame s;
    s.kind = GuiFrame::Kind::ScrollView;
    s.root = parent.root;
    // Children go into the view's single content node, not into the view's node itself; the same
    // step is taken in the last pass's tree.
    s.node = tree.node(node).children.front();
    s.previous = p.previous >= 0 ? layouts_.previous(parent.root)->node(p.previous).children.front() : -1;
    s.fallback = p.previous < 0;
    // ImGui has already taken the scroll offset off this position, so content placed from it moves
    // as the view scrolls.
    s.origin = vec(w->DC.CursorStartPos);
    s.rect = view;
    frames_.push_back(s);
    return scroll;
}

void GuiState::endScrollView() {
    if (frames_.empty() || frames_.back().kind != GuiFrame::Kind::ScrollView) {
        Log::error("GUILayout.EndScrollView: no scroll view is open; ignored");
        return;
    }
    popFrame();
}

void GuiState::beginArea(const GuiRect& requested, const GuiContent* content, const GuiStyle* style) {
    const GuiRect rect = sane(requested);
    const Vec2 origin = spaceOrigin() + rect.position();
    // The key builds on the enclosing layout's key, so areas in different windows or components
    // keep separate layouts.
    const std::string parentKey =
        frames_.empty() ? componentKey_ + "screen" : layouts_.key(frames_.back().root);
    const std::string key = layouts_.nextAreaKey(parentKey);
    const GuiOffset padding = style ? style->padding : GuiOffset{};
    const GuiRect screen = rect.translated(spaceOrigin());
    if (style)
        paint(screen, content ? *content : GuiContent{}, *style,
              GuiPainter::pickState(*style, false, false, false));
    record(GuiWidgetKind::Area, content ? content->text : std::string{}, screen, !currentWindowClips(screen),
           false);
    GuiFrame a;
    a.kind = GuiFrame::Kind::Area;
    a.root = openRoot(key, rect.width, rect.height, padding);
    a.previous = layouts_.previous(a.root) ? 0 : -1;
    a.origin = origin;
    a.rect = {0, 0, rect.width, rect.height};
    a.padding = padding;
    a.flow = a.reach = {padding.left, padding.top};
    // The last argument intersects with the clip in force, so an area inside another cannot draw
    // outside it. popFrame takes the clip off again.
    ImGui::PushClipRect(im(origin),
                        ImVec2(origin.x + std::max(0.f, rect.width), origin.y + std::max(0.f, rect.height)),
                        true);
    a.clipPushed = true;
    frames_.push_back(a);
}

void GuiState::endArea() {
    if (frames_.empty() || frames_.back().kind != GuiFrame::Kind::Area) {
        Log::error("GUILayout.EndArea: no area is open; ignored");
        return;
    }
    popFrame();
}

void GuiState::popFrame() {
    // Copied because the frame is removed before its values are used, which also makes the parent
    // the top frame that gets advanced below.
    GuiFrame f = frames_.back();
    frames_.pop_back();
    GuiRect extent = f.rect;
    switch (f.kind) {
        case GuiFrame::Kind::Group:
            if (f.fallback) {
                // The size covers what was drawn plus the far padding: with the group at x 10, a
                // reach of 110 and right padding 6, the width is 106.
                extent.width = std::max(0.f, f.reach.x - f.rect.x + f.padding.right);
                extent.height = std::max(0.f, f.reach.y - f.rect.y + f.padding.bottom);
            }
            break;
        case GuiFrame::Kind::ScrollView: {
            ImGuiWindow* w = ImGui::GetCurrentWindow();
            // Must come before EndChild, so that ImGui counts the full content in the scroll
            // range. The parent advances by the view's own rectangle, however long the content is.
            w->DC.CursorMaxPos = ImMax(w->DC.CursorMaxPos, im(f.origin + f.reach));
            ImGui::EndChild();
            break;
        }
        case GuiFrame::Kind::Area:
            if (f.clipPushed) ImGui::PopClipRect();
            // An area sits at a fixed place and takes no part in its parent's flow, so nothing is
            // advanced.
            return;
        case GuiFrame::Kind::Screen:
        case GuiFrame::Kind::Window:
            return;
    }
    if (!frames_.empty()) advance(frames_.back(), extent);
}

void GuiState::closeFrames(std::size_t depth, const char* where) {
    int open = 0;
    while (frames_.size() > depth) {
        const GuiFrame::Kind k = frames_.back().kind;
        // A window frame is removed only by GuiState::window, which must also call End and collect
        // the drag, so the loop stops here.
        if (k == GuiFrame::Kind::Window) {
            Log::error(std::string("GUI: a window was left open in ") + where);
            break;
        }
        // Screen frames are opened implicitly by layoutFrame and have no closing call, so leaving
        // one open is not reported as a mistake.
        if (k != GuiFrame::Kind::Screen) ++open;
        popFrame();
    }
    if (open > 0)
        Log::error("GUILayout: " + std::to_string(open) +
                   " group(s), area(s) or scroll view(s) left open in " + where + "; closed");
}

}  // namespace bs
