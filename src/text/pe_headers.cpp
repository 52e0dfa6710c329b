#include "text/pe_headers.h"

namespace qs {

std::optional<std::size_t> pe_optional_header(std::string_view image, std::size_t needed) {
    if (image.size() < 0x40 || image.substr(0, 2) != "MZ") return std::nullopt;
    const std::size_t pe = le32_at(image, 0x3C);
    if (pe > image.size() || image.size() - pe < 24 + needed || image.substr(pe, 4) != std::string_view("PE\0\0", 4))
        return std::nullopt;
    return pe + 24;
}

}  // namespace qs
