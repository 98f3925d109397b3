/*
 * Keeps one process-wide flag, false until setAlive(true) is called.
 */
#include "platform/window/GlContext.h"

namespace bs {
namespace {

bool gAlive = false;

}  // namespace

bool GlContext::alive() { return gAlive; }

void GlContext::setAlive(bool alive) { gAlive = alive; }

}  // namespace bs
