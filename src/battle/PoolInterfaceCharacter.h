#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class InterfaceCharacter;

// The health bars of the scene: hands out a free bar, creating one when every bar follows a living ship.
class PoolInterfaceCharacter : public bs::Component {
public:
    static bs::Ref<PoolInterfaceCharacter> Instance;

    std::vector<bs::Ref<InterfaceCharacter>> interfacesCharacter;
    bs::Ref<bs::GameObject> parent;
    bs::Ref<bs::GameObject> template_;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    // A free bar renamed "Interface_" + name.
    InterfaceCharacter* GetInterfaceCharacter(const std::string& name);
    InterfaceCharacter* SetInterfaceCharacter();
    static void ApplyInstance(PoolInterfaceCharacter* pool);
    void Init();
};
