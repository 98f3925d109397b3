/*
 * Turns JSON files into game objects and data assets, reporting content mistakes as ContentErrors
 * that name the file and place. Scenes and templates are parsed, built depth first, have their
 * references resolved and only then finish construction, because a reference may point further
 * down the file. A LoadContext carries ids and pending references through these steps. A
 * JsonFieldReader passed to a component's or asset's fields() supplies values by name, and
 * leftover keys are errors. When building or resolving fails, the objects made so far are
 * destroyed.
 */
#include "platform/scene/ContentLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectCopier.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/ContentError.h"

namespace bs {
namespace {

using json = nlohmann::json;

// Deeper nesting is refused before the object builder recurses through it.
constexpr int kMaxDepth = 256;

// Where the parser stands, so that a value it cannot hold (a number beyond a double, nesting too deep)
// is reported at its object and field like every other content error.
class ParsePlace {
public:
    explicit ParsePlace(std::string assetName) : assetName_(std::move(assetName)) {}

    // The parser calls this for each event while it reads, so levels_ mirrors the objects and
    // lists open at that moment. Returning true tells the parser to keep the value.
    bool see(int depth, json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // depth counts the containers already open: the outermost has 0, so 256 nested
                // levels pass and the 257th throws.
                if (depth >= kMaxDepth) throw TooDeep();
                levels_.push_back({event == json::parse_event_t::object_start, {}, {}, {}});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!levels_.empty()) levels_.pop_back();
                break;
            case json::parse_event_t::key:
                // The key stays until the next one in the same object, so while a nested value is
                // read each outer level still knows its field.
                if (!levels_.empty() && parsed.is_string()) levels_.back().key = parsed.get<std::string>();
                break;
            case json::parse_event_t::value:
                // Strings inside a list belong to no key, so they must not be taken for a name or
                // type.
                if (!levels_.empty() && levels_.back().object && parsed.is_string()) {
                    Level& l = levels_.back();
                    if (l.key == "name") l.name = parsed.get<std::string>();
                    if (l.key == "type") l.type = parsed.get<std::string>();
                }
                break;
        }
        return true;
    }

    // "object \"Ship/Gun\", component Probe, field \"count\"", as far as the text had come.
    std::string describe() const {
        // Goes from the outermost level inwards. Names add up to a path, while type and key are
        // overwritten, so the deepest win: a bad number inside Ship's "components" is reported
        // under its own field.
        std::string path, component, field;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            if (!l.object) continue;
            if (!l.name.empty()) path += (path.empty() ? "" : "/") + l.name;
            if (!l.type.empty()) component = l.type;
            if (!l.key.empty()) field = l.key;
        }
        std::string where;
        if (!assetName_.empty()) where = "asset \"" + assetName_ + "\"";
        else if (!path.empty()) where = "object \"" + path + "\"";
        // In a data asset "type" is the asset's own type, not a component, so it is dropped.
        if (!assetName_.empty()) component.clear();
        if (!component.empty()) where += (where.empty() ? "" : ", ") + std::string("component ") + component;
        if (!field.empty()) where += (where.empty() ? "" : ", ") + std::string("field \"") + field + "\"";
        return where;
    }

    // Not a JSON parse_error, so readJson() handles it in the branch that adds the place.
    struct TooDeep : std::runtime_error {
        TooDeep() : std::runtime_error("nesting deeper than " + std::to_string(kMaxDepth) + " levels") {}
    };

private:
    // One open object or list. For a list only the flag matters, as the texts stay empty.
    struct Level {
        bool object;
        std::string name;
        std::string type;
        std::string key;
    };
    std::string assetName_;
    std::vector<Level> levels_;
};

