// The font registry hands the embedded faces to the text service under the
// families the texts ask for; the translation table starts empty.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "config/FontAssets.h"
#include "config/FontsFiles.h"
#include "config/TextTranslation.h"
#include "platform/TextService.h"

namespace {

using config::FontAssets;

// Keeps what is registered; draws nothing.
class RecordingTextService : public platform::TextService {
public:
    // A family registered twice would replace its earlier entry, so the size of the map counts
    // distinct families, not calls.
    bool registerFont(const std::string& family, std::vector<uint8_t> bytes) override {
        fonts[family] = std::move(bytes);
        return true;
    }
    double measureRun(const std::string&, double, std::string_view) override { return 0; }
    Metrics metrics(const std::string&, double) override { return {}; }
    core::types::Ref<platform::BitmapData> renderRun(const std::string&, double, std::string_view,
                                                     uint32_t) override {
        return nullptr;
    }

    std::map<std::string, std::vector<uint8_t>> fonts;
};

// The family must be one the assets hold, since the result of the lookup is used without a check.
// The bytes are copied so that faces can be compared by content.
std::vector<uint8_t> bytesOf(std::string_view family) {
    const auto b = FontAssets::find(family, false)->bytes();
    return {b.begin(), b.end()};
}

TEST(FontsFiles, RegistersTheEmbeddedFacesUnderTheFamiliesTextsAskFor) {
    RecordingTextService text;
    auto* old = platform::TextService::install(&text);
    config::FontsFiles::init();
    // The earlier service goes back before the first assertion, because a failed ASSERT leaves the
    // test at once and the installed pointer would outlive the local recorder.
    platform::TextService::install(old);

    const std::vector<uint8_t> sans = bytesOf(FontAssets::SANS), serif = bytesOf(FontAssets::SERIF);
    ASSERT_FALSE(sans.empty());
    // If both faces had the same bytes, a family registered with the wrong one would go unnoticed
    // below.
    ASSERT_NE(sans, serif);
    const std::map<std::string, const std::vector<uint8_t>*> want = {
        {"HelveticaNeue", &sans}, {"Arial", &sans},       {"Liberation Sans", &sans},
        {"Times New Roman", &serif}, {"Liberation Serif", &serif},
    };
    // Equal sizes, together with finding each wanted family below, rule out any extra
    // registration.
    EXPECT_EQ(text.fonts.size(), want.size());
    for (const auto& [family, bytes] : want) {
        // This must come before the indexing below, which would insert an empty entry for a
        // missing family.
        ASSERT_TRUE(text.fonts.count(family)) << family;
        EXPECT_TRUE(text.fonts[family] == *bytes) << family;
    }
}

TEST(FontsFiles, WithoutATextServiceNothingHappens) {
    // There is nothing to compare here: the test passes when init returns normally with no service
    // installed.
    auto* old = platform::TextService::install(nullptr);
    config::FontsFiles::init();
    platform::TextService::install(old);
}

TEST(TextTranslation, TableExistsAndIsEmpty) {
    ASSERT_TRUE(config::TextTranslation::list);
    EXPECT_EQ(config::TextTranslation::list->length(), 0u);
}

}  // namespace
