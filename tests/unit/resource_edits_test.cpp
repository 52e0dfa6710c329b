#include "branding/resource_edits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "branding/pe_checksum.h"
#include "text/resource_records.h"

namespace qs {
namespace {

std::string words(std::initializer_list<std::uint16_t> ws) {
    std::string out;
    for (const std::uint16_t w : ws) {
        out += static_cast<char>(w & 0xFF);
        out += static_cast<char>(w >> 8);
    }
    return out;
}

VersionNode text_entry(std::u16string key, std::u16string text) {
    VersionNode entry{std::move(key), 1, std::move(text), {}, {}};
    entry.has_text = true;
    return entry;
}

// A version record as the resource compiler writes it, with the launcher's own reader as
// the judge of what the edited bytes say.
VersionNode record(std::u16string product, std::u16string version) {
    std::string fixed = words({0x04BD, 0xFEEF, 0, 1});
    fixed.resize(52, '\0');
    VersionNode root{u"VS_VERSION_INFO", 0, {}, fixed, {}};
    VersionNode table{u"040904E4", 1, {}, {}, {text_entry(u"Comments", product), text_entry(u"FileVersion", version),
                                           text_entry(u"InternalName", u""), text_entry(u"ProductName", product)}};
    root.children.push_back({u"StringFileInfo", 1, {}, {}, {table}});
    root.children.push_back({u"VarFileInfo", 1, {}, {}, {{u"Translation", 0, {}, words({0x0409, 0x04E4}), {}}}});
    return root;
}

TEST(VersionRecordEdit, ChangesWhatItIsAskedAndKeepsTheRest) {
    VersionNode root = record(u"QUILLSTONE Mod Launcher", u"0.0.0.0");
    set_version_string(root, u"ProductName", u"Зона Launcher");
    set_version_string(root, u"CompanyName", u"Zone Mods");  // absent: added
    ASSERT_TRUE(set_fixed_versions(root, {1, 4, 0, 7}));
    const std::string bytes = version_record_bytes(root);
    EXPECT_EQ(version_record_string(bytes, "ProductName"), "Зона Launcher");
    EXPECT_EQ(version_record_string(bytes, "CompanyName"), "Zone Mods");
    EXPECT_EQ(version_record_string(bytes, "Comments"), "QUILLSTONE Mod Launcher");
    const auto again = parse_version_record(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(version_record_bytes(*again), bytes);  // reads back to the same bytes
    const auto fixed = fixed_versions(*again);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->file, (std::array<std::uint16_t, 4>{1, 4, 0, 7}));
    EXPECT_EQ(fixed->product, (std::array<std::uint16_t, 4>{1, 4, 0, 7}));
    EXPECT_EQ(version_string(*again, u"InternalName"), u"");
    // A key that is there is changed in its place, never added beside it.
    set_version_string(root, u"CompanyName", u"Zone Modding");
    std::size_t companies = 0;
    for (const VersionNode& entry : root.children[0].children[0].children) companies += entry.key == u"CompanyName";
    EXPECT_EQ(companies, 1u);
    EXPECT_EQ(again->children[1].children[0].bytes, words({0x0409, 0x04E4}));
}

TEST(VersionRecordEdit, AnEmptyTextIsWrittenAsTheResourceCompilerWritesIt) {
    // windres: VALUE "InternalName", "" is one NUL, counted in the value's length (1); a block
    // such as StringFileInfo has no value at all (0).
    const std::string entry = words({34, 1, 1}) + words({'I', 'n', 't', 'e', 'r', 'n', 'a', 'l', 'N', 'a', 'm', 'e', 0}) +
                              words({0});  // the value: one NUL
    const std::string table = words({static_cast<std::uint16_t>(24 + entry.size()), 0, 1}) +
                              words({'0', '4', '0', '9', '0', '4', 'E', '4', 0}) + entry;
    const std::string info = words({static_cast<std::uint16_t>(36 + table.size()), 0, 1}) +
                             words({'S', 't', 'r', 'i', 'n', 'g', 'F', 'i', 'l', 'e', 'I', 'n', 'f', 'o', 0}) + table;
    std::string fixed = words({0x04BD, 0xFEEF, 0, 1});
    fixed.resize(52, '\0');
    const std::string key = words({'V', 'S', '_', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '_', 'I', 'N', 'F', 'O', 0});
    const std::string head_without_length = words({52, 0}) + key + words({0});
    std::string record = words({static_cast<std::uint16_t>(2 + head_without_length.size() + fixed.size() + info.size())}) +
                         head_without_length + fixed + info;
    const auto root = parse_version_record(record);
    ASSERT_TRUE(root);
    EXPECT_EQ(version_string(*root, u"InternalName"), u"");
    EXPECT_EQ(version_record_bytes(*root), record);
}

TEST(VersionRecordEdit, ARecordWhoseLengthsCountBytesIsWrittenBackCountingCharacters) {
    const std::string as_rc_writes_it = version_record_bytes(record(u"Zone", u"1.4.0.7"));
    std::string bytes = as_rc_writes_it;
    // Double every text value's length, as tools that count bytes write it.
    for (const char16_t* key : {u"Comments", u"FileVersion", u"ProductName"}) {
        const std::u16string k = key;
        const std::string pattern = words({}) + std::string(reinterpret_cast<const char*>(k.data()), 2 * k.size());
        const std::size_t at = bytes.find(pattern) - 6;
        const auto units = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at + 2]));
        bytes[at + 2] = static_cast<char>(2 * units);
    }
    ASSERT_NE(bytes, as_rc_writes_it);
    const auto root = parse_version_record(bytes);
    ASSERT_TRUE(root);
    EXPECT_EQ(version_string(*root, u"ProductName"), u"Zone");
    EXPECT_EQ(version_string(*root, u"FileVersion"), u"1.4.0.7");
    EXPECT_EQ(version_record_bytes(*root), as_rc_writes_it);
}

