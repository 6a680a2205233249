#pragma once
// The headless display back end: every container it makes records what the
// nodes write into one journal, so tests (and headless runs) can read which
// calls were made, in order, and the state each container ended up with.
//
//   RecordingDisplayBackend backend;           // installs itself
//   auto node = Clip::create<Clip>();
//   backend.take();                            // the lines written so far

#include <memory>
#include <string>
#include <vector>

#include "core/display/IDisplayBackend.h"
#include "core/display/RecordingDisplayObject.h"

namespace core::display {

class RecordingDisplayBackend : public IDisplayBackend {
public:
    // Installs itself as the back end in force; the destructor puts back the
    // one it replaced.
    RecordingDisplayBackend();
    ~RecordingDisplayBackend() override;
    RecordingDisplayBackend(const RecordingDisplayBackend&) = delete;
    RecordingDisplayBackend& operator=(const RecordingDisplayBackend&) = delete;

    core::types::Ref<IDisplayObject> createContainer() override;
    // Writes "stage #<id>" and keeps the container.
    void addToStage(const core::types::Ref<IDisplayObject>& root) override;
    // The container shown in the window, or null.
    const core::types::Ref<IDisplayObject>& stageRoot() const { return stage_; }

    // The journal's lines since the last `take`, and empties it.
    std::vector<std::string> take();
    const std::vector<std::string>& journal() const { return *journal_; }
    // Containers made so far.
    int created() const { return next_id_ - 1; }

private:
    std::shared_ptr<RecordingDisplayObject::Journal> journal_;
    IDisplayBackend* previous_ = nullptr;
    core::types::Ref<IDisplayObject> stage_;
    int next_id_ = 1;
};

}  // namespace core::display
