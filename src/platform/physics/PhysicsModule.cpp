#include "platform/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace bs {
namespace {

// Turns smaller than this are left out of the transform until they add up.
constexpr float kYawEpsilon = 1e-4f;

Vec2 plane(const Vec3& p) {
    return {p.x, p.z};
}

// The turn about the vertical axis, read from the forward direction (or from the right one when
// the object points straight up or down).
float yawOf(const Quat& q) {
    const Vec3 f = math::rotate(q, math::kForward);
    if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z) * math::kRad2Deg;
    const Vec3 r = math::rotate(q, math::kRight);
    return std::atan2(-r.z, r.x) * math::kRad2Deg;
}

Vec2 turn(Vec2 v, float yawDeg) {
    const Vec3 r = math::rotate(math::angleAxis(yawDeg, math::kUp), Vec3(v.x, 0.f, v.y));
    return {r.x, r.z};
}

// The nearest rigid body at or above the collider's object that is in the world.
Rigidbody* attachTarget(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>()) {
            if (rb->hasBody()) return rb;
        }
    }
    return nullptr;
}

}  // namespace

PhysicsModule::PhysicsModule() = default;

PhysicsModule::~PhysicsModule() {
    for (Rigidbody* rb : parked_) {
        for (ShapeId shape : world_.bodyShapes(rb->body_)) {
            auto* c = reinterpret_cast<Collider*>(world_.shapeUserData(shape));
            c->module_ = nullptr;
            c->parked_ = false;
            c->shape_ = {};
        }
        rb->module_ = nullptr;
        rb->parked_ = false;
        rb->body_ = {};
    }
    for (Collider* c : colliders_) {
        if (!c) continue;
        c->module_ = nullptr;
        c->listed_ = false;
        c->shape_ = {};
    }
    for (Rigidbody* rb : bodies_) {
        if (!rb) continue;
        rb->module_ = nullptr;
        rb->body_ = {};
    }
}

PhysicsModule* PhysicsModule::find() {
    if (!Engine::exists()) return nullptr;
    return Engine::current().module<PhysicsModule>();
}

PhysicsModule& PhysicsModule::install(Engine& engine) {
    Physics::registerTypes();
    if (PhysicsModule* m = engine.module<PhysicsModule>()) return *m;
    auto module = std::make_unique<PhysicsModule>();
    PhysicsModule& ref = *module;
    engine.addModule(std::move(module));
    return ref;
}

void PhysicsModule::warnMissing() {
    static bool warned = false;
    if (warned) return;
    warned = true;
    Log::warning("Physics: the engine has no physics module; rigid bodies and colliders do nothing");
}

void PhysicsModule::physicsStep(float dt) {
    syncTransforms();
    world_.step(dt);
    for (Rigidbody* rb : bodies_)
        if (rb) readBack(*rb);
    dispatchContacts();
}

void PhysicsModule::compactLists() {
    if (bodyHoles_ > 0) {
        std::erase(bodies_, nullptr);
        for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->listIndex_ = i;
        bodyHoles_ = 0;
    }
    if (colliderHoles_ > 0) {
        std::erase(colliders_, nullptr);
        std::erase(colliderTransforms_, nullptr);
        for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->listIndex_ = i;
        colliderHoles_ = 0;
    }
}

// Without physics steps (a paused game) holes would pile up while objects come and go; nothing walks
// the lists while an item joins or leaves, so closing them here is safe.
void PhysicsModule::compactIfSparse() {
    constexpr std::size_t kSlack = 64;
    if (bodyHoles_ > kSlack && 2 * bodyHoles_ > bodies_.size()) compactLists();
    if (colliderHoles_ > kSlack && 2 * colliderHoles_ > colliders_.size()) compactLists();
}