TEST(PeChecksum, SumsTheWordsWithTheCarryFoldedInPlusTheLengthAndSkipsItsOwnField) {
    // A tiny image: "MZ", e_lfanew 0x40, "PE\0\0", a zeroed COFF and optional header.
    std::string image(0x40 + 24 + 68, '\0');
    image[0] = 'M', image[1] = 'Z', image[0x3C] = 0x40;
    image.replace(0x40, 4, std::string("PE\0\0", 4));
    const auto at = pe_checksum_offset(image);
    ASSERT_EQ(at, std::size_t{0x40 + 24 + 64});
    // 'M' 'Z' = 0x5A4D, e_lfanew 0x0040, 'P' 'E' = 0x4550: words, plus the length.
    const std::uint32_t plain = 0x5A4D + 0x0040 + 0x4550;
    EXPECT_EQ(pe_checksum(image, *at), ((plain & 0xFFFF) + (plain >> 16)) + image.size());
    // The field itself never counts, and a sum past 16 bits folds its carry back in.
    image.replace(*at, 4, "\xFF\xFF\xFF\xFF");
    image += "\xFF\xFF";
    const std::uint32_t folded = plain + 0xFFFF;
    EXPECT_EQ(pe_checksum(image, *at), ((folded & 0xFFFF) + (folded >> 16)) + image.size());
    EXPECT_EQ(pe_checksum_offset(image.substr(0, 0x40)), std::nullopt);
}

TEST(StringTableEdit, ReplacesOneEntryAndKeepsTheOthers) {
    std::string block;
    for (int i = 0; i < 16; ++i) block += i == 3 ? words({2, 'h', 'i'}) : words({0});
    const std::string edited = with_string_table_entry(block, 1, u"https://example.org/");
    EXPECT_EQ(string_table_entry(edited, 1), "https://example.org/");
    EXPECT_EQ(string_table_entry(edited, 3), "hi");
    EXPECT_EQ(string_table_entry(with_string_table_entry("", 1, u"x"), 1), "x");  // no block yet
}

