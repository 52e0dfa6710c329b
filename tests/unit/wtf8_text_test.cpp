#include "text/wtf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

struct Wtf8Case {
    const char* name;
    std::u16string utf16;
    std::string wtf8;
};

TEST(Wtf8Text, CarriesAnyWideTextThereAndBack) {
    const Wtf8Case cases[] = {
        {"ascii", u"-nointro", "-nointro"},
        {"cyrillic_and_cjk", u"Мой 石", "\xD0\x9C\xD0\xBE\xD0\xB9 \xE7\x9F\xB3"},
        {"pair_is_one_code_point", u"\U0001F3AE", "\xF0\x9F\x8E\xAE"},
        {"lone_high_surrogate", u"a\xD800.ltx", "a\xED\xA0\x80.ltx"},
        {"lone_low_surrogate", u"\xDFFF", "\xED\xBF\xBF"},
        {"low_before_high_is_two_lone_ones", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
        {"high_surrogate_at_the_end", u"x\xDBFF", "x\xED\xAF\xBF"},
        {"empty", u"", ""},
        // Each length at its edges: the last code point of one length, the first of the next,
        // and the pairs at the surrogate ranges' own edges.
        {"7F_is_one_byte", u"\x7F", "\x7F"},
        {"80_is_two_bytes", u"\x80", "\xC2\x80"},
        {"7FF_is_two_bytes", u"\x7FF", "\xDF\xBF"},
        {"800_is_three_bytes", u"\x800", "\xE0\xA0\x80"},
        {"FFFF_is_three_bytes", u"\xFFFF", "\xEF\xBF\xBF"},
        {"10000_is_four_bytes", u"\xD800\xDC00", "\xF0\x90\x80\x80"},
        {"103FF_lowest_high_highest_low", u"\xD800\xDFFF", "\xF0\x90\x8F\xBF"},
        {"10FC00_highest_high_lowest_low", u"\xDBFF\xDC00", "\xF4\x8F\xB0\x80"},
        {"10FFFF_is_four_bytes", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const Wtf8Case& c : cases) {
        EXPECT_EQ(wtf8_from_utf16(c.utf16), c.wtf8) << c.name;
        EXPECT_EQ(utf16_from_wtf8<std::u16string>(c.wtf8), c.utf16) << c.name;
    }
}

TEST(Wtf8Text, BytesOfNoSequenceBecomeReplacementCharacters) {
    const struct {
        const char* name;
        std::string wtf8;
        std::u16string utf16;
    } cases[] = {
        {"lone_continuation", "a\x80" "b", u"a\uFFFDb"},
        {"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong_three_bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"past_10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut_short", "\xE4\xB8", u"\uFFFD\uFFFD"},
        {"encoded_pair_joins_again", "\xED\xA0\xBC\xED\xBE\xAE", u"\U0001F3AE"},
        // One below the lowest code point of each length is overlong; the lowest is taken.
        {"overlong_7F", "\xC1\xBF", u"\uFFFD\uFFFD"},
        {"overlong_7FF", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong_FFFF", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead_E0_starts_800", "\xE0\xA0\x80x", u"\x800x"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf16_from_wtf8<std::u16string>(c.wtf8), c.utf16) << c.name;
}

TEST(Wtf8Text, ShownForTheEyesEachLoneSurrogateIsOneMarkAndItsCodeUnit) {
    const struct {
        std::u16string utf16;
        std::string shown;
    } cases[] = {
        {u"-ltx file\xD800.ltx", "-ltx file\xEF\xBF\xBD[D800].ltx"},
        {u"-x \xDFFF", "-x \xEF\xBF\xBD[DFFF]"},
        {u"\xDC00\xD83C", "\xEF\xBF\xBD[DC00]\xEF\xBF\xBD[D83C]"},  // the wrong order: no pair
        {u"\U0001F3AE и a", "\xF0\x9F\x8E\xAE и a"},                  // a pair, and valid text, as they are
    };
    for (const auto& c : cases) EXPECT_EQ(wtf8_shown(wtf8_from_utf16(c.utf16)), c.shown);
}

}  // namespace
}  // namespace qs
