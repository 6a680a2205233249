#pragma once
// Writes the checked timeline data as C++ (package config):
//
// - Structure.h / Structure.cpp: `config::Structure` with one static builder
//   `S_<Class>(core::display::Clip* node)` per builder of the data. A builder
//   is data only: the guard (`frames` set: return), the labels
//   (`setFrameLabel`), then each item: its constructor (`FrameItemSprite`,
//   `FrameItemDynamic`, `FrameItemText`), one `addPosition` per keyframe and
//   one `addInFrames` with its range.
// - StandIns.h: `config::stand_in::<Class>`, a plain node class for each
//   class that the program does not have yet, running its builder.
// - ImageFilesData.cpp: the atlas sizes, the per-frame atlas lists and the
//   picture count behind `config::ImageFiles`.
//
// Class items name their class through a class handle: a stand-in's handle
// comes from the node factory (`Clip::classOf`), any other class's from
// `ClassUtils::forName`, once the program has registered it.

#include <string>

#include "tools/timelines/Timeline.h"

namespace tools::timelines {

class CodeWriter {
public:
    struct Files {
        std::string structureHeader;
        std::string structureSource;
        std::string standInsHeader;
        std::string imageFilesSource;
    };

    static Files write(const Book& book);

    // The shortest text that reads back as the same double.
    static std::string number(double v);
};

}  // namespace tools::timelines
