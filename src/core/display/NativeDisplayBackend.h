#pragma once
// The display back end on the native display list (platform/DisplayList.h):
// every container it makes is a NativeDisplayObject on the list in force,
// and the root's container goes into the list's stage, which the window
// presents.
//
//   NativeDisplayBackend backend;          // installs itself
//   auto node = Clip::create<Clip>();      // mirrored on the display list
//
// With no display list installed it makes nothing, and nodes keep their
// model only.

#include "core/display/IDisplayBackend.h"

namespace core::display {

class NativeDisplayBackend : public IDisplayBackend {
public:
    // Installs itself as the back end in force; the destructor puts back the
    // one it replaced.
    NativeDisplayBackend();
    ~NativeDisplayBackend() override;
    NativeDisplayBackend(const NativeDisplayBackend&) = delete;
    NativeDisplayBackend& operator=(const NativeDisplayBackend&) = delete;

    core::types::Ref<IDisplayObject> createContainer() override;
    void addToStage(const core::types::Ref<IDisplayObject>& root) override;

private:
    IDisplayBackend* previous_ = nullptr;
};

}  // namespace core::display
