#pragma once
// Writes the generated source of an embedded asset table: one byte literal
// per asset, a table of `Type` rows whose last two fields are the asset's
// bytes and size, and `Owner::all()` returning that table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools::embed {

class AssetSource {
public:
    struct Row {
        std::string fields;  // C++ text of the row's leading fields, "\"a\", true"
        const std::vector<std::uint8_t>* bytes;
    };

    // `generator` names the tool in the file's banner; `header` is the include
    // path of the declarations (namespace config).
    static std::string write(std::string_view generator, std::string_view header,
                             std::string_view type, std::string_view owner,
                             const std::vector<Row>& rows);
};

}  // namespace tools::embed
