#pragma once
// The resources that name the product, as bytes, read and written again with one thing
// changed: the version record, a string-table block, the manifest and an icon. Pure, so
// that each edit is tested natively; quillstone_brand only moves the bytes in and out of
// an executable.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// One node of a version record (VS_VERSIONINFO): a text value (type 1) is kept as UTF-16
// up to its NUL, as VerQueryValueW reads it whatever its length counts; any other value as
// its bytes.
struct VersionNode {
    std::u16string key;
    std::uint16_t type = 1;
    std::u16string text;  // type 1
    std::string bytes;    // type 0
    std::vector<VersionNode> children;
    // A type 1 node with a text value, empty or not, as opposed to one with none (a block):
    // the resource compiler writes an empty text as one NUL, counted in its length.
    bool has_text = false;
};

// Nothing when the bytes are not a version record.
std::optional<VersionNode> parse_version_record(std::string_view record);
// As the resource compiler lays it out: text lengths in characters, their NUL counted.
std::string version_record_bytes(const VersionNode& root);

// Sets `key` in every string table of the record, adding it where a table lacks it.
void set_version_string(VersionNode& root, std::u16string_view key, std::u16string_view value);
// The first value of `key` in any string table, or nothing.
std::optional<std::u16string> version_string(const VersionNode& root, std::u16string_view key);

// The fixed part's file and product versions (VS_FIXEDFILEINFO), each as four numbers.
struct FixedVersions {
    std::array<std::uint16_t, 4> file{};
    std::array<std::uint16_t, 4> product{};
};
std::optional<FixedVersions> fixed_versions(const VersionNode& root);
// False when the record has no fixed part to set.
bool set_fixed_versions(VersionNode& root, const std::array<std::uint16_t, 4>& version);

// A string-table block with entry `index` (0 to 15) replaced; the other entries as they
// were, a block cut short filled with empty entries.
std::string with_string_table_entry(std::string_view block, std::size_t index, std::u16string_view text);

// The text of the manifest's <description> element; nothing when it has none.
std::optional<std::string> manifest_description(std::string_view manifest);
// The manifest with only that text replaced; nothing when it has no such element. `text`
// must need no XML escaping, as the product rules make sure of.
std::optional<std::string> with_manifest_description(std::string_view manifest, std::string_view text);

// One image of an icon: its directory entry's fields and its bytes (a PNG file or a DIB).
struct IconImage {
    std::uint8_t width = 0, height = 0, colors = 0;  // 0 width or height: 256 pixels
    std::uint16_t planes = 0, bit_count = 0;
    std::string data;
};
// The images of an .ico file, or why it is not a valid one.
struct IcoFile {
    std::vector<IconImage> images;
    std::string error;
};
IcoFile parse_ico(std::string_view file);

// An icon group resource (GRPICONDIR) naming `images` by the RT_ICON ids `ids`.
std::string icon_group_bytes(const std::vector<IconImage>& images, const std::vector<std::uint16_t>& ids);
// The RT_ICON ids an icon group names; empty when the bytes are not an icon group.
std::vector<std::uint16_t> icon_group_ids(std::string_view group);

// What an icon image holds, read from its own bytes (the directory's 0 for 256 says less).
struct ImageShape {
    int width = 0, height = 0;
    bool png = false;
    bool known = false;  // a PNG or a bitmap
    bool valid = false;  // known, and of 1 to 1024 pixels each way
};
ImageShape icon_image_shape(std::string_view data);

std::u16string utf16_of_utf8(std::string_view text);
std::string utf8_of_utf16(std::u16string_view text);

}  // namespace qs
