#pragma once

namespace bs {

// Whether the renderer's GL context is still there. GL objects that outlive it (meshes kept by a cache
// until the process ends) skip their GL calls rather than call into a context that is gone.
class GlContext {
public:
    static bool alive();
    static void setAlive(bool alive);
};

}  // namespace bs
