#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bs {
class Image;
}
class CustomLevelLoader;

// The bar of the loading screen: a filled image that shows how far the scene loader has come.
class LoadingProgressBar : public bs::Component {
public:
    bs::Ref<CustomLevelLoader> loader;
    bs::Ref<bs::Image> fill;

    void fields(bs::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    void show();
};
