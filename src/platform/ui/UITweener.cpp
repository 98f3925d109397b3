/*
 * Advances a raw factor by frame time, bends it with an easing method and a key curve, and passes
 * the result to the subclass through onUpdate(). update() moves the factor and applies the style,
 * sample() calls shape(), and shape() ends in evaluate(). While started_ is false the next
 * update() sets the start time anew, so disabling, resetting and beginning a tween all clear it.
 */
#include "platform/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace bs {
namespace {

UITweener* gCurrent = nullptr;

// Four parabolas: the value first reaches about 1 near 0.36, then dips to 0.75, 0.9375 and
// 0.984375 before ending at 1. For v = 0.5 the second gives 0.0156 + 0.75 = 0.766.
float bounceLogic(float v) {
    if (v < 0.363636f) return 7.5685f * v * v;
    if (v < 0.727272f) {
        v -= 0.545454f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 0.909090f) {
        v -= 0.818181f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}

// Keys must be in rising time order, as the first segment ending at or after t is used. With keys
// (0, 0), (0.5, 1), (1, 0), t = 0.75 gives 1 - 0.25 / 0.5 = 0.5.
float evaluate(const std::vector<Vec2>& keys, float t) {
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Vec2 a = keys[i - 1], b = keys[i];
        if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return keys.back().y;
}

}  // namespace

void UITweener::fields(FieldVisitor& v) {
    v.field("method", method);
    v.field("style", style);
    v.field("animationCurve", animationCurve);
    v.field("ignoreTimeScale", ignoreTimeScale);
    v.field("delay", delay);
    v.field("duration", duration);
    v.field("steeperCurves", steeperCurves);
    v.field("tweenGroup", tweenGroup);
}

UITweener* UITweener::current() {
    return gCurrent;
}

float UITweener::amountPerDelta() const {
    return direction_ * (duration > 0.f ? 1.f / duration : 1000.f);
}

void UITweener::update() {
    const float delta = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double now = ignoreTimeScale ? Time::realtimeAsDouble() : Time::timeAsDouble();
    float step = delta;
    if (!started_) {
        step = 0.f;
        started_ = true;
        startTime_ = now + std::max(delay, 0.f);
    }
    if (now < startTime_) return;

    // A duration of 0 or less adds a whole pass at once, without amountPerDelta().
    factor_ += duration > 0.f ? amountPerDelta() * step : 1.f;
    if (style == Style::Loop) {
        if (factor_ > 1.f) factor_ -= std::floor(factor_);
    } else if (style == Style::PingPong) {
        if (factor_ > 1.f) {
            // Reflects the overshoot: 1.2 becomes 0.8, now heading down.
            factor_ = 1.f - (factor_ - std::floor(factor_));
            direction_ = -direction_;
        } else if (factor_ < 0.f) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            direction_ = -direction_;
        }
    }

    if (style == Style::Once && (duration <= 0.f || factor_ > 1.f || factor_ < 0.f)) {
        factor_ = math::clamp01(factor_);
        sample(factor_, true);
        // Disabled before the event, so a handler may enable the tween again and have that last.
        // Restoring the previous gCurrent lets nested finishes each see their own tween.
        setEnabled(false);
        UITweener* before = gCurrent;
        gCurrent = this;
        onFinished.raise();
        gCurrent = before;
    } else {
        sample(factor_, false);
    }
}

void UITweener::onDisable() {
    started_ = false;
}

void UITweener::play(bool forward) {
    direction_ = forward ? 1.f : -1.f;
    setEnabled(true);
}

void UITweener::toggle() {
    direction_ = factor_ > 0.f ? -direction_ : 1.f;
    setEnabled(true);
}

void UITweener::resetToBeginning() {
    started_ = false;
    factor_ = direction_ < 0.f ? 1.f : 0.f;
    sample(factor_, false);
}

float UITweener::shape(float factor) const {
    constexpr float pi = math::kPi;
    float v = math::clamp01(factor);
    switch (method) {
        case Method::Linear:
            break;
        case Method::EaseIn:
            v = 1.f - std::sin(0.5f * pi * (1.f - v));
            if (steeperCurves) v *= v;
            break;
        case Method::EaseOut:
            v = std::sin(0.5f * pi * v);
            if (steeperCurves) {
                v = 1.f - v;
                v = 1.f - v * v;
            }
            break;
        case Method::EaseInOut:
            v = v - std::sin(v * 2.f * pi) / (2.f * pi);
            // Works on the distance from the middle and puts the sign back, so both halves bend
            // alike: a factor of 0.25 gives 0.091 above, then 0.0165 here.
            if (steeperCurves) {
                v = v * 2.f - 1.f;
                const float sign = v < 0.f ? -1.f : 1.f;
                v = 1.f - std::abs(v);
                v = 1.f - v * v;
                v = sign * v * 0.5f + 0.5f;
            }
            break;
        case Method::BounceIn:
            v = bounceLogic(v);
            break;
        case Method::BounceOut:
            v = 1.f - bounceLogic(1.f - v);
            break;
    }
    return evaluate(animationCurve, v);
}

void UITweener::sample(float factor, bool isFinished) {
    onUpdate(shape(factor), isFinished);
}

// The method, steeperCurves, delay and ignoreTimeScale keep their earlier values when a tween is
// reused.
void UITweener::prepareBegin(float d) {
    started_ = false;
    duration = d;
    factor_ = 0.f;
    direction_ = 1.f;
    style = Style::Once;
    animationCurve = {{0.f, 0.f}, {1.f, 1.f}};
    onFinished.reset();
    setEnabled(true);
}

}  // namespace bs