void PhysicsModule::syncTransforms() {
    compactLists();
    for (Rigidbody* rb : bodies_) {
        applySettings(*rb);
        if (rb->transform().dirty) pushBody(*rb);
    }
    // Only transforms seen dirty need their flag cleared afterwards; nothing below writes a transform.
    cleared_.clear();
    const bool anyPending = settingsPending_;
    settingsPending_ = false;
    Transform::takeWritten(written_);
    if (anyPending) {
        for (std::size_t i = 0; i < colliders_.size(); ++i) syncCollider(*colliders_[i], *colliderTransforms_[i]);
    } else {
        // Only colliders whose transform was written. Most of them (a ball on its own body, moved along
        // its arc) need nothing from the world; the rest are synced in listing order, as a full scan
        // would visit them.
        touched_.clear();
        for (Transform* t : written_) {
            if (!t->dirty) continue;
            auto it = collidersByTransform_.find(t);
            if (it == collidersByTransform_.end()) continue;
            for (Collider* c : it->second) {
                if (followsItsBody(*c, *t)) {
                    cleared_.push_back(t);
                } else {
                    touched_.push_back(c);
                }
            }
        }
        const auto byOrder = [](const Collider* a, const Collider* b) { return a->order_ < b->order_; };
        if (!std::is_sorted(touched_.begin(), touched_.end(), byOrder)) std::sort(touched_.begin(), touched_.end(), byOrder);
        touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
        for (Collider* c : touched_) syncCollider(*c, c->transform());
    }
    for (Rigidbody* rb : bodies_) rb->transform().dirty = false;
    for (Transform* t : cleared_) t->dirty = false;
}

// True when syncing the collider, whose transform `t` was written, would change nothing in the world:
// its settings are as applied, its rigid body is still the one to attach to, and it is a centred shape
// on that body's own object at the scale it was built with.
bool PhysicsModule::followsItsBody(const Collider& c, const Transform& t) const {
    if (c.settingsPending_ || c.attachCheckedAt_ != Transform::hierarchyVersion()) return false;
    const Rigidbody* rb = c.attached_.get();
    if (!rb || &rb->transform() != &t || c.center_ != Vec3(0.f)) return false;
    const Collider::Applied& a = c.applied_;
    return a.isTrigger == c.isTrigger_ && a.center == c.center_ && a.extent == c.extent() && t.lossyScale() == a.scale;
}

void PhysicsModule::syncCollider(Collider& c, Transform& t) {
    if (!t.dirty && !c.settingsPending_) return;
    c.settingsPending_ = false;
    if (t.dirty) {
        cleared_.push_back(&t);
        // Only a new parent somewhere can put a collider under another body; bodies that come and go
        // re-attach the colliders they concern themselves.
        if (c.attachCheckedAt_ != Transform::hierarchyVersion()) {
            if (attachTarget(c) != c.attached_.get()) attach(c);
            c.attachCheckedAt_ = Transform::hierarchyVersion();
        }
    }
    const Collider::Applied& a = c.applied_;
    const bool sameSettings = a.isTrigger == c.isTrigger_ && a.center == c.center_ && a.extent == c.extent();
    if (!t.dirty) {
        if (!sameSettings) updateShape(c);
        return;
    }
    // A centred collider on its own body's object stays put in the body's frame however the object
    // moves or turns; only a new scale reshapes it.
    Rigidbody* rb = c.attached_.get();
    if (sameSettings && rb && &rb->transform() == &t && c.center_ == Vec3(0.f) && t.lossyScale() == a.scale) return;
    updateShape(c);
}

std::vector<Collider*> PhysicsModule::overlapSphere(const Vec3& centre, float radius) {
    syncTransforms();
    std::vector<Collider*> out;
    for (ShapeId id : world_.overlapCircle(plane(centre), radius)) {
        if (Collider* c = colliderOf(id)) out.push_back(c);
    }
    return out;
}

void PhysicsModule::rigidbodyEnabled(Rigidbody& rb) {
    if (rb.parked_) {
        unpark(rb);
        return;
    }
    if (rb.body_) return;
    rb.module_ = this;
    Transform& t = rb.transform();
    BodyDef def;
    def.type = rb.isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
    def.position = plane(t.position());
    def.yaw = yawOf(t.rotation());
    rb.body_ = world_.createBody(def);
    rb.planePosition_ = def.position;
    rb.yaw_ = def.yaw;
    rb.applied_ = Rigidbody::Applied{};
    rb.applied_.isKinematic = rb.isKinematic_;
    rb.applied_.mass = -1.f;
    rb.applied_.drag = -1.f;
    rb.applied_.angularDrag = -1.f;
    rb.applied_.constraints = -1;
    applySettings(rb);
    rb.listIndex_ = bodies_.size();
    bodies_.push_back(&rb);
    reattachBelow(t);
}

