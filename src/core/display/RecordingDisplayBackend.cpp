/*
 * Numbers containers from 1 and gives them all the same shared journal, so lines from different
 * containers stand in call order and a container can still write after the back end is gone.
 */
#include "core/display/RecordingDisplayBackend.h"

namespace core::display {

RecordingDisplayBackend::RecordingDisplayBackend()
    : journal_(std::make_shared<RecordingDisplayObject::Journal>()) {
    previous_ = install(this);
}

RecordingDisplayBackend::~RecordingDisplayBackend() {
    // A back end installed later stays in force when this one goes.
    if (current() == this) install(previous_);
}

core::types::Ref<IDisplayObject> RecordingDisplayBackend::createContainer() {
    int id = next_id_++;
    journal_->push_back("#" + std::to_string(id) + " new");
    return core::types::make<RecordingDisplayObject>(id, journal_);
}

void RecordingDisplayBackend::addToStage(const core::types::Ref<IDisplayObject>& root) {
    stage_ = root;
    auto* r = dynamic_cast<RecordingDisplayObject*>(root.get());
    journal_->push_back("stage " + (r ? r->label() : std::string("?")));
}

std::vector<std::string> RecordingDisplayBackend::take() {
    std::vector<std::string> out;
    // The swap empties the shared vector in place, so containers keep writing to the same journal.
    out.swap(*journal_);
    return out;
}

}  // namespace core::display
