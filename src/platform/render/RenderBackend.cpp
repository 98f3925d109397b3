/*
 * Holds the single, non-owning backend pointer the pipeline draws through, null until one is set.
 */
#include "platform/render/RenderBackend.h"

namespace bs {
namespace {

RenderBackend* gBackend = nullptr;

}  // namespace

RenderBackend* RenderBackend::current() { return gBackend; }

void RenderBackend::setCurrent(RenderBackend* backend) { gBackend = backend; }

}  // namespace bs