// As a body built anew would be: where the object now stands, at rest, with the settings of now.
void PhysicsModule::unpark(Rigidbody& rb) {
    rb.parked_ = false;
    parked_.erase(&rb);
    Transform& t = rb.transform();
    rb.planePosition_ = plane(t.position());
    rb.yaw_ = yawOf(t.rotation());
    world_.setTransform(rb.body_, rb.planePosition_, rb.yaw_);
    world_.setVelocity(rb.body_, {0.f, 0.f});
    world_.setAngularVelocity(rb.body_, 0.f);
    world_.setBodyEnabled(rb.body_, true);
    applySettings(rb);
    rb.listIndex_ = bodies_.size();
    bodies_.push_back(&rb);
    reattachBelow(t);
}

void PhysicsModule::unlistBody(Rigidbody& rb) {
    if (rb.listIndex_ < bodies_.size() && bodies_[rb.listIndex_] == &rb) {
        bodies_[rb.listIndex_] = nullptr;
        ++bodyHoles_;
    }
    compactIfSparse();
}

void PhysicsModule::rigidbodyDisabled(Rigidbody& rb) {
    if (!rb.body_ || rb.parked_) return;
    unlistBody(rb);
    // The colliders at and below an inactive object go out with it, so their shapes can wait on the
    // switched-off body; a pooled object then costs no new body and shapes each time it comes back.
    if (rb.alive() && !rb.gameObject().activeInHierarchy()) {
        rb.parked_ = true;
        parked_.insert(&rb);
        world_.setBodyEnabled(rb.body_, false);
        return;
    }
    const BodyId body = rb.body_;
    rb.body_ = {};
    // Move the shapes off the body first, or they would go with it.
    std::vector<Collider*> onBody;
    for (ShapeId shape : world_.bodyShapes(body)) {
        onBody.push_back(reinterpret_cast<Collider*>(world_.shapeUserData(shape)));
    }
    reattach(std::move(onBody));
    world_.destroyBody(body);
}

void PhysicsModule::rigidbodyDestroyed(Rigidbody& rb) {
    if (!rb.parked_) {
        rigidbodyDisabled(rb);
        return;
    }
    rb.parked_ = false;
    parked_.erase(&rb);
    const BodyId body = rb.body_;
    rb.body_ = {};
    // Parked shapes go with the body; a listed collider still on it (its object came back without
    // this body) moves off first.
    std::vector<Collider*> listed;
    for (ShapeId shape : world_.bodyShapes(body)) {
        auto* c = reinterpret_cast<Collider*>(world_.shapeUserData(shape));
        if (c->parked_) {
            c->parked_ = false;
            c->shape_ = {};
            c->attached_ = nullptr;
        } else {
            listed.push_back(c);
        }
    }
    reattach(std::move(listed));
    world_.destroyBody(body);
}

BodyId PhysicsModule::ground() {
    for (auto it = grounds_.rbegin(); it != grounds_.rend(); ++it)
        if (world_.bodyShapeCount(*it) < kShapesPerGround) return *it;
    BodyDef def;
    def.type = BodyType::Static;
    grounds_.push_back(world_.createBody(def));
    return grounds_.back();
}

void PhysicsModule::releaseGround(BodyId body) {
    if (!body || world_.bodyShapeCount(body) != 0) return;
    auto it = std::find(grounds_.begin(), grounds_.end(), body);
    if (it == grounds_.end()) return;
    world_.destroyBody(body);
    grounds_.erase(it);
}

void PhysicsModule::applySettings(Rigidbody& rb) {
    if (!rb.body_) return;
    Rigidbody::Applied& a = rb.applied_;
    if (a.isKinematic != rb.isKinematic_) {
        world_.setBodyType(rb.body_, rb.isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic);
        a.isKinematic = rb.isKinematic_;
    }
    if (a.mass != rb.mass_) {
        world_.setMass(rb.body_, rb.mass_);
        a.mass = rb.mass_;
    }
    if (a.drag != rb.drag_) {
        world_.setLinearDrag(rb.body_, rb.drag_);
        a.drag = rb.drag_;
    }
    if (a.angularDrag != rb.angularDrag_) {
        world_.setAngularDrag(rb.body_, rb.angularDrag_);
        a.angularDrag = rb.angularDrag_;
    }
    if (a.constraints != rb.constraints_) {
        world_.setFreezeRotation(rb.body_, (rb.constraints_ & kFreezeRotationY) != 0);
        world_.setFreezePosition(rb.body_, (rb.constraints_ & kFreezePositionX) != 0,
                                 (rb.constraints_ & kFreezePositionZ) != 0);
        a.constraints = rb.constraints_;
    }
}

