#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"

class ShipCore;

// Throws up a splash where a cannon-ball of the pool falls through the water line. It only watches the
// balls. A ball that strikes a ship may dip below the line a moment before it reaches the hull, so a
// crossing only counts once the ball has flown its whole arc without a hit and is sinking; the splash
// then goes where it entered the water. Splashes
// are copies of `splashTemplate` (particle effects that are not looping) kept under this object and
// used again once their particles have died.
class BallSplashes : public bs::Component {
public:
    bs::Ref<bs::GameObject> splashTemplate;
    float waterLevel = 0.f;

    void fields(bs::FieldVisitor& v) override;
    void onDisable() override;
    void update() override;

    // Splashes whose particles still show, for tests and screenshots.
    std::vector<bs::GameObject*> liveSplashes() const;

private:
    struct Watched {
        bs::Ref<ShipCore> ball;
        float lastHeight = 0.f;
        bool seen = false;
        bool crossed = false;
        bool splashed = false;
        bs::Vec3 entry{0.f};
    };
    void splashAt(const bs::Vec3& point);

    std::vector<Watched> watched_;
    std::vector<bs::Ref<bs::GameObject>> splashes_;
};
