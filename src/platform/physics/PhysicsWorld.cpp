#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/core/Log.h"

namespace bs {
namespace {

// Box2D cannot take degenerate polygons or zero circles; tiny shapes stand in for them.
constexpr float kMinExtent = 0.005f;
// Floor for a positive mass: 1e-9 is raised to 1e-7, while zero and negative masses are handled
// separately by createBody and setMass.
constexpr float kMinMass = 1e-7f;
// Solver passes per step; more passes resolve contacts more accurately and cost more time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// The y of a planar Vec2 is world z, which is why the z freeze acts on Box2D's y in step.
b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
// Box2D turns counter-clockwise in its (x, y) plane, which is the world (x, z) plane seen from above.
float yawToAngle(float yawDeg) {
    // A yaw of 90 degrees becomes about -1.571 radians; angleToYaw flips the sign back, so the two
    // must change together.
    return -yawDeg * math::kDeg2Rad;
}
float angleToYaw(float angle) {
    return -angle * math::kRad2Deg;
}

bool finite(float v) {
    return std::isfinite(v);
}
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Static doubles as the fallback, so a value outside the enum gives a body that does not move.
b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Static:
            break;
    }
    return b2_staticBody;
}

std::uint32_t idOf(const b2Fixture* f) {
    return static_cast<std::uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

using ShapePair = std::pair<std::uint32_t, std::uint32_t>;
// Box2D may hand over two fixtures in either order, so the smaller id goes first: (7, 3) and (3,
// 7) both become (3, 7) and match in a set.
ShapePair pairOf(std::uint32_t a, std::uint32_t b) {
    return a < b ? ShapePair{a, b} : ShapePair{b, a};
}

// Records sensor begin-contacts while the world steps; it never touches the world itself. Pairs
// listed in `kept` were already touching before their fixture was rebuilt, so they do not begin again.
class ContactRecorder : public b2ContactListener {
public:
    // Holds references, so the vector and the set must outlive the recorder; Impl owns all three.
    ContactRecorder(std::vector<SensorContact>& out, const std::set<ShapePair>& kept)
        : out_(out), kept_(kept) {}
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // Contacts between two solid shapes are left to the solver; one sensor in the pair is
        // enough to record it.
        if (!a->IsSensor() && !b->IsSensor()) return;
        if (!kept_.empty() && kept_.count(pairOf(idOf(a), idOf(b)))) return;
        out_.push_back({ShapeId{idOf(a)}, ShapeId{idOf(b)}});
    }

private:
    std::vector<SensorContact>& out_;
    const std::set<ShapePair>& kept_;
};

// Gathers fixtures whose broad-phase box meets the query box. These are candidates, not proven
// overlaps, because the boxes are larger than the shapes.
class FixtureCollector : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        // Returning false would end the query at the first hit.
        return true;
    }
    std::vector<b2Fixture*> found;
};

}  // namespace

struct PhysicsWorld::Impl {
    static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
    using ShapePairs = std::vector<ShapePair>;
    struct Candidate {
        b2AABB box;
        b2Fixture* fixture;
        const b2Transform* xf;
    };

    struct Body {
        std::uint64_t id = 0;
        b2Body* body = nullptr;
        float mass = 1.f;
        bool freezeX = false;
        bool freezeZ = false;
        // As the caller set it. Box2D's own flag is also off for a body kept apart (below).
        bool enabled = true;
        // Ids of the shapes on the body, disabled ones included, so the body goes with them cheaply.
        // Unordered: each shape knows its place, so leaving a body with many shapes costs the same as
        // leaving one with a few.
        std::vector<std::uint32_t> shapes;
        // A kinematic body at rest whose shapes are all sensors (a cannon-ball moved by code) is kept
        // out of Box2D's broad phase: Box2D would re-insert its box and look for pairs among every
        // other ball each time it is moved, and solve it as an island of its own, though it can only
        // ever touch dynamic bodies. `touching` holds its pairs (own shape, other shape) found
        // touching in the last step.
        bool apart = false;
        std::size_t apartPlace = kUnlisted;
        std::size_t dynamicPlace = kUnlisted;
        float sleepTime = 0.f;
        ShapePairs touching;
    };
    struct Shape {
        std::uint64_t body = 0;
        std::size_t place = 0;  // index in the body's `shapes`
        ShapeGeometry geometry;
        bool sensor = false;
        bool enabled = true;
        std::uintptr_t userData = 0;
        // Null while the shape is disabled. The rest of the record stays, so enabling can build
        // the fixture again.
        b2Fixture* fixture = nullptr;
    };

    explicit Impl(const Options& o) : options(o) { world.SetContactListener(&recorder); }

