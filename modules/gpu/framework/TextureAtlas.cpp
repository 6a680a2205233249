/*
 * Keeps named rectangles of one shared texture; a region handed out is a copy with its own
 * reference to that texture, so it may outlive the atlas.
 */
#include "modules/gpu/framework/TextureAtlas.h"

namespace modules::gpu::framework {

void TextureAtlas::addRegion(const std::string& name, double x, double y, double width, double height) {
    regions_[name] = Box{x, y, width, height};
}

std::optional<TextureRegion> TextureAtlas::getRegion(const std::string& name) const {
    auto it = regions_.find(name);
    if (it == regions_.end()) return std::nullopt;
    return TextureRegion{texture_, it->second.x, it->second.y, it->second.width, it->second.height};
}

}  // namespace modules::gpu::framework
