#pragma once
// A texture with named regions cut from it. Images of its regions share its
// one texture, so they draw together in one batch.

#include <map>
#include <optional>
#include <string>

#include "core/types/RefCounted.h"
#include "modules/gpu/framework/Texture.h"
#include "modules/gpu/framework/TextureRegion.h"

namespace modules::gpu::framework {

class TextureAtlas : public core::types::RefCounted {
public:
    explicit TextureAtlas(core::types::Ref<Texture> texture) : texture_(std::move(texture)) {}

    const core::types::Ref<Texture>& texture() const { return texture_; }

    bool hasRegion(const std::string& name) const { return regions_.count(name) != 0; }
    // Adds (or replaces) the region under the name.
    void addRegion(const std::string& name, double x, double y, double width, double height);
    // The region of that name, or nothing.
    std::optional<TextureRegion> getRegion(const std::string& name) const;
    int regionCount() const { return static_cast<int>(regions_.size()); }

    // Frees the texture; the images cut from it draw nothing from now on.
    void dispose() { texture_->dispose(); }

private:
    struct Box {
        double x, y, width, height;
    };
    core::types::Ref<Texture> texture_;
    std::map<std::string, Box> regions_;
};

}  // namespace modules::gpu::framework