    Options options;
    b2World world{b2Vec2(0.f, 0.f)};
    std::vector<SensorContact> contacts;
    // Sensor pairs that touched when a static fixture was rebuilt; they hold until the next step ends.
    std::set<ShapePair> kept;
    ContactRecorder recorder{contacts, kept};
    // Bodies by slot: an id is the slot's place plus one in its low half and the slot's use count in its
    // high half, so a look-up is an index and a stale id never finds the body that took its slot.
    std::vector<std::unique_ptr<Body>> slots;
    std::vector<std::uint32_t> slotUses;
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveBodies = 0;
    std::unordered_map<std::uint32_t, Shape> shapes;
    // Bodies with a frozen position axis, in the order they were frozen; the step holds only these.
    std::vector<std::uint64_t> frozen;
    // Bodies kept apart, and the dynamic bodies they are tested against, each knowing its place. A
    // slot holds what the step looks at for every such body, so the many that are far from any ship
    // cost a pass over this array and nothing else.
    struct ApartSlot {
        b2AABB box;               // around its shapes where it stands
        float sleepTime = 0.f;
        bool awake = true;
        std::uint32_t touching = 0;  // pairs in its `touching`
        Body* body = nullptr;
    };
    std::vector<ApartSlot> apart;
    std::vector<Body*> dynamic;
    std::size_t apartPairs = 0;
    std::uint32_t nextShape = 1;
    bool stepping = false;

    static void listIn(std::vector<Body*>& list, std::size_t Body::*place, Body& b) {
        if (b.*place != kUnlisted) return;
        b.*place = list.size();
        list.push_back(&b);
    }
    static void unlistFrom(std::vector<Body*>& list, std::size_t Body::*place, Body& b) {
        if (b.*place == kUnlisted) return;
        Body* last = list.back();
        list[b.*place] = last;
        last->*place = b.*place;
        list.pop_back();
        b.*place = kUnlisted;
    }
    static Body* ownerOf(b2Body* body) { return reinterpret_cast<Body*>(body->GetUserData().pointer); }