TEST(ManifestEdit, OnlyTheDescriptionsTextChanges) {
    const std::string manifest = "<assembly><assemblyIdentity name=\"a\"/>\r\n  <description>QUILLSTONE Mod Launcher"
                                 "</description>\r\n<dependency/></assembly>";
    EXPECT_EQ(with_manifest_description(manifest, "Zone Launcher"),
              "<assembly><assemblyIdentity name=\"a\"/>\r\n  <description>Zone Launcher</description>\r\n"
              "<dependency/></assembly>");
    EXPECT_EQ(manifest_description(manifest), "QUILLSTONE Mod Launcher");
    EXPECT_EQ(with_manifest_description("<assembly><descriptionless/></assembly>", "Zone"), std::nullopt);
    EXPECT_EQ(with_manifest_description("<assembly><description/></assembly>", "Zone"), std::nullopt);
}

std::string png_image(std::uint32_t size) {
    std::string png = "\x89PNG\r\n\x1A\n";
    png += std::string("\0\0\0\x0D", 4) + "IHDR";
    for (int twice = 0; twice < 2; ++twice)
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(size >> shift & 0xFF);
    return png + std::string(5, '\0');
}

std::string bmp_image(std::uint16_t size) {
    std::string dib = words({40, 0, size, 0, static_cast<std::uint16_t>(2 * size), 0, 1, 32});
    dib.resize(40 + 4 * size * size, '\0');
    return dib;
}

std::string ico_file(const std::vector<std::string>& images, std::size_t cut = 0) {
    std::string head = words({0, 1, static_cast<std::uint16_t>(images.size())}), body;
    const std::size_t first = 6 + 16 * images.size();
    for (const std::string& image : images) {
        const std::size_t at = first + body.size();
        head += words({0, 0, 1, 32, static_cast<std::uint16_t>(image.size()), static_cast<std::uint16_t>(image.size() >> 16),
                       static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(at >> 16)});
        body += image;
    }
    const std::string file = head + body;
    return file.substr(0, file.size() - cut);
}

TEST(IcoFile, TakesBitmapsAndPngsAndSaysWhatIsWrong) {
    struct Case {
        const char* name;
        std::string file;
        std::string error;  // empty: valid
    };
    const Case cases[] = {
        {"bitmaps_and_pngs", ico_file({bmp_image(16), bmp_image(32), png_image(48), png_image(256)}), ""},
        {"not_an_icon", "# README\n", "not an icon (.ico) file"},
        {"a_cursor", words({0, 2, 1}) + std::string(16, '\0'), "not an icon (.ico) file"},
        {"no_image", words({0, 1, 0}), "the icon holds no image"},
        {"directory_cut_short", words({0, 1, 2}) + std::string(16, '\0'), "the icon file is cut short"},
        {"image_cut_short", ico_file({bmp_image(16)}, 1), "the icon file is cut short: image 1 lies past its end"},
        {"image_of_neither_kind", ico_file({bmp_image(16), std::string(64, 'x')}),
         "image 2 of the icon is neither a PNG nor a bitmap"},
        {"png_too_large", ico_file({bmp_image(16), png_image(2048)}),
         "image 2 of the icon is 2048x2048 pixels, where Windows takes at most 1024 each way: make it 256 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IcoFile ico = parse_ico(c.file);
        EXPECT_EQ(ico.error, c.error);
        EXPECT_EQ(ico.images.empty(), !c.error.empty());
    }
    const IcoFile ico = parse_ico(cases[0].file);
    ASSERT_EQ(ico.images.size(), 4u);
    std::vector<std::string> shapes;
    for (const IconImage& image : ico.images) {
        const ImageShape s = icon_image_shape(image.data);
        shapes.push_back(std::to_string(s.width) + "x" + std::to_string(s.height) + (s.png ? " PNG" : " BMP"));
    }
    EXPECT_EQ(shapes, (std::vector<std::string>{"16x16 BMP", "32x32 BMP", "48x48 PNG", "256x256 PNG"}));
    const std::string group = icon_group_bytes(ico.images, {7, 2, 9, 4});
    EXPECT_EQ(icon_group_ids(group), (std::vector<std::uint16_t>{7, 2, 9, 4}));
    EXPECT_EQ(group.size(), 6u + 4 * 14);
}

}  // namespace
}  // namespace qs
