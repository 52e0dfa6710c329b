#include "branding/resource_edits.h"

#include <algorithm>

#include "text/pe_headers.h"
#include "text/utf8_text.h"
#include "text/version_record.h"
#include "text/wtf8_text.h"

namespace qs {
namespace {

std::uint32_t big_endian_dword_at(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}
void put_word(std::string& out, std::uint16_t w) {
    out += static_cast<char>(w & 0xFF);
    out += static_cast<char>(w >> 8);
}
void put_dword(std::string& out, std::uint32_t d) {
    put_word(out, static_cast<std::uint16_t>(d & 0xFFFF));
    put_word(out, static_cast<std::uint16_t>(d >> 16));
}
void patch_word(std::string& out, std::size_t at, std::uint16_t w) {
    out[at] = static_cast<char>(w & 0xFF);
    out[at + 1] = static_cast<char>(w >> 8);
}
void put_utf16(std::string& out, std::u16string_view s) {
    for (const char16_t c : s) put_word(out, static_cast<std::uint16_t>(c));
}
void align4(std::string& out) {
    while (out.size() % 4 != 0) out += '\0';
}

constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::size_t kFixedSize = 52;

std::u16string utf16_of(std::string_view le_bytes) {
    std::u16string out;
    for (std::size_t at = 0; at + 2 <= le_bytes.size(); at += 2) out += static_cast<char16_t>(le16_at(le_bytes, at));
    return out;
}

std::optional<VersionNode> parse_node(std::string_view r, std::size_t at, std::size_t end, int depth) {
    if (depth > 8) return std::nullopt;
    const std::optional<VersionRecordNode> read = version_record_node(r, at, end);
    if (!read) return std::nullopt;
    VersionNode node;
    node.key = utf16_of(read->key);
    node.type = read->type;
    node.has_text = read->has_text;
    node.text = utf16_of(read->text);
    node.bytes = std::string(read->bytes);
    // String values are leaves; a text length that counts bytes can never hide a child then.
    for (std::size_t c = read->children; c + 6 <= read->end; c = next_version_record_child(r, c)) {
        auto child = parse_node(r, c, read->end, depth + 1);
        if (!child) return std::nullopt;
        node.children.push_back(std::move(*child));
    }
    return node;
}

void write_node(std::string& out, const VersionNode& node) {
    align4(out);
    const std::size_t start = out.size();
    put_word(out, 0);
    const bool text = node.type == 1 && (node.has_text || !node.text.empty());
    put_word(out, static_cast<std::uint16_t>(node.type == 1 ? (text ? node.text.size() + 1 : 0) : node.bytes.size()));
    put_word(out, node.type);
    put_utf16(out, node.key);
    put_word(out, 0);
    align4(out);
    if (text) {
        put_utf16(out, node.text);
        put_word(out, 0);
    } else if (node.type != 1) {
        out += node.bytes;
    }
    for (const VersionNode& child : node.children) write_node(out, child);
    patch_word(out, start, static_cast<std::uint16_t>(out.size() - start));
}

bool is_string_file_info(const VersionNode& n) { return n.key == u"StringFileInfo"; }

}  // namespace

std::optional<VersionNode> parse_version_record(std::string_view record) {
    auto root = parse_node(record, 0, record.size() & ~std::size_t{1}, 0);
    if (!root || root->key != u"VS_VERSION_INFO") return std::nullopt;
    return root;
}

std::string version_record_bytes(const VersionNode& root) {
    std::string out;
    write_node(out, root);
    return out;
}

void set_version_string(VersionNode& root, std::u16string_view key, std::u16string_view value) {
    for (VersionNode& info : root.children) {
        if (!is_string_file_info(info)) continue;
        for (VersionNode& table : info.children) {
            bool found = false;
            for (VersionNode& entry : table.children) {
                if (entry.key != key) continue;
                entry.type = 1;
                entry.text = value;
                entry.has_text = true;
                found = true;
            }
            if (!found) {
                VersionNode entry{std::u16string(key), 1, std::u16string(value), {}, {}};
                entry.has_text = true;
                table.children.push_back(std::move(entry));
            }
        }
    }
}

std::optional<std::u16string> version_string(const VersionNode& root, std::u16string_view key) {
    for (const VersionNode& info : root.children) {
        if (!is_string_file_info(info)) continue;
        for (const VersionNode& table : info.children)
            for (const VersionNode& entry : table.children)
                if (entry.key == key && entry.type == 1) return entry.text;
    }
    return std::nullopt;
}

std::optional<FixedVersions> fixed_versions(const VersionNode& root) {
    const std::string& f = root.bytes;
    if (root.type != 0 || f.size() < kFixedSize || le32_at(f, 0) != kFixedSignature) return std::nullopt;
    const auto four = [&](std::size_t at) {
        return std::array<std::uint16_t, 4>{le16_at(f, at + 2), le16_at(f, at), le16_at(f, at + 6), le16_at(f, at + 4)};
    };
    return FixedVersions{four(8), four(16)};
}

bool set_fixed_versions(VersionNode& root, const std::array<std::uint16_t, 4>& v) {
    if (!fixed_versions(root)) return false;
    std::string numbers;
    put_dword(numbers, static_cast<std::uint32_t>(v[0]) << 16 | v[1]);
    put_dword(numbers, static_cast<std::uint32_t>(v[2]) << 16 | v[3]);
    root.bytes.replace(8, 8, numbers);   // dwFileVersionMS, dwFileVersionLS
    root.bytes.replace(16, 8, numbers);  // dwProductVersionMS, dwProductVersionLS
    return true;
}

std::string with_string_table_entry(std::string_view block, std::size_t index, std::u16string_view text) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        std::size_t units = at + 2 <= block.size() ? le16_at(block, at) : 0;
        if (at + 2 + 2 * units > block.size()) units = 0;
        if (i == index) {
            put_word(out, static_cast<std::uint16_t>(text.size()));
            put_utf16(out, text);
        } else if (at + 2 + 2 * units <= block.size()) {
            out += block.substr(at, 2 + 2 * units);
        } else {
            put_word(out, 0);
        }
        at += 2 + 2 * units;
    }
    return out;
}

