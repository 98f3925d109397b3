/*
 * Keeps one shared record of the quality table, the current level and the two live values taken
 * from it. The setters write to that record and raise a revision counter, which a reader can
 * compare with the one it last saw. setLevels() applies its new table through setQualityLevel(),
 * so replacing the table counts as a level change.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace bs {
namespace {

// Members are initialised in declaration order and the later ones read levels, so levels must stay
// first.
struct State {
    std::vector<QualityLevel> levels = QualitySettings::defaultLevels();
    int current = static_cast<int>(levels.size()) - 1;
    int masterTextureLimit = levels.back().masterTextureLimit;
    int pixelLightCount = levels.back().pixelLightCount;
    unsigned revision = 0;
};

State& st() {
    static State s;
    return s;
}

}  // namespace

std::vector<QualityLevel> QualitySettings::defaultLevels() {
    return {{"Very Low", 0, 1}, {"Low", 0, 0}, {"Medium", 1, 0}, {"High", 2, 0}, {"Very High", 3, 0}, {"Ultra", 4, 0}};
}

const std::vector<QualityLevel>& QualitySettings::levels() { return st().levels; }

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : st().levels) out.push_back(l.name);
    return out;
}

bool QualitySettings::setLevels(std::vector<QualityLevel> levels) {
    // An empty table would give the clamp in setQualityLevel() an upper bound of -1 and leave no
    // level to read.
    if (levels.empty()) return false;
    State& s = st();
    s.levels = std::move(levels);
    setQualityLevel(static_cast<int>(s.levels.size()) - 1, true);
    return true;
}

int QualitySettings::getQualityLevel() { return st().current; }

void QualitySettings::setQualityLevel(int index, bool applyExpensiveChanges) {
    State& s = st();
    index = std::clamp(index, 0, static_cast<int>(s.levels.size()) - 1);
    const QualityLevel& level = s.levels[static_cast<std::size_t>(index)];
    s.current = index;
    s.pixelLightCount = level.pixelLightCount;
    if (applyExpensiveChanges) s.masterTextureLimit = std::max(0, level.masterTextureLimit);
    ++s.revision;
}

int QualitySettings::masterTextureLimit() { return st().masterTextureLimit; }

void QualitySettings::setMasterTextureLimit(int limit) {
    st().masterTextureLimit = std::max(0, limit);
    ++st().revision;
}

int QualitySettings::pixelLightCount() { return st().pixelLightCount; }

void QualitySettings::setPixelLightCount(int count) {
    st().pixelLightCount = std::max(0, count);
    ++st().revision;
}

unsigned QualitySettings::revision() { return st().revision; }

void QualitySettings::reset() {
    // A fresh State starts at revision 0, so the old count is carried over; otherwise a reader
    // could meet a number it had already seen and miss the reset.
    const unsigned revision = st().revision;
    st() = State{};
    st().revision = revision + 1;
}

}  // namespace bs
