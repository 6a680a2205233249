#pragma once
// A picture of the GPU scene: one region of a texture, shown at its own
// size from the image's origin. An image whose texture has been disposed of
// draws nothing until it is given a region of a live texture.

#include "modules/gpu/framework/DisplayNode.h"
#include "modules/gpu/framework/TextureRegion.h"

namespace modules::gpu::framework {

class Image : public DisplayNode {
public:
    explicit Image(TextureRegion region) : region_(std::move(region)) {}

    const TextureRegion& region() const { return region_; }
    void setRegion(TextureRegion region) {
        region_ = std::move(region);
        touch();
    }
    // Whether it has pixels to show: a live texture.
    bool drawable() const { return region_.texture && region_.texture->sdl(); }

    void draw(DrawList& list, const DrawState& parent) override;

protected:
    void describe(Placement& record) const override;

private:
    TextureRegion region_;
};

}  // namespace modules::gpu::framework