void PhysicsModule::listCollider(Collider& c) {
    c.listIndex_ = colliders_.size();
    colliders_.push_back(&c);
    colliderTransforms_.push_back(&c.transform());
    collidersByTransform_[&c.transform()].push_back(&c);
    c.listed_ = true;
    c.order_ = nextOrder_++;
}

void PhysicsModule::unlistCollider(Collider& c) {
    if (c.listIndex_ < colliders_.size() && colliders_[c.listIndex_] == &c) {
        colliders_[c.listIndex_] = nullptr;
        colliderTransforms_[c.listIndex_] = nullptr;
        ++colliderHoles_;
    }
    compactIfSparse();
    if (auto m = collidersByTransform_.find(&c.transform()); m != collidersByTransform_.end()) {
        auto& v = m->second;
        v.erase(std::remove(v.begin(), v.end(), &c), v.end());
        if (v.empty()) collidersByTransform_.erase(m);
    }
    c.listed_ = false;
}

void PhysicsModule::colliderEnabled(Collider& c) {
    if (c.shape_ && !c.parked_) return;
    c.module_ = this;
    c.parked_ = false;
    listCollider(c);
    // A parked shape comes back with its body, or moves to wherever the collider belongs now.
    attach(c);
}

void PhysicsModule::colliderDisabled(Collider& c) {
    if (!c.shape_ || c.parked_) return;
    unlistCollider(c);
    // Going out with the object of its body, the shape waits on that body (switched off with it).
    if (Rigidbody* rb = c.attached_.get();
        rb && rb->body_ && rb->alive() && !rb->gameObject().activeInHierarchy() && world_.shapeBody(c.shape_) == rb->body_) {
        c.parked_ = true;
        return;
    }
    const BodyId from = world_.shapeBody(c.shape_);
    world_.destroyShape(c.shape_);
    c.shape_ = {};
    c.attached_ = nullptr;
    releaseGround(from);
}

void PhysicsModule::colliderDestroyed(Collider& c) {
    if (c.parked_) {
        c.parked_ = false;
        world_.destroyShape(c.shape_);
        c.shape_ = {};
        c.attached_ = nullptr;
        return;
    }
    colliderDisabled(c);
}

void PhysicsModule::attach(Collider& c) {
    Rigidbody* target = attachTarget(c);
    c.attachCheckedAt_ = Transform::hierarchyVersion();
    const BodyId from = c.shape_ ? world_.shapeBody(c.shape_) : BodyId{};
    // Rigid bodies are never static, so a static body the shape is on is a ground it may stay on.
    const bool onGround = from && world_.bodyType(from) == BodyType::Static;
    const BodyId body = target ? target->body_ : (onGround ? from : ground());
    if (!c.shape_) {
        // Built in place at once, so creating it wakes only what is near where it will be.
        c.attached_ = target;
        ShapeDef def;
        def.geometry = geometryOf(c);
        def.sensor = c.isTrigger_;
        def.userData = reinterpret_cast<std::uintptr_t>(&c);
        c.shape_ = world_.createShape(body, def);
    } else {
        world_.setShapeBody(c.shape_, body);
    }
    c.attached_ = target;
    updateShape(c);
    if (from != body) releaseGround(from);
}

void PhysicsModule::reattachBelow(Transform& root) {
    reattach(root.gameObject().getComponentsInChildren<Collider>(true));
}

void PhysicsModule::reattach(std::vector<Collider*> found) {
    std::erase_if(found, [this](const Collider* c) { return !c->listed_ || c->module_ != this; });
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
    for (Collider* c : found) attach(*c);
}

void PhysicsModule::updateShape(Collider& c) {
    world_.setShapeGeometry(c.shape_, geometryOf(c));
    world_.setShapeSensor(c.shape_, c.isTrigger_);
    c.applied_ = {c.isTrigger_, c.center_, c.extent(), c.transform().lossyScale()};
}

