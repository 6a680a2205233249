#pragma once
// The native display list: a retained tree of containers, bitmaps and text
// fields that the platform draws by itself. The engine builds and changes
// the tree; `present` brings the window up to date with it, drawing only
// what changed since the last time.
//
// The tree hangs below the stage, a container in window pixels that the
// list owns. The engine's root container goes into the stage and is scaled
// to fit the design space into the window (`fitDesign`).

#include "platform/DisplayBitmap.h"
#include "platform/DisplayContainer.h"
#include "platform/DisplayJournal.h"
#include "platform/DisplayText.h"
#include "platform/Service.h"

namespace platform {

class DisplayList : public Service<DisplayList> {
public:
    ~DisplayList() override;

    core::types::Ref<DisplayContainer> createContainer();
    // A bitmap showing the picture (none yet when null), smoothing on by
    // default.
    core::types::Ref<DisplayBitmap> createBitmap(const core::types::Ref<BitmapData>& data = {}, bool smoothing = true);
    core::types::Ref<DisplayText> createTextField();

    const core::types::Ref<DisplayContainer>& stage() const { return stage_; }
    // The drawing area in window pixels.
    virtual int stageWidth() const = 0;
    virtual int stageHeight() const = 0;

    // Draws what changed since the last call and shows it.
    virtual void present() = 0;

    // Where the design space goes in a window: stretched to it on each axis,
    // or scaled uniformly and centred.
    struct Fit {
        double x = 0, y = 0, scaleX = 1, scaleY = 1;
    };
    static Fit fitDesign(int windowWidth, int windowHeight, int designWidth, int designHeight, bool stretch);

protected:
    // `journal`, when given, receives every call made on the objects.
    explicit DisplayList(core::types::Ref<DisplayJournal> journal = {});
    const core::types::Ref<DisplayJournal>& journal() const { return journal_; }

private:
    int nextId();

    core::types::Ref<DisplayJournal> journal_;
    int next_id_ = 1;
    core::types::Ref<DisplayContainer> stage_;
};

}  // namespace platform