// nlohmann's messages start with an internal tag ("[json.exception.out_of_range.406] ").
std::string withoutTag(const char* what) {
    std::string message(what);
    // rfind from position 0 tests only the start of the message. The tag goes together with the "]
    // " that closes it; other messages pass unchanged.
    if (message.rfind("[json.exception.", 0) == 0) {
        const std::size_t end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

// `assetName` is set for data assets, whose errors name the asset rather than an object.
json readJson(const std::string& path, const std::string& assetName = {}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path + ": cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    ParsePlace place(assetName);
    try {
        return json::parse(ss.str(), [&](int depth, json::parse_event_t event, json& parsed) {
            return place.see(depth, event, parsed);
        });
    } catch (const json::parse_error& e) {
        // This handler must stand before the general one, since parse_error is also a
        // std::exception. The library's message already gives line and column, so no place is
        // added.
        throw ContentError(path + ": not valid JSON: " + withoutTag(e.what()));
    } catch (const std::exception& e) {
        // A number beyond the range of a double, or nesting too deep for the object builder.
        const std::string where = place.describe();
        throw ContentError(path + ": " + (where.empty() ? "" : where + ": ") + withoutTag(e.what()));
    }
}

// Expects an integer. The parser stores integers as signed or unsigned 64-bit values, and each is
// compared in its own type before narrowing: 3000000000 gives nullopt instead of wrapping to a
// negative int.
std::optional<int> fitInt(const json& j) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// Fields hold single-precision numbers: a double beyond their range would turn into an infinity.
std::optional<float> fitFloat(const json& j) {
    // 1e39 is a fine double but lies above the float limit of about 3.4e38, so it gives nullopt.
    // Lost precision is accepted: 0.1 is rounded to the nearest float.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(v);
}

const char* jsonKind(const json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    return "an object";
}

// A reference field waiting for its target. ref and target are plain addresses, so the field and
// its target description must stay in place until resolveRefs() has run. where keeps the location
// for a late error.
struct PendingRef {
    RefBase* ref;
    std::string value;
    const RefTarget* target;
    std::string where;
};

// The state of one file being read: objects by id, refs to resolve once every object exists.
struct LoadContext {
    std::string file;
    // Ids are local to one file: a template loaded midway has its own context, so its ids cannot
    // clash with the scene's.
    std::map<std::string, GameObject*> ids;
    std::vector<PendingRef> refs;
};

// Reads one component's fields from its JSON object, in the component's own declaration order.
class JsonFieldReader final : public FieldVisitor {
public:
    // Keeps the addresses of the context and the JSON, not copies, so both must outlive the
    // reader.
    JsonFieldReader(LoadContext& ctx, const json& fields, std::string where)
        : ctx_(ctx), fields_(&fields), where_(std::move(where)) {}

    void visit(std::string_view n, bool& v) override {
        // A missing key leaves v alone, so a default, or a template's value under an override,
        // survives. The other visit methods follow this pattern, and wrong() does not return, so
        // the value read after it has the right kind.
        if (const json* j = take(n)) {
            if (!j->is_boolean()) wrong(n, "a boolean", *j);
            v = j->get<bool>();
        }
    }
    void visit(std::string_view n, int& v) override {
        if (const json* j = take(n)) {
            // The parser stores 3.0 as a floating-point number, so it is refused here although its
            // value is whole.
            if (!j->is_number_integer()) wrong(n, "an integer", *j);
            v = integer(n, *j);
        }
    }
    void visit(std::string_view n, float& v) override {
        if (const json* j = take(n)) {
            if (!j->is_number()) wrong(n, "a number", *j);
            v = number(n, *j);
        }
    }
    void visit(std::string_view n, std::string& v) override {
        if (const json* j = take(n)) {
            if (!j->is_string()) wrong(n, "a string", *j);
            v = j->get<std::string>();
        }
    }
    void visit(std::string_view n, Vec2& v) override {
        if (const json* j = take(n)) {
            auto a = numbers(n, *j, 2, 2, "a list of 2 numbers");
            v = {a[0], a[1]};
        }
    }
    void visit(std::string_view n, Vec3& v) override {
        if (const json* j = take(n)) {
            auto a = numbers(n, *j, 3, 3, "a list of 3 numbers");
            v = {a[0], a[1], a[2]};
        }
    }
    void visit(std::string_view n, Quat& v) override {
        if (const json* j = take(n)) {
            auto a = numbers(n, *j, 3, 3, "a list of 3 Euler angles in degrees");
            v = math::euler(a[0], a[1], a[2]);
        }
    }
    void visit(std::string_view n, Color& v) override {
        if (const json* j = take(n)) {
            if (j->is_string()) {
                v = parseHexColor(n, j->get<std::string>());
                return;
            }
            auto a = numbers(n, *j, 3, 4, "a colour: [r, g, b(, a)] or \"#rrggbb(aa)\"");
            // Three numbers leave the colour opaque. In a list 1 is full strength, matching the
            // hex form, which divides by 255.
            v = {a[0], a[1], a[2], a.size() > 3 ? a[3] : 1.f};
        }
    }
    void visitEnum(std::string_view n, int& v, std::span<const EnumName> names) override {
        if (const json* j = take(n)) {
            // A number is accepted only if it is one of the listed values, so the field cannot end
            // up with a value that has no name. Names must match exactly, case included.
            if (j->is_number_integer()) {
                const int number = integer(n, *j);
                for (const EnumName& e : names)
                    if (e.value == number) {
                        v = number;
                        return;
                    }
                fail(n, std::to_string(number) + " is not the number of any of " + allowedNames(names));
            }
            if (j->is_string()) {
                const std::string s = j->get<std::string>();
                for (const EnumName& e : names)
                    if (s == e.name) {
                        v = e.value;
                        return;
                    }
                fail(n, "\"" + s + "\" is not one of " + allowedNames(names));
            }
            wrong(n, "an enumeration name", *j);
        }
    }
    void visitRef(std::string_view n, RefBase& v, const RefTarget& target) override {
        if (const json* j = take(n)) {
            if (j->is_null()) {
                // An explicit null clears a reference, for instance one copied from a template;
                // leaving the key out would keep it.
                v.reset();
                return;
            }
            if (!j->is_string()) wrong(n, "a reference (\"#id\" or \"template:Name\")", *j);
            // Only the text is stored, because the target may stand further down the file. The
            // full place goes along since this reader is gone by the time the lookup can fail.
            ctx_.refs.push_back({&v, j->get<std::string>(), &target, where_ + ", field \"" + std::string(n) + "\""});
        }
    }
    void visitAsset(std::string_view n, AssetSlot& slot) override {
        if (const json* j = take(n)) {
            if (j->is_null()) {
                slot.set(nullptr);
                return;
            }
            if (!j->is_string()) wrong(n, "an asset name", *j);
            const std::string name = j->get<std::string>();
            std::shared_ptr<Asset> a;
            try {
                // Assets are loaded at once, unlike object references, as they do not depend on
                // objects in this file. An error inside the asset is thrown again with this
                // field's place in front.
                a = AssetDatabase::instance().asset(name, slot.type());
            } catch (const ContentError& e) {
                fail(n, std::string("asset \"") + name + "\": " + e.what());
            }
            if (!a) fail(n, "no asset named \"" + name + "\"");
            // A cached asset can come back without a type comparison, so the slot's own answer
            // decides whether it fits.
            if (!slot.set(a)) fail(n, "the asset \"" + name + "\" has the wrong type");
        }
    }
    void visitList(std::string_view n, ListAccess& list) override {
        if (const json* j = take(n)) {
            if (!j->is_array()) wrong(n, "a list", *j);
            // Sized once before any element is read: visitRef() keeps element addresses, and
            // growing the list later could move them.
            list.resize(j->size());
            for (std::size_t i = 0; i < j->size(); ++i) {
                // Each element gets its own reader, with the element as its whole JSON. The index
                // joins the place, giving for example: object "Ship", component Gun, field
                // "barrels"[2].
                JsonFieldReader element(ctx_, (*j)[i], where_ + ", field \"" + std::string(n) + "\"[" +
                                                           std::to_string(i) + "]");
                element.elementMode_ = true;
                list.visitElement(i, element);
            }
        }
    }

    // Keys of the JSON object that no field took.
    void checkAllUsed(const std::set<std::string>& reserved) const {
        // An element may be a plain number or a list, so it has no keys to check.
        if (elementMode_) return;
        for (auto it = fields_->begin(); it != fields_->end(); ++it) {
            // used_ is filled by take(), so this is meaningful only after fields() has run. A
            // misspelt key then stops the load instead of quietly leaving the default.
            if (reserved.count(it.key()) || used_.count(it.key())) continue;
            throw ContentError(ctx_.file + ": " + where_ + ": unknown field \"" + it.key() + "\"");
        }
    }

private:
    // Finds the JSON for a field, or null if the key is absent. In element mode the name is
    // ignored and the element itself is returned. Otherwise a found key is marked as used, which
    // checkAllUsed() depends on.
    const json* take(std::string_view n) {
        if (elementMode_) return fields_;
        auto it = fields_->find(std::string(n));
        if (it == fields_->end()) return nullptr;
        used_.insert(std::string(n));
        return &*it;
    }
    // An element's place already holds the field and index, so the name is left out there. Callers
    // rely on this not returning.
    [[noreturn]] void fail(std::string_view n, const std::string& what) const {
        std::string field = elementMode_ ? std::string() : ", field \"" + std::string(n) + "\"";
        throw ContentError(ctx_.file + ": " + where_ + field + ": " + what);
    }
    [[noreturn]] void wrong(std::string_view n, const char* expected, const json& got) const {
        fail(n, std::string("expects ") + expected + ", got " + jsonKind(got));
    }
    std::vector<float> numbers(std::string_view n, const json& j, std::size_t lo, std::size_t hi, const char* what) {
        // lo and hi are inclusive: a colour passes 3 and 4, a Vec3 passes 3 twice.
        if (!j.is_array() || j.size() < lo || j.size() > hi) wrong(n, what, j);
        std::vector<float> out;
        for (const auto& e : j) {
            if (!e.is_number()) wrong(n, what, j);
            out.push_back(number(n, e));
        }
        return out;
    }
    int integer(std::string_view n, const json& j) const {
        if (auto v = fitInt(j)) return *v;
        fail(n, j.dump() + " does not fit an integer field (" + std::to_string(std::numeric_limits<int>::min()) +
                    " to " + std::to_string(std::numeric_limits<int>::max()) + ")");
    }
    float number(std::string_view n, const json& j) const {
        if (auto v = fitFloat(j)) return *v;
        fail(n, j.dump() + " is beyond the range of a number field");
    }
    static std::string allowedNames(std::span<const EnumName> names) {
        std::string allowed;
        for (const EnumName& e : names) allowed += (allowed.empty() ? "" : ", ") + std::string(e.name);
        return allowed;
    }
    Color parseHexColor(std::string_view n, const std::string& s) {
        // Seven characters are "#rrggbb" and nine add alpha; a short form such as "#fff" is
        // refused. The length test also makes the indexing below valid.
        if (s.size() != 7 && s.size() != 9) fail(n, "\"" + s + "\" is not a colour");
        if (s[0] != '#') fail(n, "\"" + s + "\" is not a colour");
        // Reads two hex digits starting at i, shifting the first up by four bits. "#ff8000" gives
        // 255, 128 and 0, so the colour is 1, about 0.502 and 0.
        auto byte = [&](std::size_t i) {
            unsigned v = 0;
            for (std::size_t k = i; k < i + 2; ++k) {
                const char c = s[k];
                v <<= 4;
                if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
                else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
                else fail(n, "\"" + s + "\" is not a colour");
            }
            return static_cast<float>(v) / 255.f;
        };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
    }

    LoadContext& ctx_;
    const json* fields_;
    std::string where_;
    std::set<std::string> used_;
    bool elementMode_ = false;
};

// No field takes these keys, so checkAllUsed() has to be told to let them pass.
const std::set<std::string> kComponentReserved = {"type", "enabled"};
const std::set<std::string> kObjectKeys = {"name", "id", "active", "layer", "position", "rotation", "scale",
                                           "components", "children", "template", "overrides"};

// A missing key returns def. Callers pass the object's current value, so a template copy keeps its
// own position and scale unless the file sets them.
Vec3 readVec3(const LoadContext& ctx, const json& o, const char* key, const Vec3& def, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return def;
    const std::string field = ctx.file + ": " + where + ", field \"" + key + "\": ";
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        throw ContentError(field + "expects a list of 3 numbers");
    float v[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const auto f = fitFloat((*it)[i]);
        if (!f) throw ContentError(field + (*it)[i].dump() + " is beyond the range of a number field");
        v[i] = *f;
    }
    return {v[0], v[1], v[2]};
}

// Serves both new components and template overrides. In either case the component already sits on
// its object and is changed in place.
void readComponentFields(LoadContext& ctx, Component& c, const json& cj, const std::string& where) {
    JsonFieldReader reader(ctx, cj, where);
    c.fields(reader);
    reader.checkAllUsed(kComponentReserved);
}

// Declared ahead because the two functions call each other: fillObject() builds children through
// buildObject().
GameObject& buildObject(LoadContext& ctx, const json& o, Transform* parent, const std::string& path);
void fillObject(LoadContext& ctx, const json& o, GameObject* go, const std::string& name, const std::string& where,
                const std::string& parentPath);

void applyOverrides(LoadContext& ctx, GameObject& go, const json& overrides, const std::string& where) {
    if (!overrides.is_object())
        throw ContentError(ctx.file + ": " + where + ", field \"overrides\": expects an object of component fields");
    // Each key is a component type name and its value holds just the fields to change: {"Gun":
    // {"count": 3}} sets count and leaves Gun's other fields as the template had them.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        Component* c = go.getComponentByTypeName(it.key());
        if (!c) throw ContentError(ctx.file + ": " + where + ": the template has no component \"" + it.key() + "\"");
        if (!it->is_object())
            throw ContentError(ctx.file + ": " + where + ", overrides of " + it.key() + ": expects an object");
        readComponentFields(ctx, *c, *it, where + ", component " + it.key());
    }
}

GameObject& buildObject(LoadContext& ctx, const json& o, Transform* parent, const std::string& parentPath) {
    if (!o.is_object()) throw ContentError(ctx.file + ": " + parentPath + ": an object entry must be a JSON object");
    Engine& engine = Engine::current();
    // Tested first because value() below would throw the library's own type error for a name that
    // is not a string, without the file or place.
    if (o.contains("name") && !o["name"].is_string())
        throw ContentError(ctx.file + ": an object under \"" + parentPath + "\", field \"name\": expects a string");
    std::string name = o.value("name", std::string());
    // A root's path is its name alone, and a child's adds to it: "Ship", then "Ship/Gun".
    const std::string where = "object \"" + (parentPath.empty() ? name : parentPath + "/" + name) + "\"";
    // Runs before an object exists, so an unknown key leaves nothing to destroy.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!kObjectKeys.count(it.key())) throw ContentError(ctx.file + ": " + where + ": unknown field \"" + it.key() + "\"");

    GameObject* go = nullptr;
    if (o.contains("template")) {
        if (!o["template"].is_string())
            throw ContentError(ctx.file + ": " + where + ", field \"template\": expects a template name");
        const std::string tname = o["template"].get<std::string>();
        GameObject* t = AssetDatabase::instance().templateRoot(tname);
        if (!t) throw ContentError(ctx.file + ": " + where + ": no template named \"" + tname + "\"");
        // The template is shared, so it is copied, and the name, overrides and children that
        // follow go to the copy.
        go = &ObjectCopier::copyTree(*t, parent);
        if (!name.empty()) go->setName(name);
        // An entry without a name takes the copy's name, which fillObject() needs for the paths of
        // its children.
        name = go->name();
    } else {
        if (name.empty()) throw ContentError(ctx.file + ": an object without a name under \"" + parentPath + "\"");
        // The matching finishConstruction() comes from loadScene() or loadTemplate(), after
        // references are resolved.
        go = &engine.createHeldGameObject(name, parent);
    }
    // A root that fails here has not reached the caller's list, so the caller cannot destroy it.
    // When a child fails, the handler runs again for each enclosing object as the exception
    // climbs.
    try {
        fillObject(ctx, o, go, name, where, parentPath);
    } catch (...) {
        // Leave nothing half-built behind.
        Engine::current().destroy(*go);
        throw;
    }
    return *go;
}

// Applies one entry to a new object or a template copy in a fixed order: transform, layer, active
// state, id, overrides, own components, children. What the entry leaves out keeps its present
// value.
void fillObject(LoadContext& ctx, const json& o, GameObject* go, const std::string& name, const std::string& where,
                const std::string& parentPath) {
    Transform& tr = go->transform();
    tr.setLocalPosition(readVec3(ctx, o, "position", tr.localPosition(), where));
    // Tested separately because the object stores a quaternion and the file gives Euler angles, so
    // there is no current value in angles to pass as the default.
    if (o.contains("rotation")) tr.setLocalRotation(math::euler(readVec3(ctx, o, "rotation", Vec3(0), where)));
    tr.setLocalScale(readVec3(ctx, o, "scale", tr.localScale(), where));
    if (o.contains("layer")) {
        const json& layer = o["layer"];
        // Compared as 64 bits before the cast to int; otherwise 4294967297 could narrow to 1 and
        // pass as a layer.
        if (!layer.is_number_integer() || layer.get<long long>() < 0 || layer.get<long long>() > 31)
            throw ContentError(ctx.file + ": " + where + ", field \"layer\": expects a whole number from 0 to 31");
        go->setLayer(static_cast<int>(layer.get<long long>()));
    }
    if (o.contains("active")) {
        if (!o["active"].is_boolean())
            throw ContentError(ctx.file + ": " + where + ", field \"active\": expects a boolean");
        go->setActive(o["active"].get<bool>());
    }
    if (o.contains("id")) {
        if (!o["id"].is_string()) throw ContentError(ctx.file + ": " + where + ", field \"id\": expects a string");
        const std::string id = o["id"].get<std::string>();
        // Overwriting the earlier entry would make "#id" depend on the order of objects in the
        // file.
        if (ctx.ids.count(id)) throw ContentError(ctx.file + ": " + where + ": the id \"" + id + "\" is used twice");
        ctx.ids[id] = go;
    }
    // Comes before "components", so overrides meet what the template brought and not the
    // components this entry adds.
    if (o.contains("overrides")) applyOverrides(ctx, *go, o["overrides"], where);
    if (o.contains("components")) {
        const json& comps = o["components"];
        if (!comps.is_array()) throw ContentError(ctx.file + ": " + where + ", field \"components\": expects a list");
        for (const json& cj : comps) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                throw ContentError(ctx.file + ": " + where + ": a component entry needs a \"type\" name");
            const std::string type = cj["type"].get<std::string>();
            const ComponentType* ct = TypeRegistry::instance().find(type);
            // A type can be registered without a create function; content cannot add such a
            // component.
            if (!ct || !ct->create)
                throw ContentError(ctx.file + ": " + where + ": unknown component \"" + type + "\"");
            std::unique_ptr<Component> c = ct->create();
            // The object owns the component before its fields are read, so after a bad field both
            // go together when buildObject() destroys the object.
            Component& added = go->addComponent(std::move(c), *ct);
            if (cj.contains("enabled")) {
                if (!cj["enabled"].is_boolean())
                    throw ContentError(ctx.file + ": " + where + ", component " + type + ", field \"enabled\": expects a boolean");
                added.setEnabled(cj["enabled"].get<bool>());
            }
            readComponentFields(ctx, added, cj, where + ", component " + type);
        }
    }
    if (o.contains("children")) {
        const json& kids = o["children"];
        if (!kids.is_array()) throw ContentError(ctx.file + ": " + where + ", field \"children\": expects a list");
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // Children share this context, so their ids and references join those of the whole file
        // and can cross between branches.
        for (const json& k : kids) buildObject(ctx, k, &tr, path);
    }
}

