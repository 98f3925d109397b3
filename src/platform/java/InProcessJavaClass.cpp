/*
 * Keeps a class's static methods in one map under name and signature joined, so overloads differ
 * by their signature.
 */
#include "platform/java/InProcessJavaClass.h"

namespace bs {

InProcessJavaClass& InProcessJavaClass::addStatic(const std::string& method, const std::string& signature,
                                                  StaticMethod fn) {
    // The result is dropped; the call is there to throw on a malformed signature before the map
    // changes.
    jniParameterCodes(signature);
    statics_[method + signature] = std::move(fn);
    return *this;
}

const InProcessJavaClass::StaticMethod* InProcessJavaClass::staticMethod(const std::string& method,
                                                                         const std::string& signature) const {
    const auto it = statics_.find(method + signature);
    return it == statics_.end() ? nullptr : &it->second;
}

}  // namespace bs
