#include "text/resource_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "branding/resource_edits.h"
#include "platform/product_identity.h"

namespace qs {
namespace {

// Builds resource bytes the way the resource compiler lays them out.
class Bytes {
public:
    void word(std::uint16_t w) {
        out_ += static_cast<char>(w & 0xFF);
        out_ += static_cast<char>(w >> 8);
    }
    void utf16(std::u16string_view s) {
        for (const char16_t c : s) word(static_cast<std::uint16_t>(c));
    }
    void align() {
        while (out_.size() % 4 != 0) out_ += '\0';
    }
    std::string& str() { return out_; }

private:
    std::string out_;
};

// How a tool counts a text value's length: in characters with the NUL, as the resource
// compiler does; in bytes, as some tools do; or without the NUL.
enum class Counted { characters, bytes, without_nul };
Counted counted = Counted::characters;  // set by a test for the records it builds

// One version-record node: `value` is text (type 1) unless `binary`, children follow.
std::string node(std::u16string_view key, std::u16string_view value, const std::vector<std::string>& children = {},
                 bool binary = false, std::size_t binary_bytes = 0) {
    const std::size_t units = value.size() + (counted == Counted::without_nul ? 0 : 1);
    Bytes b;
    b.word(0);  // length, patched below
    b.word(static_cast<std::uint16_t>(binary ? binary_bytes : value.empty() ? 0 : counted == Counted::bytes ? 2 * units : units));
    b.word(binary ? 0 : 1);
    b.utf16(key);
    b.word(0);
    b.align();
    if (binary) {
        b.str().append(binary_bytes, '\x11');
    } else if (!value.empty()) {
        b.utf16(value);
        if (counted != Counted::without_nul) b.word(0);
    }
    for (const std::string& child : children) {
        b.align();
        b.str() += child;
    }
    std::string s = b.str();
    s[0] = static_cast<char>(s.size() & 0xFF);
    s[1] = static_cast<char>(s.size() >> 8);
    return s;
}

std::string version_record(std::u16string_view product, std::u16string_view company, std::u16string_view version) {
    const std::string strings = node(u"040904E4", u"", {node(u"Comments", product), node(u"CompanyName", company),
                                                        node(u"FileDescription", product),
                                                        node(u"FileVersion", version), node(u"InternalName", u""),
                                                        node(u"ProductName", product)});
    return node(u"VS_VERSION_INFO", u"", {node(u"StringFileInfo", u"", {strings}),
                                         node(u"VarFileInfo", u"", {node(u"Translation", u"", {}, true, 4)})},
                true, 52);
}

std::string string_block(const std::vector<std::u16string>& entries) {
    Bytes b;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::u16string e = i < entries.size() ? entries[i] : u"";
        b.word(static_cast<std::uint16_t>(e.size()));
        b.utf16(e);
    }
    return b.str();
}

TEST(VersionRecordString, FindsTextValuesAnywhereInTheRecord) {
    const std::string record = version_record(u"Zone Launcher", u"O’Neil Модs 🎮", u"1.4.0.7");
    EXPECT_EQ(version_record_string(record, "ProductName"), "Zone Launcher");
    EXPECT_EQ(version_record_string(record, "CompanyName"), "O’Neil Модs 🎮");
    EXPECT_EQ(version_record_string(record, "FileVersion"), "1.4.0.7");
    EXPECT_EQ(version_record_string(record, "InternalName"), "");  // present, empty
    EXPECT_EQ(version_record_string(record, "ProductVersion"), "");  // absent
    EXPECT_EQ(version_record_string(record, "Product"), "");         // a prefix of a key
    EXPECT_EQ(version_record_string(record, "Translation"), "");     // a binary value
    // A team's own key that a wanted key starts with is not that key, wherever it stands.
    const std::string custom = node(u"VS_VERSION_INFO", u"",
                                    {node(u"StringFileInfo", u"",
                                          {node(u"040904E4", u"", {node(u"Product", u"Zone"),
                                                                   node(u"ProductName", u"Zone Launcher")})})},
                                    true, 52);
    EXPECT_EQ(version_record_string(custom, "ProductName"), "Zone Launcher");
}

TEST(VersionRecordString, ARecordCutShortOrCorruptGivesNothingAndReadsNoFurther) {
    const std::string record = version_record(u"Zone Launcher", u"Zone Mods", u"1.4.0.7");
    for (std::size_t size = 0; size < record.size(); ++size) {
        const std::string cut = record.substr(0, size);  // ASan sees any read past the end
        const std::string found = version_record_string(cut, "FileVersion");
        EXPECT_TRUE(found.empty() || found == "1.4.0.7") << size;
    }
    std::string zero_length = record;
    zero_length[0] = zero_length[1] = 0;
    EXPECT_EQ(version_record_string(zero_length, "ProductName"), "");
    std::string too_long = record;
    too_long[0] = too_long[1] = '\xFF';
    EXPECT_EQ(version_record_string(too_long, "ProductName"), "");
}

// The launcher and the brand tool read a record with one reader: a node whose value of
// bytes runs past its own end is no node to either, and nothing after it at its level is
// read, where the launcher's reader once read on past it.
TEST(VersionRecord, ANodeWhoseValueRunsPastItsEndIsNoNodeToEitherReader) {
    std::string record = node(u"VS_VERSION_INFO", u"",
                              {node(u"StringFileInfo", u"",
                                    {node(u"040904E4", u"", {node(u"Extra", u"", {}, true, 4), node(u"ProductName", u"Zone")})})},
                              true, 52);
    ASSERT_EQ(version_record_string(record, "ProductName"), "Zone");
    ASSERT_TRUE(parse_version_record(record));
    const std::size_t extra = record.find(std::string("E\0x\0t\0r\0a\0", 10)) - 6;
    record[extra + 2] = 0x40;  // its value's length, past the node's 20 bytes
    EXPECT_EQ(version_record_string(record, "ProductName"), "");
    EXPECT_FALSE(parse_version_record(record));
}

TEST(StringTableEntry, ReadsTheEntryOfItsIndex) {
    const std::string block = string_block({u"", u"https://example.org/zone/changes.html", u"", u"third"});
    EXPECT_EQ(string_table_entry(block, 1), "https://example.org/zone/changes.html");
    EXPECT_EQ(string_table_entry(block, 3), "third");
    EXPECT_EQ(string_table_entry(block, 0), "");
    EXPECT_EQ(string_table_entry(block, 15), "");
    EXPECT_EQ(string_table_entry(block.substr(0, 20), 1), "");  // cut inside the entry
    EXPECT_EQ(string_table_entry("", 1), "");
}

// The block in memory of exactly its size, so that AddressSanitizer sees a read past its end.
class ExactBlock {
public:
    explicit ExactBlock(const std::string& bytes) : size_(bytes.size()), bytes_(new char[bytes.size()]) {
        std::copy(bytes.begin(), bytes.end(), bytes_.get());
    }
    std::string_view view() const { return {bytes_.get(), size_}; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> bytes_;
};

// Sixteen entries, the last one `text`: the block ends where that entry does.
std::vector<std::u16string> last_entry(std::u16string text) {
    std::vector<std::u16string> entries(16);
    entries[15] = std::move(text);
    return entries;
}

struct EntryCase {
    const char* name;
    std::vector<std::u16string> entries;
    std::size_t index;
    std::string expected;
};

TEST(StringTableEntry, ReadsNoFurtherThanTheBlock) {
    const EntryCase cases[] = {
        {"lone_low_surrogate", {u"", u"a\xDC00z"}, 1, "a\xEF\xBF\xBDz"},
        {"high_surrogate_without_its_low", {u"", u"a\xD800z"}, 1, "a\xEF\xBF\xBDz"},
        {"surrogate_pair", {u"", u"a\xD83C\xDFAE"}, 1, "a\xF0\x9F\x8E\xAE"},
        {"lone_high_surrogate_ends_the_block", last_entry(u"ab\xD800"), 15, "ab\xEF\xBF\xBD"},
        {"entry_ends_at_the_block_end", last_entry(u"end"), 15, "end"},
    };
    for (const EntryCase& c : cases) {
        const ExactBlock block(string_block(c.entries));
        EXPECT_EQ(string_table_entry(block.view(), c.index), c.expected) << c.name;
    }
}

TEST(ProductIdentity, ResourcesWinAndTheBuildSettingsFillWhatTheyLack) {
    const ProductIdentity built_in = built_in_product_identity();
    EXPECT_EQ(product_identity_from("", ""), built_in);
    const ProductIdentity edited =
        product_identity_from(version_record(u"Zone Launcher", u"Zone Mods", u"1.4.0.7"),
                              string_block({u"", u"https://example.org/zone/changes.html"}));
    EXPECT_EQ(edited, (ProductIdentity{"Zone Launcher", "Zone Mods", "1.4.0.7", "https://example.org/zone/changes.html"}));
    // An emptied field is taken as missing: the launcher never names itself with nothing.
    const ProductIdentity emptied = product_identity_from(version_record(u"", u"Zone Mods", u""), string_block({}));
    EXPECT_EQ(emptied, (ProductIdentity{built_in.product_name, "Zone Mods", built_in.version, built_in.changelog_url}));
    ASSERT_EQ(CHANGELOG_URL_STRING, 1u);  // what the resource script and the README name
}

// What the launcher makes of resources as various tools write them: what Windows shows
// (VerQueryValueW, LoadStringW and the shell) is what it reads.
struct IdentityCase {
    const char* name;
    Counted counted;
    std::u16string product;
    std::u16string url;
    ProductIdentity expected;  // empty fields: the built-in ones
};

TEST(ProductIdentity, ReadsWhatWindowsReads) {
    const std::string kUrl = "https://example.org/zone/changes.html";
    const IdentityCase cases[] = {
        {"as_rc_writes_it", Counted::characters, u"Zone Launcher", u"https://example.org/zone/changes.html",
         {"Zone Launcher", "Zone Mods", "1.4.0.7", kUrl}},
        {"lengths_counting_bytes", Counted::bytes, u"Zone Launcher", u"https://example.org/zone/changes.html",
         {"Zone Launcher", "Zone Mods", "1.4.0.7", kUrl}},
        {"lengths_without_the_nul", Counted::without_nul, u"Zone Launcher", u"https://example.org/zone/changes.html",
         {"Zone Launcher", "Zone Mods", "1.4.0.7", kUrl}},
        {"entry_with_a_trailing_nul_as_rc_n_writes_it", Counted::characters, u"Zone Launcher",
         std::u16string(u"https://example.org/zone/changes.html") + u'\0', {"Zone Launcher", "Zone Mods", "1.4.0.7", kUrl}},
        {"entry_with_two_trailing_nuls", Counted::characters, u"Zone Launcher",
         std::u16string(u"http://example.org/") + u'\0' + u'\0', {"Zone Launcher", "Zone Mods", "1.4.0.7", "http://example.org/"}},
        {"name_of_blanks_only", Counted::characters, u"   ", u"https://example.org/zone/changes.html",
         {"", "Zone Mods", "1.4.0.7", kUrl}},
        {"address_without_a_scheme", Counted::characters, u"Zone Launcher", u"example.org/zone/changes.html",
         {"Zone Launcher", "Zone Mods", "1.4.0.7", ""}},
        {"address_of_another_scheme", Counted::characters, u"Zone Launcher", u"file:///C:/changes.html",
         {"Zone Launcher", "Zone Mods", "1.4.0.7", ""}},
        {"address_of_blanks_only", Counted::characters, u"Zone Launcher", u"  ",
         {"Zone Launcher", "Zone Mods", "1.4.0.7", ""}},
    };
    const ProductIdentity built_in = built_in_product_identity();
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.name);
        counted = c.counted;
        const std::string record = version_record(c.product, u"Zone Mods", u"1.4.0.7");
        counted = Counted::characters;
        ProductIdentity expected = c.expected;
        if (expected.product_name.empty()) expected.product_name = built_in.product_name;
        if (expected.changelog_url.empty()) expected.changelog_url = built_in.changelog_url;
        EXPECT_EQ(product_identity_from(record, string_block({u"", c.url})), expected);
    }
}

}  // namespace
}  // namespace qs