    void addApart(Body& b) {
        b.apartPlace = apart.size();
        ApartSlot slot;
        slot.sleepTime = b.sleepTime;
        slot.awake = b.body->IsAwake();
        slot.body = &b;
        apart.push_back(slot);
        refreshApartBox(b);
    }
    void removeApart(Body& b) {
        if (b.apartPlace == kUnlisted) return;
        b.sleepTime = apart[b.apartPlace].sleepTime;
        apart[b.apartPlace] = apart.back();
        apart[b.apartPlace].body->apartPlace = b.apartPlace;
        apart.pop_back();
        b.apartPlace = kUnlisted;
    }
    // The box around the shapes of a body kept apart, where it stands now; empty without shapes.
    void refreshApartBox(Body& b) {
        if (b.apartPlace == kUnlisted) return;
        b2AABB all;
        all.lowerBound.Set(b2_maxFloat, b2_maxFloat);
        all.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
        const b2Transform& xf = b.body->GetTransform();
        for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, xf, 0);
            all.Combine(box);
        }
        apart[b.apartPlace].box = all;
    }
    void countTouching(Body& b) {
        if (b.apartPlace != kUnlisted) apart[b.apartPlace].touching = static_cast<std::uint32_t>(b.touching.size());
    }

    void setTouching(Body& b, ShapePairs pairs) {
        apartPairs -= b.touching.size();
        b.touching = std::move(pairs);
        apartPairs += b.touching.size();
        countTouching(b);
    }

    // Pairs of bodies kept apart with these shapes of another body end without a word, as Box2D's
    // contacts end when a fixture goes.
    template <typename Gone>
    void forgetApartPairsWhere(Gone gone) {
        if (apartPairs == 0) return;
        for (ApartSlot& slot : apart) {
            if (slot.touching == 0) continue;
            Body& b = *slot.body;
            const std::size_t before = b.touching.size();
            std::erase_if(b.touching, gone);
            apartPairs -= before - b.touching.size();
            slot.touching = static_cast<std::uint32_t>(b.touching.size());
        }
    }
    void forgetApartPairs(const std::vector<std::uint32_t>& others) {
        if (others.empty()) return;
        forgetApartPairsWhere([&](const ShapePair& p) {
            return std::find(others.begin(), others.end(), p.second) != others.end();
        });
    }
    void forgetApartPairsOfShape(std::uint32_t id) {
        forgetApartPairsWhere([id](const ShapePair& p) { return p.first == id || p.second == id; });
    }
    // Every pair this body is in, from either side.
    void forgetAllPairs(Body& b) {
        setTouching(b, {});
        if (b.body->GetType() == b2_dynamicBody) forgetApartPairs(b.shapes);
    }

    bool wantsApart(const Body& b) const {
        if (!options.separateKinematicSensors || !b.enabled || b.body->GetType() != b2_kinematicBody) return false;
        const b2Vec2 v = b.body->GetLinearVelocity();
        if (v.x != 0.f || v.y != 0.f || b.body->GetAngularVelocity() != 0.f) return false;
        for (const b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext())
            if (!f->IsSensor()) return false;
        return true;
    }

    // Puts the body where its kind and settings say: switched off, kept apart, or in Box2D's world.
    // Pairs that touch stay touching across a move between the last two, so the move begins nothing.
    void place(Body& b) {
        const bool toApart = wantsApart(b);
        const bool inWorld = b.enabled && !toApart;
        if (b.apart && !toApart) {
            for (const ShapePair& p : b.touching) kept.insert(pairOf(p.first, p.second));
            setTouching(b, {});
            removeApart(b);
            b.apart = false;
        } else if (!b.apart && toApart) {
            ShapePairs pairs;
            for (b2ContactEdge* e = b.body->GetContactList(); e; e = e->next) {
                b2Contact* k = e->contact;
                if (!k->IsTouching()) continue;
                const bool mineIsA = k->GetFixtureA()->GetBody() == b.body;
                b2Fixture* mine = mineIsA ? k->GetFixtureA() : k->GetFixtureB();
                b2Fixture* other = mineIsA ? k->GetFixtureB() : k->GetFixtureA();
                pairs.push_back({idOf(mine), idOf(other)});
            }
            b.apart = true;
            addApart(b);
            b.body->SetEnabled(false);
            setTouching(b, std::move(pairs));
        } else if (b.apart) {
            refreshApartBox(b);
        }
        if (b.body->IsEnabled() != inWorld) b.body->SetEnabled(inWorld);
        if (b.body->GetType() == b2_dynamicBody) {
            listIn(dynamic, &Body::dynamicPlace, b);
        } else {
            unlistFrom(dynamic, &Body::dynamicPlace, b);
        }
    }

    // The begin-contacts of bodies kept apart, found as Box2D finds those of a sensor: the exact
    // shapes tested where the bodies stand as the step begins, against every enabled dynamic body.
    void collideApart() {
        if (apart.empty()) return;
        candidates.clear();
        candidateBoxes.clear();
        for (Body* d : dynamic) {
            if (!d->body->IsEnabled()) continue;
            const b2Transform& xf = d->body->GetTransform();
            for (b2Fixture* f = d->body->GetFixtureList(); f; f = f->GetNext()) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, xf, 0);
                // Box2D pairs shapes whose fattened boxes meet and then tests the shapes themselves,
                // which may touch a hair outside their tight boxes; a margin keeps every such pair.
                box.lowerBound -= b2Vec2(b2_linearSlop, b2_linearSlop);
                box.upperBound += b2Vec2(b2_linearSlop, b2_linearSlop);
                candidates.push_back({box, f, &xf});
                candidateBoxes.push_back(box);
            }
        }
        for (ApartSlot& slot : apart) {
            if (slot.touching == 0) {
                bool near = false;
                for (const b2AABB& box : candidateBoxes) {
                    if (b2TestOverlap(slot.box, box)) {
                        near = true;
                        break;
                    }
                }
                if (!near) continue;
            }
            Body* b = slot.body;
            scratch.clear();
            const b2Transform& xf = b->body->GetTransform();
            for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, xf, 0);
                for (const Candidate& c : candidates) {
                    if (!b2TestOverlap(box, c.box)) continue;
                    if (!b2TestOverlap(f->GetShape(), 0, c.fixture->GetShape(), 0, xf, *c.xf)) continue;
                    scratch.push_back({idOf(f), idOf(c.fixture)});
                }
            }
            for (const ShapePair& p : scratch) {
                if (std::find(b->touching.begin(), b->touching.end(), p) == b->touching.end())
                    contacts.push_back({ShapeId{p.first}, ShapeId{p.second}});
            }
            apartPairs += scratch.size();
            apartPairs -= b->touching.size();
            b->touching.swap(scratch);
            slot.touching = static_cast<std::uint32_t>(b->touching.size());
        }
    }

    // Box2D lets a body at rest fall asleep after half a second; one kept apart does the same.
    void sleepApart(float dt) {
        for (ApartSlot& slot : apart) {
            if (!slot.awake) continue;
            slot.sleepTime += dt;
            if (slot.sleepTime >= b2_timeToSleep) {
                slot.awake = false;
                slot.body->body->SetAwake(false);
            }
        }
    }

    // Reused by each step's pass over the bodies kept apart.
    std::vector<Candidate> candidates;
    // The candidates' boxes again, packed, for the pass that only asks whether a body is near any.
    std::vector<b2AABB> candidateBoxes;
    ShapePairs scratch;

    template <typename Id>
    static void removeId(std::vector<Id>& ids, Id id) {
        auto it = std::find(ids.begin(), ids.end(), id);
        if (it != ids.end()) ids.erase(it);
    }

    void addToBody(std::uint32_t id, Shape& s) {
        auto& list = bodyAt(s.body).shapes;
        s.place = list.size();
        list.push_back(id);
    }
    void removeFromBody(Shape& s) {
        auto& list = bodyAt(s.body).shapes;
        const std::uint32_t last = list.back();
        list[s.place] = last;
        shapes.at(last).place = s.place;
        list.pop_back();
    }

    void updateFrozen(std::uint64_t id, const Body& b) {
        const bool listed = std::find(frozen.begin(), frozen.end(), id) != frozen.end();
        if ((b.freezeX || b.freezeZ) && !listed) frozen.push_back(id);
        if (!(b.freezeX || b.freezeZ) && listed) removeId(frozen, id);
    }

    // Guard called first by the methods that change the Box2D world. Box2D does not allow bodies
    // or fixtures to change inside its step, so the request is dropped, not queued, and the caller
    // must repeat it.
    bool locked(const char* what) const {
        if (!stepping) return false;
        Log::error(std::string("PhysicsWorld: ") + what + " during a step is ignored");
        return true;
    }

    Body* findBody(BodyId id) {
        return const_cast<Body*>(std::as_const(*this).findBody(id));
    }
    const Body* findBody(BodyId id) const {
        const std::uint32_t place = static_cast<std::uint32_t>(id.value);
        if (place == 0 || place > slots.size()) return nullptr;
        const Body* b = slots[place - 1].get();
        return b && b->id == id.value ? b : nullptr;
    }
    Body& bodyAt(std::uint64_t id) { return *slots[static_cast<std::uint32_t>(id) - 1]; }

    Body& newBody() {
        std::uint32_t place;
        if (!freeSlots.empty()) {
            place = freeSlots.back();
            freeSlots.pop_back();
        } else {
            place = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
            slotUses.push_back(0);
        }
        slots[place] = std::make_unique<Body>();
        Body& b = *slots[place];
        b.id = (static_cast<std::uint64_t>(++slotUses[place]) << 32) | (static_cast<std::uint64_t>(place) + 1);
        ++liveBodies;
        return b;
    }
    void freeBody(Body& b) {
        const std::uint32_t place = static_cast<std::uint32_t>(b.id) - 1;
        slots[place].reset();
        freeSlots.push_back(place);
        --liveBodies;
    }
    Shape* findShape(ShapeId id) {
        auto it = shapes.find(id.value);
        return it == shapes.end() ? nullptr : &it->second;
    }
    const Shape* findShape(ShapeId id) const {
        auto it = shapes.find(id.value);
        return it == shapes.end() ? nullptr : &it->second;
    }

    // Box2D derives mass from fixture densities; we keep the mass the caller set and let the shapes
    // give only the centre and the spread of it.
    void applyMass(Body& b) {
        // Must run after anything that makes Box2D recompute mass from densities, such as a new
        // fixture, a type change or a rotation lock; otherwise the body would weigh as much as its
        // area.
        b2Body* body = b.body;
        if (body->GetType() != b2_dynamicBody) return;
        body->ResetMassData();
        bool solid = false;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            // Sensors have no density, so a body carrying nothing else has no usable centre or
            // spread.
            if (!f->IsSensor()) solid = true;
        }
        b2MassData md;
        body->GetMassData(&md);
        if (solid && md.mass > 0.f) {
            // Inertia grows in proportion to mass. A 2 by 3 box at density 1 weighs 6; with a set
            // mass of 3 its inertia is multiplied by 3/6.
            md.I *= b.mass / md.mass;
        } else {
            // Without solid shapes the mass sits at the body's origin, and zero inertia means that
            // torque does not turn it.
            md.center.SetZero();
            md.I = 0.f;
        }
        md.mass = b.mass;
        body->SetMassData(&md);
    }

    // Works on boxes, so it may also wake a body that is near but not touching; that costs a
    // little solver time and does not move anything.
    void wakeAround(const b2AABB& box) {
        FixtureCollector near;
        world.QueryAABB(&near, box);
        for (b2Fixture* other : near.found) {
            if (other->GetBody()->GetType() != b2_staticBody) other->GetBody()->SetAwake(true);
        }
    }

    // A sleeping body does not notice a teleport or a new shape next to it, so wake whatever may now
    // touch: the body itself, or for a static body the bodies around its shapes.
    void wake(b2Body* body) {
        if (body->GetType() != b2_staticBody) {
            body->SetAwake(true);
            Body* owner = ownerOf(body);
            owner->sleepTime = 0.f;
            if (owner->apartPlace != kUnlisted) {
                ApartSlot& slot = apart[owner->apartPlace];
                slot.sleepTime = 0.f;
                slot.awake = true;
            }
            return;
        }
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) wakeAround(f->GetAABB(0));
    }

    // A static body may carry many shapes, so a change to one wakes only around that one.
    void wakeFor(b2Body* body, b2Fixture* fixture) {
        if (body->GetType() == b2_staticBody) {
            wakeAround(fixture->GetAABB(0));
        } else {
            wake(body);
        }
    }

    // Once a shape's fixture is gone or its body is switched off, its next touch is a real
    // beginning and must not be held back by an older pair.
    void forgetKept(std::uint32_t id) {
        if (kept.empty()) return;
        std::erase_if(kept, [id](const ShapePair& p) { return p.first == id || p.second == id; });
    }

    // Takes the size without its sign and keeps each half extent at 0.005 or more: a size of (0,
    // -4) gives half extents 0.005 and 2. Centre and yaw are relative to the body.
    void fillPolygon(b2PolygonShape& poly, const ShapeGeometry& g) {
        float hx = std::max(std::fabs(g.size.x) * 0.5f, kMinExtent);
        float hy = std::max(std::fabs(g.size.y) * 0.5f, kMinExtent);
        poly.SetAsBox(hx, hy, toB2(g.center), yawToAngle(g.yaw));
    }
    void fillCircle(b2CircleShape& circle, const ShapeGeometry& g) {
        circle.m_p = toB2(g.center);
        circle.m_radius = std::max(std::fabs(g.radius), kMinExtent);
    }

    void createFixture(std::uint32_t id, Shape& s) {
        Body& b = bodyAt(s.body);
        b2FixtureDef fd;
        fd.isSensor = s.sensor;
        fd.density = s.sensor ? 0.f : 1.f;
        fd.friction = 0.f;
        fd.userData.pointer = id;
        b2PolygonShape poly;
        b2CircleShape circle;
        if (s.geometry.kind == ShapeKind::Box) {
            fillPolygon(poly, s.geometry);
            fd.shape = &poly;
        } else {
            fillCircle(circle, s.geometry);
            fd.shape = &circle;
        }
        s.fixture = b.body->CreateFixture(&fd);
        applyMass(b);
        wakeFor(b.body, s.fixture);
    }

    void destroyFixture(std::uint32_t id, Shape& s) {
        if (!s.fixture) return;
        forgetKept(id);
        Body& b = bodyAt(s.body);
        if (b.apart || b.body->GetType() == b2_dynamicBody) forgetApartPairsOfShape(id);
        b.body->DestroyFixture(s.fixture);
        s.fixture = nullptr;
        applyMass(b);
        // The shapes left on a static body stay where they were, so none of them needs to wake anything.
        if (b.body->GetType() != b2_staticBody) wake(b.body);
    }

    // Re-setting a static body's transform would refresh every shape on it; rebuilding the one fixture
    // costs the same however many share the body. Sensor pairs that touch now must not begin again.
    void rebuildStatic(std::uint32_t id, Shape& s) {
        // Collected before the fixture is destroyed, because its contacts vanish with it. Expects
        // a shape that has a fixture.
        std::vector<ShapePair> touching;
        for (b2ContactEdge* e = s.fixture->GetBody()->GetContactList(); e; e = e->next) {
            b2Contact* k = e->contact;
            b2Fixture* a = k->GetFixtureA();
            b2Fixture* b = k->GetFixtureB();
            if (a != s.fixture && b != s.fixture) continue;
            // The same sensor test as the recorder's, as solid pairs are not reported anyway.
            if (!k->IsTouching() || (!a->IsSensor() && !b->IsSensor())) continue;
            touching.push_back(pairOf(idOf(a), idOf(b)));
        }
        destroyFixture(id, s);
        createFixture(id, s);
        // Inserted last: destroyFixture calls forgetKept for this id and would wipe pairs added
        // earlier.
        kept.insert(touching.begin(), touching.end());
    }
};

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Options{}) {}
PhysicsWorld::PhysicsWorld(const Options& options) : impl_(std::make_unique<Impl>(options)) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::createBody(const BodyDef& def) {
    if (impl_->locked("createBody")) return {};
    b2BodyDef bd;
    bd.type = toB2(def.type);
    bd.position = finite(def.position) ? toB2(def.position) : b2Vec2(0.f, 0.f);
    bd.angle = finite(def.yaw) ? yawToAngle(def.yaw) : 0.f;
    bd.linearDamping = finite(def.linearDrag) ? std::max(def.linearDrag, 0.f) : 0.f;
    bd.angularDamping = finite(def.angularDrag) ? std::max(def.angularDrag, 0.f) : 0.f;
    bd.fixedRotation = def.freezeRotation;
    bd.gravityScale = 0.f;
    Impl::Body& stored = impl_->newBody();
    const std::uint64_t id = stored.id;
    stored.body = impl_->world.CreateBody(&bd);
    stored.mass = finite(def.mass) && def.mass > 0.f ? std::max(def.mass, kMinMass) : 1.f;
    stored.freezeX = def.freezePositionX;
    stored.freezeZ = def.freezePositionZ;
    stored.body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&stored);
    impl_->updateFrozen(id, stored);
    impl_->applyMass(stored);
    impl_->place(stored);
    return BodyId{id};
}

