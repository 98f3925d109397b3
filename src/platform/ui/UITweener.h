#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/math.h"

namespace bs {

// The base of the UI tweens: drives a factor from 0 to 1 over `duration` seconds after `delay`, shapes it
// by `method` and then by `animationCurve`, and hands it to onUpdate(factor, isFinished) every frame.
//
// A tween runs while it is enabled. Time counts from its first update after being enabled (that update
// samples the start without advancing), in real time when `ignoreTimeScale` is set, else in game time.
// Once: finishes at the end (or at the start when playing backwards), samples the end value, disables
// itself and raises `onFinished`. Loop: starts again from 0. PingPong: turns round at each end.
// Disabling keeps the factor; to replay a finished tween, resetToBeginning() and enable it.
class UITweener : public Component {
public:
    enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    Method method = Method::Linear;
    Style style = Style::Once;
    // (time, value) keys, linear in between and flat outside; empty means no reshaping.
    std::vector<Vec2> animationCurve{{0.f, 0.f}, {1.f, 1.f}};
    bool ignoreTimeScale = true;
    float delay = 0.f;
    float duration = 1.f;
    bool steeperCurves = false;
    int tweenGroup = 0;
    Event<> onFinished;

    void fields(FieldVisitor& v) override;
    void update() override;
    void onDisable() override;

    // The unshaped factor in [0, 1].
    float tweenFactor() const { return factor_; }
    void setTweenFactor(float f) { factor_ = math::clamp01(f); }
    // +1 playing forwards, -1 backwards.
    float direction() const { return direction_; }
    float amountPerDelta() const;

    void play(bool forward = true);
    void playForward() { play(true); }
    void playReverse() { play(false); }
    // Reverses the direction (forwards when at the start) and enables the tween.
    void toggle();
    // Back to the start of the current direction, sampled at once; the next update starts the clock again.
    void resetToBeginning();
    // Applies a raw factor through the curve: what every update does.
    void sample(float factor, bool isFinished);

    // Gets (a tween of group 0) or adds a tween of type T on the object and starts it from the beginning,
    // forwards, once, over `duration`, with the default curve and no finished handlers.
    template <class T>
    static T& begin(GameObject& go, float duration);

    // The tween whose onFinished is being raised, else null.
    static UITweener* current();

    // The shaped factor for a raw one, as sample() computes it.
    float shape(float factor) const;

protected:
    virtual void onUpdate(float factor, bool isFinished) = 0;

private:
    void prepareBegin(float duration);

    bool started_ = false;
    double startTime_ = 0;
    float factor_ = 0.f;
    float direction_ = 1.f;
};

template <>
struct EnumNames<UITweener::Method> {
    static constexpr EnumName list[] = {{"Linear", 0},    {"EaseIn", 1},   {"EaseOut", 2},
                                        {"EaseInOut", 3}, {"BounceIn", 4}, {"BounceOut", 5}};
};
template <>
struct EnumNames<UITweener::Style> {
    static constexpr EnumName list[] = {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}};
};

template <class T>
T& UITweener::begin(GameObject& go, float duration) {
    T* tween = nullptr;
    for (T* t : go.getComponents<T>())
        if (t->tweenGroup == 0) {
            tween = t;
            break;
        }
    if (!tween) tween = &go.addComponent<T>();
    tween->prepareBegin(duration);
    return *tween;
}

}  // namespace bs
