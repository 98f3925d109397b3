/*
 * Picks which of several layout panels is shown by comparing the screen's width / height with a
 * ratio kept beside each panel. fields() presents the single Configs vector as two parallel lists
 * through ConfigMemberList, and start() runs UpdateAspectRatio() once. That asks nearest() for an
 * index and switches the panels to match it.
 */
#include "screens/AspectRatioVariations.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/render/Screen.h"

namespace {

// One member of every config, as a list field of its own.
template <class T>
class ConfigMemberList final : public bs::ListAccess {
public:
    ConfigMemberList(std::vector<AspectRatioVariations::AspectRatioConfig>& configs,
                     T AspectRatioVariations::AspectRatioConfig::*member)
        : configs_(configs), member_(member) {}
    std::size_t size() const override { return configs_.size(); }
    // Both lists resize the same vector, so the last resize decides its length; added entries
    // start with a null panel and ratio 0.
    void resize(std::size_t n) override { configs_.resize(n); }
    void visitElement(std::size_t i, bs::FieldVisitor& v) override { v.field("", configs_[i].*member_); }

private:
    std::vector<AspectRatioVariations::AspectRatioConfig>& configs_;
    T AspectRatioVariations::AspectRatioConfig::*member_;
};

}  // namespace

void AspectRatioVariations::fields(bs::FieldVisitor& v) {
    ConfigMemberList<bs::Ref<bs::GameObject>> panels(Configs, &AspectRatioConfig::panel);
    ConfigMemberList<float> ratios(Configs, &AspectRatioConfig::aspectRatio);
    v.visitList("Configs.panel", panels);
    v.visitList("Configs.aspectRatio", ratios);
    v.field("applyInEditMode", applyInEditMode);
}

// The game always runs in play mode, where the switch for edit mode does not matter.
void AspectRatioVariations::start() { UpdateAspectRatio(); }

int AspectRatioVariations::nearest(float ratio) const {
    int best = -1;
    float bestDistance = 0.f;
    for (std::size_t i = 0; i < Configs.size(); ++i) {
        const float d = std::fabs(Configs[i].aspectRatio - ratio);
        // A NaN distance taken as the best would stay there, since no later d compares below it.
        if (std::isnan(d)) continue;
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void AspectRatioVariations::UpdateAspectRatio() {
    const int h = bs::Screen::height();
    // Guards the division below; the panels keep their state.
    if (h <= 0) return;
    const int chosen = nearest(static_cast<float>(bs::Screen::width()) / static_cast<float>(h));
    if (chosen < 0) return;
    for (std::size_t i = 0; i < Configs.size(); ++i) {
        bs::GameObject* panel = Configs[i].panel.get();
        if (!panel) continue;
        const bool show = static_cast<int>(i) == chosen;
        // setActive() is called only on a panel whose state really changes.
        if (panel->activeSelf() != show) panel->setActive(show);
    }
}