void PhysicsWorld::destroyBody(BodyId id) {
    if (impl_->locked("destroyBody")) return;
    Impl::Body* b = impl_->findBody(id);
    if (!b) return;
    impl_->forgetAllPairs(*b);
    impl_->removeApart(*b);
    Impl::unlistFrom(impl_->dynamic, &Impl::Body::dynamicPlace, *b);
    for (std::uint32_t shape : b->shapes) impl_->shapes.erase(shape);
    impl_->removeId(impl_->frozen, id.value);
    impl_->world.DestroyBody(b->body);
    impl_->freeBody(*b);
}

bool PhysicsWorld::hasBody(BodyId id) const {
    return impl_->findBody(id) != nullptr;
}

void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled) {
    if (impl_->locked("setBodyEnabled")) return;
    Impl::Body* b = impl_->findBody(id);
    if (!b || b->enabled == enabled) return;
    if (!enabled) {
        for (std::uint32_t shape : b->shapes) impl_->forgetKept(shape);
        impl_->forgetAllPairs(*b);
    }
    b->enabled = enabled;
    impl_->place(*b);
    if (enabled) impl_->wake(b->body);
}

bool PhysicsWorld::bodyEnabled(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    return b && b->enabled;
}

void PhysicsWorld::setBodyType(BodyId id, BodyType type) {
    if (impl_->locked("setBodyType")) return;
    Impl::Body* b = impl_->findBody(id);
    if (!b || b->body->GetType() == toB2(type)) return;
    // Box2D ends every contact of a body whose kind changes; those that still touch begin again.
    impl_->forgetAllPairs(*b);
    b->body->SetType(toB2(type));
    impl_->applyMass(*b);
    impl_->place(*b);
    impl_->wake(b->body);
}

