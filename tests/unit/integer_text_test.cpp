#include "text/integer_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qs {
namespace {

struct IntCase {
    std::string text;
    std::optional<std::int32_t> expected;
};

TEST(TextToInt, ReadsTheWholeTextOrFails) {
    const IntCase cases[] = {
        {"0", 0},
        {"1", 1},
        {"-1", -1},
        {"+5", 5},
        {"007", 7},
        {" \t12", 12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$10", 16},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0XfF", 255},
        {"&17", 15},
        {"%101", 5},
        {"$FFFFFFFF", -1},
        {"&37777777777", -1},
        {"%11111111111111111111111111111111", -1},
        {"$80000000", INT32_MIN},
        {"-$1", -1},
        {"-$FFFFFFFF", 1},
        {"00000000000000000000000042", 42},
        // failures
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12abc", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"\n12", std::nullopt},
        {"abc", std::nullopt},
        {"yes", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"&8", std::nullopt},
        {"%2", std::nullopt},
        {"$G", std::nullopt},
        {"--1", std::nullopt},
        {"1.0", std::nullopt},
        {"0b1", std::nullopt},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(text_to_int(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(TextToInt, TextOf256CharactersOrMoreFails) {
    EXPECT_EQ(text_to_int(std::string(255, '0')), 0);
    EXPECT_EQ(text_to_int(std::string(256, '0')), std::nullopt);
    EXPECT_EQ(text_to_int(std::string(254, ' ') + "1"), 1);
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

// Why a text was not taken, as --explain tells it; the value must agree with text_to_int.
struct ReasonCase {
    std::string text;
    IntegerFailure failure;
    int radix;
    std::size_t position;
    bool after_digits;
};

TEST(ReadIntegerText, SaysWhyATextIsNotAnInteger) {
    const ReasonCase cases[] = {
        {"12", IntegerFailure::none, 10, 0, false},
        {"$1F", IntegerFailure::none, 16, 0, false},
        {"&17", IntegerFailure::none, 8, 0, false},
        {"%101", IntegerFailure::none, 2, 0, false},
        {"", IntegerFailure::empty, 10, 0, false},
        {std::string(256, '1'), IntegerFailure::too_long, 10, 0, false},
        {"-", IntegerFailure::no_digits, 10, 0, false},
        {"0x", IntegerFailure::no_digits, 16, 0, false},
        {"0 ", IntegerFailure::bad_character, 10, 1, true},
        {"12abc", IntegerFailure::bad_character, 10, 2, true},
        {"yes", IntegerFailure::bad_character, 10, 0, false},
        {" 1 2", IntegerFailure::bad_character, 10, 2, true},
        {"&8", IntegerFailure::bad_character, 8, 1, false},
        {"2147483648", IntegerFailure::out_of_range, 10, 0, false},
        {"$100000000", IntegerFailure::out_of_range, 16, 0, false},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.text);
        const IntegerReading r = read_integer_text(c.text);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.value.has_value(), c.failure == IntegerFailure::none);
        EXPECT_EQ(r.value, text_to_int(c.text));
        EXPECT_EQ(r.radix, c.radix);
        if (c.failure == IntegerFailure::bad_character) {
            EXPECT_EQ(r.position, c.position);
            EXPECT_EQ(r.after_digits, c.after_digits);
        }
    }
}

}  // namespace
}  // namespace qs
