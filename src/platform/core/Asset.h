#pragma once

#include <string>

namespace bs {

class FieldVisitor;

// A shared piece of content (a data asset such as a tuning record, a clip, a mesh). Loaded once and
// shared by reference; data assets list their fields like components do.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& assetName() const { return assetName_; }
    void setAssetName(std::string n) { assetName_ = std::move(n); }
    virtual void fields(FieldVisitor&) {}

private:
    std::string assetName_;
};

}  // namespace bs