// An unknown handle reads as Static; use hasBody to tell the two apart.
BodyType PhysicsWorld::bodyType(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    if (!b) return BodyType::Static;
    switch (b->body->GetType()) {
        case b2_kinematicBody:
            return BodyType::Kinematic;
        case b2_dynamicBody:
            return BodyType::Dynamic;
        default:
            return BodyType::Static;
    }
}

// A rejected value leaves the old mass in place, unlike createBody, which falls back to 1.
void PhysicsWorld::setMass(BodyId id, float mass) {
    if (impl_->locked("setMass")) return;
    Impl::Body* b = impl_->findBody(id);
    if (!b) return;
    if (!finite(mass) || mass <= 0.f) {
        Log::warning("PhysicsWorld: mass must be a positive number, got " + std::to_string(mass));
        return;
    }
    b->mass = std::max(mass, kMinMass);
    impl_->applyMass(*b);
}

// Gives the set mass even for a static or kinematic body, where Box2D itself would report 0.
float PhysicsWorld::mass(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    return b ? b->mass : 0.f;
}

// Negative drag is clamped to 0, and a value that is not finite leaves the old drag unchanged.
void PhysicsWorld::setLinearDrag(BodyId id, float drag) {
    if (impl_->locked("setLinearDrag")) return;
    Impl::Body* b = impl_->findBody(id);
    if (b && finite(drag)) b->body->SetLinearDamping(std::max(drag, 0.f));
}

