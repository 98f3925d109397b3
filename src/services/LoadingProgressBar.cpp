/*
 * Copies the loader's progress into the fill image at start and on each update, and shows zero
 * while no loader is set.
 */
#include "services/LoadingProgressBar.h"

#include "platform/core/Fields.h"
#include "platform/ui/Image.h"
#include "services/CustomLevelLoader.h"

void LoadingProgressBar::fields(bs::FieldVisitor& v) {
    v.field("loader", loader);
    v.field("fill", fill);
}

void LoadingProgressBar::start() { show(); }

void LoadingProgressBar::update() { show(); }

void LoadingProgressBar::show() {
    if (!fill) return;
    fill->setFillAmount(loader ? loader->Progress() : 0.f);
}
