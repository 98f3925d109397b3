#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bs {

class GameObject;

// Position, rotation and scale of an object, local to its parent, with the world placement derived.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    // World placement. Each is worked out once after a change of this transform or one above it and
    // kept until the next: the same expression as walking the chain, so the same value to the bit.
    Vec3 position() const {
        if (!parent_) return localPosition_;
        return (known_ & kPositionKnown) ? worldPosition_ : workOutPosition();
    }
    void setPosition(const Vec3& p);
    Quat rotation() const {
        if (!parent_) return localRotation_;
        return (known_ & kRotationKnown) ? worldRotation_ : workOutRotation();
    }
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& e);
    Vec3 lossyScale() const {
        if (!parent_) return localScale_;
        return (known_ & kScaleKnown) ? worldScale_ : workOutScale();
    }

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& e);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void setForward(const Vec3& f);

    void translate(const Vec3& delta, bool worldSpace = false);
    void rotate(const Vec3& eulerDeg, bool worldSpace = false);
    void lookAt(const Vec3& worldPoint, const Vec3& up = math::kUp);

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;
    Vec3 inverseTransformDirection(const Vec3& d) const;
    Mat4 localToWorldMatrix() const;

    Transform* parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays is true.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_[static_cast<std::size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* find(const std::string& path) const;
    Transform* root();
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    bool isChildOf(const Transform& other) const;

    // Grows whenever any transform gets a new parent, so a cached look-up along a parent chain is known
    // to hold while it stays the same.
    static std::uint64_t hierarchyVersion();
    // Hands over (and forgets) the transforms written since the last call, each once; destroyed ones are
    // left out. The physics sync reads these instead of visiting every transform of the world.
    static void takeWritten(std::vector<Transform*>& out);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    void detachFromParent();

private:
    friend class GameObject;
    // Marks the transform written and forgets what it kept, but for the bits in `keep`.
    void touch(std::uint8_t keep = 0);
    // Forgets the kept world values here and below.
    void forgetWorld();
    Vec3 workOutPosition() const;
    Quat workOutRotation() const;
    Vec3 workOutScale() const;
    Quat workOutInverseLocalRotation() const;
    // From the parent's space into this transform's.
    Vec3 inverseStep(const Vec3& inParent) const;
    // True when the local placement changes nothing: no move, no turn, unit scale.
    bool plain() const;

    static constexpr std::uint8_t kPositionKnown = 1, kRotationKnown = 2, kScaleKnown = 4;
    // Worked out from this transform's own local values alone, so only its own writes clear them: the
    // inverse of the local rotation, and whether (and that) the placement is plain.
    static constexpr std::uint8_t kInverseKnown = 8, kPlainKnown = 16, kPlain = 32;
    static constexpr std::uint8_t kOwnBits = kInverseKnown | kPlainKnown | kPlain;

    GameObject& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    int writtenIndex_ = -1;  // place in the written list, or -1
    // The world values as last worked out, valid where their bit in known_ is set; every write to this
    // transform or one above it (and every change of parent) clears the bits, since all of them pass
    // through touch() or forgetWorld(). Those of kOwnBits are cleared by writes to this one only.
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Quat inverseLocalRotation_{1, 0, 0, 0};
    mutable Vec3 worldPosition_{0};
    mutable Vec3 worldScale_{1};
    mutable std::uint8_t known_ = 0;

public:
    // Set when code moved the transform since the physics world last read it. Declared last so it
    // shares the padding after the flags above: a smaller Transform keeps walks over all objects lean.
    bool dirty = false;
};

}  // namespace bs