float PhysicsWorld::linearDrag(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    return b ? b->body->GetLinearDamping() : 0.f;
}

void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
    if (impl_->locked("setAngularDrag")) return;
    Impl::Body* b = impl_->findBody(id);
    if (b && finite(drag)) b->body->SetAngularDamping(std::max(drag, 0.f));
}

float PhysicsWorld::angularDrag(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    return b ? b->body->GetAngularDamping() : 0.f;
}

// Box2D recomputes the mass when the rotation lock changes, so applyMass has to follow; the early
// return avoids that work when nothing changes.
void PhysicsWorld::setFreezeRotation(BodyId id, bool freeze) {
    if (impl_->locked("setFreezeRotation")) return;
    Impl::Body* b = impl_->findBody(id);
    if (!b || b->body->IsFixedRotation() == freeze) return;
    b->body->SetFixedRotation(freeze);
    impl_->applyMass(*b);
}

// Changes only the records here, not the Box2D body, since Box2D has no lock for a single axis;
// step does the holding.
void PhysicsWorld::setFreezePosition(BodyId id, bool x, bool z) {
    Impl::Body* b = impl_->findBody(id);
    if (!b) return;
    b->freezeX = x;
    b->freezeZ = z;
    impl_->updateFrozen(id.value, *b);
}

// Acts at the centre of mass, so it adds no spin. The force builds up until the next step uses and
// clears it, so a lasting push must be added before each step. Static and kinematic bodies ignore
// it.
void PhysicsWorld::addForce(BodyId id, Vec2 force) {
    if (impl_->locked("addForce")) return;
    Impl::Body* b = impl_->findBody(id);
    if (!b || !finite(force) || b->body->GetType() != b2_dynamicBody) return;
    b->body->ApplyForceToCenter(toB2(force), true);
}

// Changes the velocity at once, without waiting for a step: an impulse of 6 on a mass of 2 adds 3
// to the speed.
void PhysicsWorld::addImpulse(BodyId id, Vec2 impulse) {
    if (impl_->locked("addImpulse")) return;
    Impl::Body* b = impl_->findBody(id);
    if (!b || !finite(impulse) || b->body->GetType() != b2_dynamicBody) return;
    b->body->ApplyLinearImpulseToCenter(toB2(impulse), true);
}

void PhysicsWorld::setVelocity(BodyId id, Vec2 velocity) {
    if (impl_->locked("setVelocity")) return;
    Impl::Body* b = impl_->findBody(id);
    if (!b || !finite(velocity)) return;
    b->body->SetLinearVelocity(toB2(velocity));
    impl_->place(*b);
}

Vec2 PhysicsWorld::velocity(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    return b ? fromB2(b->body->GetLinearVelocity()) : Vec2{0.f, 0.f};
}

void PhysicsWorld::setAngularVelocity(BodyId id, float radiansPerSecond) {
    if (impl_->locked("setAngularVelocity")) return;
    Impl::Body* b = impl_->findBody(id);
    if (!b || !finite(radiansPerSecond)) return;
    // Box2D would still turn a body with fixed rotation at a velocity set from outside.
    b->body->SetAngularVelocity(b->body->IsFixedRotation() ? 0.f : -radiansPerSecond);
    impl_->place(*b);
}

