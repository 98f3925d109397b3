/*
 * Connects a test engine, an in-process Java runtime and the desktop plugin, and records the
 * messages the plugin sends. A call enters through the runtime, the plugin's reply leaves through
 * the runtime's message sink into the engine's message queue, and a Receiver component notes it
 * when the engine delivers it. One shared list holds the record for all receivers, so it shows the
 * order across objects and carries over a restart.
 */
#include "DesktopPluginHarness.h"

#include <algorithm>
#include <fstream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace bs::test {
namespace {

// Shares ownership of the list with the harness, so what was recorded stays valid after the
// component is destroyed. It accepts every handler name, which lets unexpected messages show up in
// a test too.
class Receiver : public Component {
public:
    Receiver(std::shared_ptr<std::vector<Delivered>> out, std::string object)
        : out_(std::move(out)), object_(std::move(object)) {}
    bool receiveMessage(std::string_view method, const std::string& argument) override {
        out_->push_back({object_, std::string(method), argument});
        return true;
    }

private:
    std::shared_ptr<std::vector<Delivered>> out_;
    std::string object_;
};

TestWorld::Options worldOptions() {
    TestWorld::Options o;
    o.frameStep = DesktopPluginHarness::kFrame;
    return o;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Delivered& d) {
    return out << d.object << "." << d.handler << "(" << d.argument << ")";
}

DesktopPluginHarness::DesktopPluginHarness(const std::string& scriptJson, bool headless)
    : world(std::make_unique<TestWorld>(worldOptions())) {
    // Set before install, so messages sent during installation have somewhere to go. The engine is
    // looked up through world on each message, which keeps the sink valid after a restart.
    runtime.setMessageSink([this](const std::string& o, const std::string& m, const std::string& a) {
        world->engine().postMessage(o, m, a);
    });
    install(scriptJson, headless);
}

// The plugin is let go before the engine it was installed on. The explicit resets also end the
// world before the runtime, which plain member order would not do.
DesktopPluginHarness::~DesktopPluginHarness() {
    plugin.reset();
    world.reset();
}

void DesktopPluginHarness::install(const std::string& scriptJson, bool headless) {
    scriptPath = world->dataDir() + "/desktop-test-script.json";
    // The temporary stream closes at the end of this statement, so the plugin reads a complete
    // script.
    std::ofstream(scriptPath, std::ios::binary) << scriptJson;
    DesktopPluginOptions options;
    options.scriptPath = scriptPath;
    options.headless = headless;
    // A plugin already held is released only after the new one is installed; a test that needs it
    // gone earlier resets it first.
    plugin = installDesktopPlugin(world->engine(), runtime, options);
}

void DesktopPluginHarness::restart() {
    // Read before the reset, after which there is no plugin to ask.
    bool headless = plugin->headless();
    plugin.reset();
    world->restart();
    // Without this, receiver() would take the old names as present and create nothing in the
    // restarted engine. Tests have to call listen again after a restart.
    receivers_.clear();
    DesktopPluginOptions options;
    options.scriptPath = scriptPath;
    options.headless = headless;
    plugin = installDesktopPlugin(world->engine(), runtime, options);
}

// The class must be one the runtime can find, since the reference is used directly.
JavaValue DesktopPluginHarness::call(const std::string& cls, const std::string& method, JavaType result,
                                     std::vector<JavaValue> args) {
    JavaClassRef c = runtime.findClass(cls);
    return runtime.callStatic(*c, method, result, args);
}

JavaValue DesktopPluginHarness::map(const std::vector<std::pair<std::string, std::string>>& entries) {
    JavaObjectRef m = runtime.newObject("java.util.HashMap");
    // The descriptor is the erased form of put: two Objects in, the previous value out as an
    // Object.
    JavaMethodRef put = runtime.findMethod(*m, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    for (const auto& [k, v] : entries) {
        JavaValue kv[] = {JavaValue::ofObject(runtime.newString(k)), JavaValue::ofObject(runtime.newString(v))};
        runtime.callMethod(*m, *put, kv);
    }
    return JavaValue::ofObject(m);
}

void DesktopPluginHarness::receiver(const std::string& object) {
    // Lets listen register one object for several kinds without creating it twice.
    if (std::find(receivers_.begin(), receivers_.end(), object) != receivers_.end()) return;
    world->create(object).addComponent<Receiver>(delivered_, object);
    receivers_.push_back(object);
}

bool DesktopPluginHarness::listen(const std::string& object, const std::string& kind) {
    // The object is created before it is registered, so even a message sent at registration would
    // find it.
    receiver(object);
    return event("addAdListener", JavaType::Boolean, {JavaValue::ofString(object), JavaValue::ofString(kind)}).boolean;
}

std::vector<Delivered> DesktopPluginHarness::take() {
    std::vector<Delivered> out;
    // Swapping the contents keeps the vector that the receivers point to; replacing the pointer
    // would cut them off from the record.
    out.swap(*delivered_);
    return out;
}

std::vector<std::string> DesktopPluginHarness::takeArgs(const std::string& handler) {
    std::vector<std::string> out;
    for (const Delivered& d : take())
        if (d.handler == handler) out.push_back(d.argument);
    return out;
}

}  // namespace bs::test