// Must run after the whole tree is built, when the file's ids are all known. "#id" finds an object
// of this file, and "template:Name" gives the shared template root itself, not a copy.
void resolveRefs(LoadContext& ctx) {
    for (const PendingRef& p : ctx.refs) {
        Object* target = nullptr;
        GameObject* go = nullptr;
        if (p.value.rfind("#", 0) == 0) {
            auto it = ctx.ids.find(p.value.substr(1));
            if (it == ctx.ids.end()) throw ContentError(ctx.file + ": " + p.where + ": no object with id \"" + p.value.substr(1) + "\"");
            go = it->second;
        } else if (p.value.rfind("template:", 0) == 0) {
            // substr(9) drops the nine characters of "template:". A template not yet cached is
            // loaded here.
            go = AssetDatabase::instance().templateRoot(p.value.substr(9));
            if (!go) throw ContentError(ctx.file + ": " + p.where + ": no template named \"" + p.value.substr(9) + "\"");
        } else {
            throw ContentError(ctx.file + ": " + p.where + ": \"" + p.value + "\" is not a reference (\"#id\" or \"template:Name\")");
        }
        if (p.target->isGameObject) {
            target = go;
        } else {
            // The text names an object even when the field wants a component. The first live
            // component the field accepts is taken, so of two matching ones the earlier wins.
            for (const auto& c : go->components())
                if (c->alive() && p.target->accepts(c.get())) {
                    target = c.get();
                    break;
                }
            if (!target)
                throw ContentError(ctx.file + ": " + p.where + ": the object \"" + go->name() + "\" has no component of the referenced type");
        }
        p.ref->setObject(target);
    }
}

}  // namespace

