#pragma once
// Small image tables made in code, in place of the image registry's for the
// life of the object: atlases painted by the test, and regions over them
// (typed, as the image store reads them, and as rows). The registry's own tables come back when it goes.
//
//   support::TestImageFiles files({{paint, 128, 128}}, {{0, 0, 0, 16, 16}});

#include <array>
#include <functional>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "config/ImageFiles.h"
#include "core/ImageData.h"
#include "core/types/Array.h"
#include "core/utils/Class.h"
#include "platform/BitmapData.h"

namespace support {

class TestImageFiles {
public:
    // Paints an atlas of the given size.
    using Paint = std::function<core::types::Ref<platform::BitmapData>(int width, int height)>;
    struct Atlas {
        Paint paint;  // null: a class that makes no bitmap
        int width, height;
    };
    using Row = std::array<int, 5>;

    TestImageFiles(const std::vector<Atlas>& atlases, const std::vector<Row>& rows)
        : class_list_(config::ImageFiles::class_list),
          params_(config::ImageFiles::params),
          by_frames_(config::ImageFiles::by_frames),
          regions_(config::ImageFiles::regions) {
        using core::types::Array;
        using core::types::make;
        using core::types::Value;
        auto classes = make<Array>();
        for (size_t i = 0; i < atlases.size(); ++i) {
            Paint paint = atlases[i].paint;
            auto cls = make<core::utils::Class>(
                "TestAtlas" + std::to_string(i), typeid(platform::BitmapData), nullptr,
                [paint](const std::vector<Value>& a) {
                    return paint && a.size() >= 2 ? Value(paint(a[0].toInt(), a[1].toInt())) : Value();
                });
            auto row = make<Array>();
            row->items.emplace_back(cls);
            for (int v : {atlases[i].width, atlases[i].height, 1, 0}) row->items.emplace_back(v);
            row->items[3] = true;
            classes->items.emplace_back(row);
        }
        auto params = make<Array>();
        for (const Row& r : rows) {
            auto row = make<Array>();
            for (int v : r) row->items.emplace_back(v);
            params->items.emplace_back(row);
            table_.push_back({r[0], r[1], r[2], r[3], r[4]});
        }
        config::ImageFiles::class_list = classes;
        config::ImageFiles::params = params;
        config::ImageFiles::by_frames = make<Array>();
        config::ImageFiles::regions = table_;
    }
    ~TestImageFiles() {
        config::ImageFiles::class_list = class_list_;
        config::ImageFiles::params = params_;
        config::ImageFiles::by_frames = by_frames_;
        config::ImageFiles::regions = regions_;
    }
    TestImageFiles(const TestImageFiles&) = delete;
    TestImageFiles& operator=(const TestImageFiles&) = delete;

private:
    core::types::Ref<core::types::Array> class_list_, params_, by_frames_;
    std::span<const config::ArtData::Region> regions_;
    std::vector<config::ArtData::Region> table_;
};

// The image store's region of image index n (packed or downloaded): bitmap,
// x, y, width, height; zeros for none.
inline std::array<int, 5> regionRow(int n) {
    const auto r = core::ImageData::getRegion(n);
    return r ? std::array<int, 5>{r->bitmap, r->x, r->y, r->width, r->height} : std::array<int, 5>{};
}

}  // namespace support
