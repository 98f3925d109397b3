/*
 * Keeps a tree of local placements and works out world values from it on demand. The world getters
 * combine a transform with its parent chain and remember the result under a bit in known_. Setters
 * convert world input into the parent's space, store only local values and then call touch(),
 * which drops what was remembered here and below and queues the transforms in one shared list that
 * takeWritten() empties. Changes of parent also raise a shared counter. Even const getters write
 * the remembered values and nothing here locks, so use from several threads needs ordering by the
 * caller.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace bs {

namespace {
std::vector<Transform*>& writtenList() {
    static std::vector<Transform*> list;
    return list;
}
std::uint64_t& hierarchyCounter() {
    static std::uint64_t version = 0;
    return version;
}
}  // namespace

std::uint64_t Transform::hierarchyVersion() {
    return hierarchyCounter();
}

Transform::~Transform() {
    // The slot is nulled rather than erased, because erasing would shift later entries and break
    // the writtenIndex_ each of them holds.
    if (writtenIndex_ >= 0) writtenList()[static_cast<std::size_t>(writtenIndex_)] = nullptr;
}

void Transform::takeWritten(std::vector<Transform*>& out) {
    out.clear();
    auto& list = writtenList();
    for (Transform* t : list) {
        if (!t) continue;
        // Back to -1 so that the next write queues the transform again; its dirty flag is left as
        // it is.
        t->writtenIndex_ = -1;
        out.push_back(t);
    }
    list.clear();
}

// Children are visited even when this transform is already queued, since a getter may have
// refilled their world values after the earlier write. They are queued too, as their world
// placement moved with this one.
void Transform::touch(std::uint8_t keep) {
    dirty = true;
    known_ &= keep;
    if (writtenIndex_ < 0) {
        auto& list = writtenList();
        writtenIndex_ = static_cast<int>(list.size());
        list.push_back(this);
    }
    // What lies below keeps the values of its own placement alone.
    for (Transform* c : children_) c->touch(kOwnBits);
}

// Needs a parent: position() answers for a root itself. The local position is a point in the
// parent's space, so the parent's walk to the root gives the world position.
Vec3 Transform::workOutPosition() const {
    worldPosition_ = parent_->transformPoint(localPosition_);
    known_ |= kPositionKnown;
    return worldPosition_;
}

void Transform::setPosition(const Vec3& p) {
    // Where a scale above is 0 on an axis, inverseStep() gives 0 there, so the requested position
    // cannot be reached on that axis.
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

Quat Transform::workOutRotation() const {
    worldRotation_ = parent_->rotation() * localRotation_;
    known_ |= kRotationKnown;
    return worldRotation_;
}

// A product per axis that ignores rotations, so it is only approximate when a turned child sits
// under an unevenly scaled parent.
Vec3 Transform::workOutScale() const {
    worldScale_ = parent_->lossyScale() * localScale_;
    known_ |= kScaleKnown;
    return worldScale_;
}

Quat Transform::workOutInverseLocalRotation() const {
    inverseLocalRotation_ = glm::inverse(localRotation_);
    known_ |= kInverseKnown;
    return inverseLocalRotation_;
}

bool Transform::plain() const {
    if (!(known_ & kPlainKnown)) {
        const bool p = localPosition_.x == 0.f && localPosition_.y == 0.f && localPosition_.z == 0.f &&
                       localRotation_.w == 1.f && localRotation_.x == 0.f && localRotation_.y == 0.f &&
                       localRotation_.z == 0.f && localScale_.x == 1.f && localScale_.y == 1.f &&
                       localScale_.z == 1.f;
        // Two bits are needed to tell "not checked yet" from "checked and not plain".
        known_ |= p ? kPlainKnown | kPlain : kPlainKnown;
    }
    return known_ & kPlain;
}

// Unlike touch(), this neither sets dirty nor queues anything. The bits in kOwnBits survive
// because a change of parent alone leaves local values as they were.
void Transform::forgetWorld() {
    known_ &= kOwnBits;
    for (Transform* c : children_) c->forgetWorld();
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so local is inverse(parent) * world. Normalising keeps
    // rounding errors from building up over repeated turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    touch();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    // One touch() after both values are stored walks the subtree once instead of twice.
    touch();
}

Vec3 Transform::eulerAngles() const { return math::eulerAngles(rotation()); }
void Transform::setEulerAngles(const Vec3& e) { setRotation(math::euler(e)); }

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
}
Vec3 Transform::localEulerAngles() const { return math::eulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::euler(e)); }
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
}

Vec3 Transform::forward() const { return rotation() * math::kForward; }
Vec3 Transform::right() const { return rotation() * math::kRight; }
Vec3 Transform::up() const { return rotation() * math::kUp; }
void Transform::setForward(const Vec3& f) { setRotation(math::lookRotation(f)); }

void Transform::translate(const Vec3& d, bool worldSpace) {
    // A local move is turned by the rotation but not scaled: d = (0, 0, 1) moves one world unit
    // along forward() whatever the scale.
    setPosition(position() + (worldSpace ? d : rotation() * d));
}

// Order decides the axes: multiplying on the left turns about world axes, on the right about the
// transform's own.
void Transform::rotate(const Vec3& e, bool worldSpace) {
    const Quat q = math::euler(e);
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::lookAt(const Vec3& p, const Vec3& up) { setRotation(math::lookRotation(p - position(), up)); }

namespace {
// A plain level's arithmetic (a turn by a quaternion of zero axis, a unit scale, a zero move, both ways)
// only adds zeros to a point whose coordinates are all finite and not zero, so it hands such a point on
// unchanged to the bit. Zeros (whose sign it may change) and infinities (which it turns into NaN) go
// through the arithmetic.
bool passesPlainLevel(const Vec3& v) {
    auto unchanged = [](float f) { return f != 0.f && std::isfinite(f); };
    return unchanged(v.x) && unchanged(v.y) && unchanged(v.z);
}
}  // namespace

// Both walks below apply each level's step in the order the chain gives, in a loop rather than by
// recursion, so the point stays in registers between levels.
Vec3 Transform::transformPoint(const Vec3& p) const {
    // Each level scales, then turns, then moves. With scale 2, no turn and local position x = 1, a
    // point at x = 3 becomes 3 * 2 + 1 = 7.
    Vec3 v = p;
    for (const Transform* t = this; t; t = t->parent_) {
        if (t->plain() && passesPlainLevel(v)) continue;
        v = t->localRotation_ * (t->localScale_ * v) + t->localPosition_;
    }
    return v;
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    // From the root down to this transform.
    constexpr int kChain = 16;
    // Filled from this transform upwards and used from the end, because the root's step must be
    // undone first. A chain of 18 transforms makes two nested calls before the remaining 16 fit.
    const Transform* chain[kChain];
    int n = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        // A deeper chain: the part above the parent is walked by the parent's own call.
        if (n == kChain) return inverseStep(parent_->inverseTransformPoint(p));
        chain[n++] = t;
    }
    Vec3 v = p;
    while (n > 0) v = chain[--n]->inverseStep(v);
    return v;
}

// Undoes one level in reverse order: move, turn, scale. With scale 2, no turn and local position x
// = 1, x = 7 becomes (7 - 1) / 2 = 3.
Vec3 Transform::inverseStep(const Vec3& inParent) const {
    if (plain() && passesPlainLevel(inParent)) return inParent;
    const Quat inverse = (known_ & kInverseKnown) ? inverseLocalRotation_ : workOutInverseLocalRotation();
    const Vec3 unrotated = inverse * (inParent - localPosition_);
    // Dividing by 1 gives the same value to the bit, so an unscaled transform skips it.
    if (localScale_.x == 1.f && localScale_.y == 1.f && localScale_.z == 1.f) return unrotated;
    // A zero scale has no inverse; 0 keeps infinities and NaN out of the result.
    auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
             glm::scale(Mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

// Local values stay untouched, so they become the world placement once the parent is gone.
void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    ++hierarchyCounter();
    forgetWorld();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Hanging a transform below its own descendant would close a loop, and the walks up parent_
    // would never end.
    if (parent && parent->isChildOf(*this)) return;
    // Read before detaching, while the old chain still defines the world placement.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    detachFromParent();
    parent_ = parent;
    ++hierarchyCounter();
    forgetWorld();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(wp) : wp;
        localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * wr : wr);
        if (parent_) {
            const Vec3 ps = parent_->lossyScale();
            // Here a zero parent scale keeps the world value as the local one, unlike the 0 in
            // inverseStep(). Otherwise a world scale of 6 under a parent scale of 2 gives 3.
            auto safeDiv = [](float a, float b) { return b == 0.f ? a : a / b; };
            localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
        } else {
            localScale_ = ws;
        }
        // The new local values hold from here on, also for the activation handlers below.
        forgetWorld();
        // forgetWorld() spares kOwnBits, but the local values were just rewritten here, so the
        // kept inverse and plain bits must go too.
        known_ = 0;
    }
    // Runs with the new parent and local values in place. The touch() after it queues the subtree
    // and drops world values remembered in the meantime.
    owner_.onParentChanged();
    touch();
}

// Matches one path segment per level among living children. If a matching child lacks the rest of
// the path, the search goes on with later siblings: "a/b" is found under a second "a" when the
// first has no "b".
Transform* Transform::find(const std::string& path) const {
    std::size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (!c->gameObject().alive() || c->gameObject().name() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* t = c->find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the size is already one smaller: of 3 siblings, index 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}
// Any index past the end works, as setSiblingIndex() clamps it.
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }
void Transform::setAsFirstSibling() { setSiblingIndex(0); }

// A transform counts as a child of itself, since the walk starts at this.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace bs