namespace {
// Where the text of <description> lies: [first, last).
std::optional<std::pair<std::size_t, std::size_t>> description_span(std::string_view m) {
    for (std::size_t open = m.find("<description"); open != std::string_view::npos; open = m.find("<description", open + 1)) {
        const std::size_t after = open + 12;
        if (after >= m.size() || (m[after] != '>' && m[after] != ' ')) continue;
        const std::size_t first = m.find('>', after);
        if (first == std::string_view::npos || m[first - 1] == '/') return std::nullopt;
        const std::size_t last = m.find("</description>", first);
        if (last == std::string_view::npos) return std::nullopt;
        return std::pair{first + 1, last};
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::string> manifest_description(std::string_view manifest) {
    const auto span = description_span(manifest);
    if (!span) return std::nullopt;
    return std::string(manifest.substr(span->first, span->second - span->first));
}

std::optional<std::string> with_manifest_description(std::string_view manifest, std::string_view text) {
    const auto span = description_span(manifest);
    if (!span) return std::nullopt;
    return std::string(manifest.substr(0, span->first)) + std::string(text) + std::string(manifest.substr(span->second));
}

ImageShape icon_image_shape(std::string_view d) {
    ImageShape s;
    if (d.size() >= 24 && d.substr(0, 8) == "\x89PNG\r\n\x1A\n" && d.substr(12, 4) == "IHDR") {
        s.png = s.known = true;
        s.width = static_cast<int>(big_endian_dword_at(d, 16));
        s.height = static_cast<int>(big_endian_dword_at(d, 20));
    } else if (d.size() >= 40 && le32_at(d, 0) == 40) {  // BITMAPINFOHEADER, the mask's rows counted in
        s.known = true;
        s.width = static_cast<int>(le32_at(d, 4));
        s.height = static_cast<int>(le32_at(d, 8)) / 2;
    }
    s.valid = s.known && s.width > 0 && s.height > 0 && s.width <= 1024 && s.height <= 1024;
    return s;
}

IcoFile parse_ico(std::string_view f) {
    IcoFile ico;
    if (f.size() < 6 || le16_at(f, 0) != 0 || le16_at(f, 2) != 1) {
        ico.error = "not an icon (.ico) file";
        return ico;
    }
    const std::size_t count = le16_at(f, 4);
    if (count == 0 || f.size() < 6 + 16 * count) {
        ico.error = count == 0 ? "the icon holds no image" : "the icon file is cut short";
        return ico;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16 * i;
        const std::uint32_t size = le32_at(f, e + 8), offset = le32_at(f, e + 12);
        if (offset > f.size() || size > f.size() - offset || size == 0) {
            ico.error = "the icon file is cut short: image " + std::to_string(i + 1) + " lies past its end";
            ico.images.clear();
            return ico;
        }
        IconImage image;
        image.width = static_cast<std::uint8_t>(f[e]);
        image.height = static_cast<std::uint8_t>(f[e + 1]);
        image.colors = static_cast<std::uint8_t>(f[e + 2]);
        image.planes = le16_at(f, e + 4);
        image.bit_count = le16_at(f, e + 6);
        image.data = std::string(f.substr(offset, size));
        if (const ImageShape shape = icon_image_shape(image.data); !shape.valid) {
            ico.error = "image " + std::to_string(i + 1) + " of the icon " +
                        (shape.known ? "is " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                           " pixels, where Windows takes at most 1024 each way: make it 256 pixels"
                                     : std::string("is neither a PNG nor a bitmap"));
            ico.images.clear();
            return ico;
        }
        ico.images.push_back(std::move(image));
    }
    return ico;
}

std::string icon_group_bytes(const std::vector<IconImage>& images, const std::vector<std::uint16_t>& ids) {
    std::string out;
    put_word(out, 0);
    put_word(out, 1);
    put_word(out, static_cast<std::uint16_t>(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& im = images[i];
        out += static_cast<char>(im.width);
        out += static_cast<char>(im.height);
        out += static_cast<char>(im.colors);
        out += '\0';
        put_word(out, im.planes);
        put_word(out, im.bit_count);
        put_dword(out, static_cast<std::uint32_t>(im.data.size()));
        put_word(out, ids[i]);
    }
    return out;
}

std::vector<std::uint16_t> icon_group_ids(std::string_view g) {
    std::vector<std::uint16_t> ids;
    if (g.size() < 6 || le16_at(g, 0) != 0 || le16_at(g, 2) != 1) return ids;
    const std::size_t count = le16_at(g, 4);
    if (g.size() < 6 + 14 * count) return ids;
    for (std::size_t i = 0; i < count; ++i) ids.push_back(le16_at(g, 6 + 14 * i + 12));
    return ids;
}

std::u16string utf16_of_utf8(std::string_view s) { return utf16_from_wtf8<std::u16string>(s); }

std::string utf8_of_utf16(std::u16string_view s) {
    std::string bytes;
    for (const char16_t unit : s) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return utf8_of_utf16_bytes(bytes);
}

}  // namespace qs
