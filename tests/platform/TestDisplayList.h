#pragma once
// A display list that only keeps the tree and the journal, for tests of the
// tree itself.

#include "platform/DisplayList.h"

class TestDisplayList : public platform::DisplayList {
public:
    TestDisplayList() : DisplayList(core::types::make<platform::DisplayJournal>()) {}
    int stageWidth() const override { return 640; }
    int stageHeight() const override { return 1136; }
    void present() override {}
    using DisplayList::journal;
};