float PhysicsWorld::angularVelocity(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    return b ? -b->body->GetAngularVelocity() : 0.f;
}

void PhysicsWorld::setTransform(BodyId id, Vec2 position, float yaw) {
    if (impl_->locked("setTransform")) return;
    Impl::Body* b = impl_->findBody(id);
    if (!b) return;
    if (!finite(position) || !finite(yaw)) {
        Log::warning("PhysicsWorld: a body was moved to a position that is not a number; ignored");
        return;
    }
    b->body->SetTransform(toB2(position), yawToAngle(yaw));
    impl_->refreshApartBox(*b);
    impl_->wake(b->body);
}

// The body's origin, which can differ from its centre of mass.
Vec2 PhysicsWorld::position(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    return b ? fromB2(b->body->GetPosition()) : Vec2{0.f, 0.f};
}

bool PhysicsWorld::pose(BodyId id, Vec2& position, float& yaw) const {
    const Impl::Body* b = impl_->findBody(id);
    if (!b) return false;
    position = fromB2(b->body->GetPosition());
    yaw = angleToYaw(b->body->GetAngle());
    return true;
}

// Not wrapped to one turn, because Box2D's angle keeps adding up: after two full turns it reads
// 720 or -720.
float PhysicsWorld::yaw(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    return b ? angleToYaw(b->body->GetAngle()) : 0.f;
}

bool PhysicsWorld::isAwake(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    return b && b->body->IsAwake();
}

ShapeId PhysicsWorld::createShape(BodyId bodyId, const ShapeDef& def) {
    if (impl_->locked("createShape")) return {};
    if (!impl_->findBody(bodyId)) return {};
    std::uint32_t id = impl_->nextShape++;
    Impl::Shape s;
    s.body = bodyId.value;
    s.geometry = def.geometry;
    s.sensor = def.sensor;
    s.enabled = def.enabled;
    s.userData = def.userData;
    Impl::Shape& stored = impl_->shapes.emplace(id, s).first->second;
    impl_->addToBody(id, stored);
    if (stored.enabled) impl_->createFixture(id, stored);
    impl_->place(impl_->bodyAt(stored.body));
    return ShapeId{id};
}

void PhysicsWorld::destroyShape(ShapeId id) {
    if (impl_->locked("destroyShape")) return;
    Impl::Shape* s = impl_->findShape(id);
    if (!s) return;
    Impl::Body& owner = impl_->bodyAt(s->body);
    impl_->destroyFixture(id.value, *s);
    impl_->removeFromBody(*s);
    impl_->shapes.erase(id.value);
    impl_->place(owner);
}

bool PhysicsWorld::hasShape(ShapeId id) const {
    return impl_->findShape(id) != nullptr;
}

void PhysicsWorld::setShapeGeometry(ShapeId id, const ShapeGeometry& geometry) {
    if (impl_->locked("setShapeGeometry")) return;
    Impl::Shape* s = impl_->findShape(id);
    if (!s || s->geometry == geometry) return;
    bool sameKind = s->geometry.kind == geometry.kind;
    s->geometry = geometry;
    if (!s->fixture) return;
    if (!sameKind) {
        impl_->destroyFixture(id.value, *s);
        impl_->createFixture(id.value, *s);
        return;
    }
    Impl::Body& b = impl_->bodyAt(s->body);
    if (b.body->GetType() == b2_staticBody) {
        impl_->rebuildStatic(id.value, *s);
        return;
    }
    // Reshaping in place keeps the contacts; re-setting the transform refreshes the broad-phase box.
    if (geometry.kind == ShapeKind::Box) {
        impl_->fillPolygon(*static_cast<b2PolygonShape*>(s->fixture->GetShape()), geometry);
    } else {
        impl_->fillCircle(*static_cast<b2CircleShape*>(s->fixture->GetShape()), geometry);
    }
    b.body->SetTransform(b.body->GetPosition(), b.body->GetAngle());
    impl_->refreshApartBox(b);
    impl_->applyMass(b);
    impl_->wake(b.body);
}

ShapeGeometry PhysicsWorld::shapeGeometry(ShapeId id) const {
    const Impl::Shape* s = impl_->findShape(id);
    return s ? s->geometry : ShapeGeometry{};
}

void PhysicsWorld::setShapeSensor(ShapeId id, bool sensor) {
    if (impl_->locked("setShapeSensor")) return;
    Impl::Shape* s = impl_->findShape(id);
    if (!s || s->sensor == sensor) return;
    s->sensor = sensor;
    if (!s->fixture) return;
    // A new fixture starts its contacts afresh, so a shape that becomes a sensor where it already
    // touches something reports that as an enter.
    impl_->destroyFixture(id.value, *s);
    impl_->createFixture(id.value, *s);
    impl_->place(impl_->bodyAt(s->body));
}

bool PhysicsWorld::shapeSensor(ShapeId id) const {
    const Impl::Shape* s = impl_->findShape(id);
    return s && s->sensor;
}

