/*
 * Drives the loading bar from the image store's progress reports. Attaching requests the textures
 * of every root frame, each report redraws the bar through a shared link, and the report with
 * equal counts starts the intro.
 */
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
    // One link serves every attach, so the destructor's single cut silences all callbacks handed
    // out.
    if (!link_) {
        link_ = core::types::make<Link>();
        link_->bar = this;
    }
    Ref<Link> link = link_;
    core::ImageData::loadTextures(frames, 0, Function::of([link](const std::vector<Value>& a) {
        // The bar is held for the call: the last step removes it.
        Ref<HeadbandLoader> bar(link->bar);
        if (bar) bar->load_progress(a.size() > 0 ? a[0].toInt() : 0, a.size() > 1 ? a[1].toInt() : 0);
        return Value();
    }));
}

HeadbandLoader::~HeadbandLoader() {
    if (link_) link_->bar = nullptr;
}

void HeadbandLoader::load_progress(int done, int all) {
    // With nothing to load the share is 0 instead of a division by zero, yet 0 of 0 still counts
    // as done below.
    core::utils::ClipUtils::progress(*this, all > 0 ? double(done) / double(all) : 0);
    if (done == all) start();
}

void HeadbandLoader::start() {
    if (Ref<Headband> intro = findParent<Headband>()) intro->start();
}

}  // namespace app::headband
