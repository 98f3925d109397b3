#pragma once

#include <functional>
#include <memory>

namespace bs {

// An operation that completes on a later frame (a background scene load, unloading assets, a web
// request). Routines wait for it with Wait::operation.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.f : progress_; }
    // While false, a scene load stops at 0.9 and does not replace the scene.
    bool allowSceneActivation = true;

    void setProgress(float p) { progress_ = p; }
    void finish() {
        if (done_) return;
        done_ = true;
    }

private:
    bool done_ = false;
    float progress_ = 0.f;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace bs
