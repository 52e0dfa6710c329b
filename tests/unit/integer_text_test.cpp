#include "platform/integer_text.h"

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