std::vector<GameObject*> ContentLoader::loadScene(const std::string& path) {
    const json doc = readJson(path);
    LoadContext ctx;
    ctx.file = path;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw ContentError(path + ": a scene file needs a list \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") throw ContentError(path + ": unknown field \"" + it.key() + "\"");
    std::vector<GameObject*> roots;
    try {
        for (const json& o : doc["objects"]) roots.push_back(&buildObject(ctx, o, nullptr, ""));
        resolveRefs(ctx);
    } catch (...) {
        // The root that failed to build has already been destroyed by buildObject(); these are the
        // ones completed before it.
        for (GameObject* r : roots) Engine::current().destroy(*r);
        throw;
    }
    // A separate loop after resolveRefs(), so no root finishes construction while references in
    // the scene are still unset.
    for (GameObject* r : roots) Engine::current().finishConstruction(*r);
    return roots;
}

GameObject& ContentLoader::loadTemplate(const std::string& path, const std::string& name) {
    const json doc = readJson(path);
    LoadContext ctx;
    ctx.file = path;
    // doc is const, so the default name goes into a copy. A template file may leave out its name
    // and then takes the one it was requested by.
    json root = doc;
    if (root.is_object() && !root.contains("name")) root["name"] = name;
    GameObject* go = nullptr;
    try {
        go = &buildObject(ctx, root, nullptr, "");
        resolveRefs(ctx);
    } catch (...) {
        // go is still null if buildObject() threw, as that cleans up after itself. It is set when
        // a reference could not be resolved.
        if (go) Engine::current().destroy(*go);
        throw;
    }
    // Both marks are set before finishConstruction(), so the object already counts as a template
    // when construction finishes.
    Engine::current().dontDestroyOnLoad(*go);
    Engine::current().markTemplate(*go);
    Engine::current().finishConstruction(*go);
    return *go;
}

// Reads the file for its type alone, because the caller must create the right object before
// loadDataAsset() can fill it; a first load therefore parses the file twice. Parse errors name the
// asset by its file stem, Gun for Gun.json.
std::string ContentLoader::dataAssetType(const std::string& path) {
    const json doc = readJson(path, std::filesystem::path(path).stem().string());
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw ContentError(path + ": a data asset needs a \"type\" name");
    return doc["type"].get<std::string>();
}

void ContentLoader::loadDataAsset(const std::string& path, Asset& asset) {
    const json doc = readJson(path, asset.assetName().empty() ? std::filesystem::path(path).stem().string()
                                                              : asset.assetName());
    LoadContext ctx;
    ctx.file = path;
    if (!doc.is_object()) throw ContentError(path + ": a data asset must be a JSON object");
    JsonFieldReader reader(ctx, doc, "asset \"" + asset.assetName() + "\"");
    asset.fields(reader);
    // "type" has been dealt with by dataAssetType() and is not a field of the asset.
    reader.checkAllUsed({"type"});
    // There are no objects here to resolve against, so a collected reference is an error. A null
    // one is not collected and passes.
    if (!ctx.refs.empty()) throw ContentError(path + ": data assets cannot hold object references");
}

}  // namespace bs