ShapeGeometry PhysicsModule::geometryOf(const Collider& c) const {
    const Transform& t = c.transform();
    ShapeGeometry g;
    c.scaleInto(g, t.lossyScale());
    g.center = plane(t.transformPoint(c.center_));
    g.yaw = yawOf(t.rotation());
    if (c.attached_) {
        const Transform& frame = c.attached_->transform();
        const float frameYaw = yawOf(frame.rotation());
        g.center = turn(g.center - plane(frame.position()), -frameYaw);
        g.yaw -= frameYaw;
    }
    return g;
}

void PhysicsModule::pushBody(Rigidbody& rb) {
    const Transform& t = rb.transform();
    rb.planePosition_ = plane(t.position());
    // A ball moved along its arc keeps its rotation; its turn is worked out once.
    const Quat rotation = t.rotation();
    if (!rb.pushedYawKnown_ || rotation != rb.pushedRotation_) {
        rb.pushedRotation_ = rotation;
        rb.pushedYaw_ = yawOf(rotation);
        rb.pushedYawKnown_ = true;
    }
    rb.yaw_ = rb.pushedYaw_;
    world_.setTransform(rb.body_, rb.planePosition_, rb.yaw_);
}

// Writes the body's motion into the transform: x and z of the position, and the turn about the
// vertical added to the rotation, so the height and any tilt set by code stay as they are.
void PhysicsModule::readBack(Rigidbody& rb) {
    Vec2 p;
    float yaw = 0.f;
    if (!world_.pose(rb.body_, p, yaw)) return;
    const float turnBy = math::deltaAngle(rb.yaw_, yaw);
    const bool turned = std::fabs(turnBy) > kYawEpsilon;
    if (p == rb.planePosition_ && !turned) return;
    Transform& t = rb.transform();
    Vec3 position = t.position();
    position.x = p.x;
    position.z = p.y;
    Quat rotation = t.rotation();
    if (turned) {
        rotation = math::angleAxis(turnBy, math::kUp) * rotation;
        rb.yaw_ += turnBy;
    }
    t.setPositionAndRotation(position, rotation);
    t.dirty = false;
    rb.planePosition_ = p;
}

Collider* PhysicsModule::colliderOf(ShapeId shape) const {
    // Shapes leave the world before their collider is freed, so a known shape names a live collider.
    if (!world_.hasShape(shape)) return nullptr;
    auto* c = reinterpret_cast<Collider*>(world_.shapeUserData(shape));
    return c->alive() && c->isActiveAndEnabled() ? c : nullptr;
}

void PhysicsModule::dispatchContacts() {
    for (const SensorContact& k : world_.takeContacts()) {
        Collider* a = colliderOf(k.a);
        Collider* b = colliderOf(k.b);
        if (!a || !b) continue;
        deliver(*a, *b);
        a = colliderOf(k.a);
        b = colliderOf(k.b);
        if (!a || !b) continue;
        deliver(*b, *a);
    }
}

// Every component of the collider's object hears of the other collider (and those of the rigid body's
// object when the collider sits below it). A receiver or collider that goes away meanwhile ends it.
void PhysicsModule::deliver(Collider& self, Collider& other) {
    const ShapeId selfShape = self.shape_;
    const ShapeId otherShape = other.shape_;
    std::vector<Ref<GameObject>> receivers{Ref<GameObject>(self.gameObject())};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) {
        receivers.emplace_back(rb->gameObject());
    }
    for (const Ref<GameObject>& receiver : receivers) {
        GameObject* go = receiver.get();
        if (!go) continue;
        const std::size_t count = go->components().size();
        for (std::size_t i = 0; i < count; ++i) {
            Collider* o = colliderOf(otherShape);
            if (!o || !colliderOf(selfShape) || !go->alive() || !go->activeInHierarchy()) return;
            Component* comp = go->components()[i].get();
            if (!comp->alive()) continue;
            try {
                comp->onTriggerEnter(*o);
            } catch (const std::exception& e) {
                Log::exception(comp->typeName() + ".onTriggerEnter on \"" + comp->name() +
                               "\" failed: " + e.what());
            } catch (...) {
                Log::exception(comp->typeName() + ".onTriggerEnter on \"" + comp->name() + "\" failed");
            }
        }
    }
}

}  // namespace bs
