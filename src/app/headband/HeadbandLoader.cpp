#include "app/headband/HeadbandLoader.h"

#include <vector>

#include "app/headband/Headband.h"
#include "core/ImageData.h"
#include "core/types/Function.h"
#include "core/utils/ClipUtils.h"

namespace app::headband {

using core::types::Function;
using core::types::Ref;
using core::types::Value;

void HeadbandLoader::addToRoot(core::events::Event& e) {
    Node::addToRoot(e);
    core::display::Clip* root = get_root();
    if (!root) return;
    std::vector<int> frames;
    for (int f = 0; f < root->get_totalFrames(); ++f) frames.push_back(f);
    // The loader holds the bar until it is done; a bar that left the intro
    // meanwhile finds no intro to start.
    Ref<HeadbandLoader> self(this);
    core::ImageData::loadTextures(frames, 0, Function::of([self](const std::vector<Value>& a) {
        self->load_progress(a.size() > 0 ? a[0].toInt() : 0, a.size() > 1 ? a[1].toInt() : 0);
        return Value();
    }));
}

void HeadbandLoader::load_progress(int done, int all) {
    core::utils::ClipUtils::progress(*this, all > 0 ? double(done) / double(all) : 0);
    if (done == all) start();
}

void HeadbandLoader::start() {
    if (Ref<Headband> intro = findParent<Headband>()) intro->start();
}

}  // namespace app::headband
