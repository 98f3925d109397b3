/*
 * Forwards calls to a GuiState and keeps track of which context is current. beginPass() makes a
 * context current once its state has opened the pass, and endPass() gives that up, so drawing code
 * without a context at hand can reach the open pass through current(). The lookups for widgets
 * read the records of the last pass, not those of the pass being drawn.
 */
#include "platform/gui/GuiContext.h"

#include "platform/gui/GuiState.h"

namespace bs {

namespace {
GuiContext* gCurrentContext = nullptr;
}

GuiContext::GuiContext() : GuiContext(Options{}) {}

GuiContext::GuiContext(const Options& options) : state_(std::make_unique<GuiState>(options)) {}

GuiContext::~GuiContext() {
    // Otherwise current() would call inPass() on a destroyed context.
    if (gCurrentContext == this) gCurrentContext = nullptr;
}

GuiContext* GuiContext::current() {
    return gCurrentContext && gCurrentContext->inPass() ? gCurrentContext : nullptr;
}

void GuiContext::setPointer(Vec2 position, bool down) {
    state_->setPointer(position, down);
}

void GuiContext::clearPointer() {
    state_->setPointer(Vec2(NAN, NAN), false);
}

void GuiContext::addScroll(float lines) {
    state_->addScroll(lines);
}

void GuiContext::beginPass(int screenWidth, int screenHeight, float deltaTime) {
    // Ends a pass left open on another context, so that two contexts do not have current passes at
    // once.
    if (gCurrentContext && gCurrentContext != this && gCurrentContext->inPass()) gCurrentContext->endPass();
    state_->beginPass(screenWidth, screenHeight, deltaTime);
    gCurrentContext = this;
}

void GuiContext::endPass() {
    state_->endPass();
    if (gCurrentContext == this) gCurrentContext = nullptr;
}

bool GuiContext::inPass() const {
    return state_->inPass();
}

void GuiContext::beginComponent(std::uint64_t key) {
    state_->beginComponent(key);
}

void GuiContext::endComponent() {
    state_->endComponent();
}

const std::vector<GuiWidgetRecord>& GuiContext::lastPassWidgets() const {
    return state_->lastRecords();
}

const GuiWidgetRecord* GuiContext::findWidget(std::string_view text) const {
    // The first match in call order wins: of two widgets with the text "OK" the second is not
    // found. The result points into the record list, so do not hold it across passes.
    for (const GuiWidgetRecord& r : state_->lastRecords())
        if (r.text == text) return &r;
    return nullptr;
}

const GuiWidgetRecord* GuiContext::findWidget(GuiWidgetKind kind, std::string_view text) const {
    for (const GuiWidgetRecord& r : state_->lastRecords())
        if (r.kind == kind && r.text == text) return &r;
    return nullptr;
}

bool GuiContext::wantsPointer() const {
    return state_->wantsPointer();
}

void* GuiContext::drawData() const {
    return state_->drawData();
}

GuiContext::FontAtlas GuiContext::fontAtlas() const {
    return state_->fontAtlas();
}

void GuiContext::setFontTextureId(GuiTextureId id) {
    state_->setFontTextureId(id);
}

bool GuiContext::fontLoaded() const {
    return state_->fontLoaded();
}

bool GuiContext::hasGlyph(char32_t codePoint) const {
    return state_->hasGlyph(codePoint);
}

Vec2 GuiContext::textSize(std::string_view text, int fontSize, float wrapWidth) const {
    // A throwaway style carries the size, so fontSizeOf() also resolves 0.
    GuiStyle style;
    style.fontSize = fontSize;
    return state_->measure(text, state_->fontSizeOf(style), wrapWidth);
}

GuiSkin& GuiContext::skin() {
    return state_->skin;
}

Vec2 GuiContext::screenSize() const {
    return state_->screenSize();
}

}  // namespace bs