void PhysicsWorld::setShapeEnabled(ShapeId id, bool enabled) {
    if (impl_->locked("setShapeEnabled")) return;
    Impl::Shape* s = impl_->findShape(id);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    if (enabled) {
        impl_->createFixture(id.value, *s);
    } else {
        impl_->destroyFixture(id.value, *s);
    }
    impl_->place(impl_->bodyAt(s->body));
}

bool PhysicsWorld::shapeEnabled(ShapeId id) const {
    const Impl::Shape* s = impl_->findShape(id);
    return s && s->enabled;
}

void PhysicsWorld::setShapeBody(ShapeId id, BodyId bodyId) {
    if (impl_->locked("setShapeBody")) return;
    Impl::Shape* s = impl_->findShape(id);
    if (!s || !impl_->findBody(bodyId) || s->body == bodyId.value) return;
    bool had = s->fixture != nullptr;
    Impl::Body& from = impl_->bodyAt(s->body);
    impl_->destroyFixture(id.value, *s);
    impl_->removeFromBody(*s);
    s->body = bodyId.value;
    impl_->addToBody(id.value, *s);
    if (had) impl_->createFixture(id.value, *s);
    impl_->place(from);
    impl_->place(impl_->bodyAt(s->body));
}

// Counts disabled shapes too, since they keep their place on the body.
std::size_t PhysicsWorld::bodyShapeCount(BodyId id) const {
    const Impl::Body* b = impl_->findBody(id);
    return b ? b->shapes.size() : 0;
}

std::vector<ShapeId> PhysicsWorld::bodyShapes(BodyId id) const {
    std::vector<ShapeId> out;
    if (const Impl::Body* b = impl_->findBody(id)) {
        for (std::uint32_t shape : b->shapes) out.push_back(ShapeId{shape});
        // Removals shuffle the body's list, so sorting gives callers a stable order.
        std::sort(out.begin(), out.end());
    }
    return out;
}

BodyId PhysicsWorld::shapeBody(ShapeId id) const {
    const Impl::Shape* s = impl_->findShape(id);
    return s ? BodyId{s->body} : BodyId{};
}

std::uintptr_t PhysicsWorld::shapeUserData(ShapeId id) const {
    const Impl::Shape* s = impl_->findShape(id);
    return s ? s->userData : 0;
}

void PhysicsWorld::step(float dt) {
    if (impl_->locked("step")) return;
    if (!finite(dt) || dt <= 0.f) return;
    struct Held {
        Impl::Body* body;
        b2Vec2 position;
    };
    std::vector<Held> held;
    for (std::uint64_t id : impl_->frozen) {
        Impl::Body& b = impl_->bodyAt(id);
        if (b.body->GetType() == b2_dynamicBody && b.body->IsEnabled()) held.push_back({&b, b.body->GetPosition()});
    }
    impl_->stepping = true;
    impl_->collideApart();
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    impl_->stepping = false;
    impl_->kept.clear();
    impl_->sleepApart(dt);
    for (const Held& h : held) {
        b2Body* body = h.body->body;
        b2Vec2 p = body->GetPosition();
        b2Vec2 v = body->GetLinearVelocity();
        if (h.body->freezeX) {
            p.x = h.position.x;
            v.x = 0.f;
        }
        if (h.body->freezeZ) {
            p.y = h.position.y;
            v.y = 0.f;
        }
        body->SetTransform(p, body->GetAngle());
        body->SetLinearVelocity(v);
    }
}

bool PhysicsWorld::isStepping() const {
    return impl_->stepping;
}

// Hands over the buffer by swapping, so each touch is delivered once and a second call returns
// nothing until another step records more. A shape may be destroyed between the step and this
// call, so its id can be unknown by then.
std::vector<SensorContact> PhysicsWorld::takeContacts() {
    std::vector<SensorContact> out;
    out.swap(impl_->contacts);
    return out;
}

std::vector<ShapeId> PhysicsWorld::overlapCircle(Vec2 centre, float radius) const {
    std::vector<ShapeId> out;
    if (!finite(centre) || !finite(radius)) return out;
    radius = std::max(radius, 0.f);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf(toB2(centre), b2Rot(0.f));
    b2AABB box;
    box.lowerBound = b2Vec2(centre.x - radius, centre.y - radius);
    box.upperBound = b2Vec2(centre.x + radius, centre.y + radius);
    FixtureCollector candidates;
    impl_->world.QueryAABB(&candidates, box);
    for (b2Fixture* f : candidates.found) {
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) {
            out.push_back(ShapeId{static_cast<std::uint32_t>(f->GetUserData().pointer)});
        }
    }
    for (const Impl::ApartSlot& slot : impl_->apart) {
        if (!b2TestOverlap(box, slot.box)) continue;
        const Impl::Body* b = slot.body;
        const b2Transform& at = b->body->GetTransform();
        for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB shapeBox;
            f->GetShape()->ComputeAABB(&shapeBox, at, 0);
            if (b2TestOverlap(box, shapeBox) && b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, at))
                out.push_back(ShapeId{idOf(f)});
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->liveBodies;
}
std::size_t PhysicsWorld::shapeCount() const {
    return impl_->shapes.size();
}

}  // namespace bs
