// Date-time text read by the grammar of the locale's separators and designators.
#include <array>

#include "dates/date_time_reading.h"
#include "text/ascii_text.h"
#include "text/utf8_text.h"

namespace qs {
namespace {

// ---- Tokens ---------------------------------------------------------------------------

struct Number {
    int value = 0;
    int digits = 0;  // as written, leading zeros included
};

// Reads tokens off the front of a text on demand; blanks between tokens are skipped.
class Scanner {
public:
    explicit Scanner(std::string_view text) : rest_(text) {}

    bool at_end() {
        skip_blanks();
        return rest_.empty();
    }

    // Consumes `literal` if the text goes on with exactly those bytes. Never matches "".
    bool accept(std::string_view literal) {
        skip_blanks();
        if (literal.empty() || !rest_.starts_with(literal)) return false;
        rest_.remove_prefix(literal.size());
        return true;
    }

    bool accept_ignoring_case(std::string_view word) {
        skip_blanks();
        const std::size_t length = word.empty() ? 0 : match_ignoring_case(rest_, word);
        rest_.remove_prefix(length);
        return length > 0;
    }

    // A run of digits with at most `max_significant` digits after its leading zeros.
    std::optional<Number> number(int max_significant) {
        skip_blanks();
        Number n;
        int significant = 0;
        std::size_t i = 0;
        for (; i < rest_.size() && is_digit(rest_[i]); ++i) {
            if (n.value == 0 && rest_[i] == '0') continue;
            if (++significant > max_significant) return std::nullopt;
            n.value = n.value * 10 + (rest_[i] - '0');
        }
        if (i == 0) return std::nullopt;
        n.digits = i > 99 ? 99 : static_cast<int>(i);
        rest_.remove_prefix(i);
        return n;
    }

private:
    void skip_blanks() {
        while (!rest_.empty() && is_date_time_blank(rest_.front())) rest_.remove_prefix(1);
    }

    std::string_view rest_;
};

struct NumberList {
    std::array<Number, 3> items{};
    int count = 0;
};

// Up to `max_count` numbers, one `separator` between each two.
// Empty when a separator is not followed by a number.
std::optional<NumberList> scan_numbers(Scanner& s, std::string_view separator, int max_count,
                                       int max_significant) {
    NumberList list;
    do {
        const auto n = s.number(max_significant);
        if (!n) return std::nullopt;
        list.items[list.count++] = *n;
    } while (list.count < max_count && s.accept(separator));
    return list;
}

// ---- What the settings say about reading ----------------------------------------------

enum class DateField { day, month, year };

struct Designator {
    std::string_view text;
    Meridiem meridiem;
};

struct ReadingRules {
    std::array<DateField, 3> date_order{};
    std::string_view date_separator, time_separator, decimal_separator;
    std::array<Designator, 4> designators;  // tried in this order; empty ones never match
};

// Day, month and year in the order their letters first occur in the pattern ("dd.MM.yyyy",
// "M/d/yyyy", "yyyy-MM-dd"); letters it lacks follow as day, month, year.
std::array<DateField, 3> date_order(std::string_view pattern) {
    std::array<DateField, 3> order{};
    std::array<bool, 3> seen{};
    int count = 0;
    const auto add = [&](DateField f) {
        auto& was_seen = seen[static_cast<int>(f)];
        if (!was_seen) order[count++] = f;
        was_seen = true;
    };
    for (const char c : pattern) {
        if (c == 'd' || c == 'D') add(DateField::day);
        if (c == 'm' || c == 'M') add(DateField::month);
        if (c == 'y' || c == 'Y') add(DateField::year);
    }
    for (const auto f : {DateField::day, DateField::month, DateField::year}) add(f);
    return order;
}

ReadingRules reading_rules(const RegionalSettings& settings) {
    return {date_order(settings.short_date_pattern),
            settings.date_separator,
            settings.time_separator,
            settings.decimal_separator,
            {{{settings.am_designator, Meridiem::am},
              {settings.pm_designator, Meridiem::pm},
              {"AM", Meridiem::am},
              {"PM", Meridiem::pm}}}};
}

// ---- Grammar --------------------------------------------------------------------------

struct TextParts {
    std::string_view date, time;  // either may be empty, not both
};

std::string_view trim(std::string_view text) {
    const auto outside = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && outside(text.front())) text.remove_prefix(1);
    while (!text.empty() && outside(text.back())) text.remove_suffix(1);
    return text;
}


// Splits at the first blank; a lone part holding the time separator is a time.
TextParts split_parts(std::string_view text, const ReadingRules& rules) {
    std::size_t blank = 0;
    while (blank < text.size() && !is_date_time_blank(text[blank])) ++blank;
    if (blank < text.size()) return {text.substr(0, blank), text.substr(blank + 1)};
    const bool is_time =
        !rules.time_separator.empty() && text.find(rules.time_separator) != std::string_view::npos;
    return is_time ? TextParts{{}, text} : TextParts{text, {}};
}

Meridiem scan_designator(Scanner& s, const ReadingRules& rules) {
    for (const Designator& d : rules.designators)
        if (s.accept_ignoring_case(d.text)) return d.meridiem;
    return Meridiem::none;
}

// Numbers between date separators, up to four significant digits each (years to 9999).
std::optional<NumberList> scan_date(std::string_view part, const ReadingRules& rules) {
    Scanner s(part);
    auto numbers = scan_numbers(s, rules.date_separator, 3, 4);
    if (!numbers || !s.at_end()) return std::nullopt;
    return numbers;
}

struct ClockReading {
    NumberList hms;        // hour[, minute[, second]]
    int millisecond = 0;
    Meridiem meridiem = Meridiem::none;
};

// [designator] hour[:minute[:second[.millisecond]]] [designator]
std::optional<ClockReading> scan_time(std::string_view part, const ReadingRules& rules) {
    Scanner s(part);
    ClockReading r;
    r.meridiem = scan_designator(s, rules);
    const auto hms = scan_numbers(s, rules.time_separator, 3, 2);
    if (!hms) return std::nullopt;
    r.hms = *hms;
    if (r.hms.count == 3 && s.accept(rules.decimal_separator)) {
        const auto ms = s.number(3);
        if (!ms) return std::nullopt;
        r.millisecond = ms->value;
    }
    if (r.meridiem == Meridiem::none) r.meridiem = scan_designator(s, rules);
    if (!s.at_end()) return std::nullopt;
    return r;
}

// ---- Calendar and clock ---------------------------------------------------------------

// Fills in year, month and day of `t`: three numbers as the pattern orders them; two are
// day and month of the current year; one is a day of the current month.
void apply_date(const NumberList& numbers, const std::array<DateField, 3>& order,
                const CivilDateTime& today, CivilDateTime& t) {
    t.year = today.year;
    t.month = today.month;
    int next = 0;
    for (const DateField field : order) {
        if (numbers.count == 1 && field != DateField::day) continue;
        if (numbers.count == 2 && field == DateField::year) continue;
        const Number& n = numbers.items[next++];
        if (field == DateField::day) t.day = n.value;
        if (field == DateField::month) t.month = n.value;
        if (field == DateField::year)
            t.year = n.digits <= 2 ? windowed_year(n.value, today.year) : n.value;
    }
}

bool apply_time(const ClockReading& r, CivilDateTime& t) {
    const auto hour = hour_of_day(r.hms.items[0].value, r.meridiem);
    if (!hour) return false;
    t.hour = *hour;
    t.minute = r.hms.count > 1 ? r.hms.items[1].value : 0;
    t.second = r.hms.count > 2 ? r.hms.items[2].value : 0;
    t.millisecond = r.millisecond;
    return true;
}

}  // namespace

int windowed_year(int two_digits, int current_year) {
    const int first = current_year - 50;
    const int century = first - ((first % 100) + 100) % 100;
    const int year = century + two_digits;
    return year < first ? year + 100 : year;
}

std::optional<int> hour_of_day(int hour, Meridiem meridiem) {
    if (meridiem == Meridiem::none) return hour;
    if (hour < 1 || hour > 12) return std::nullopt;
    if (meridiem == Meridiem::am) return hour == 12 ? 0 : hour;
    return hour == 12 ? 12 : hour + 12;
}

std::optional<DateTimeReading> read_by_grammar(std::string_view text, const RegionalSettings& settings, DateTime now) {
    const ReadingRules rules = reading_rules(settings);
    const std::string_view normal = trim(text);
    if (normal.empty()) return std::nullopt;
    const TextParts parts = split_parts(normal, rules);

    CivilDateTime t;  // a bare time stays on 1899-12-30
    if (!parts.date.empty()) {
        const auto numbers = scan_date(parts.date, rules);
        if (!numbers) return std::nullopt;
        apply_date(*numbers, rules.date_order, decode_date_time(now), t);
    }
    if (!parts.time.empty()) {
        const auto clock = scan_time(parts.time, rules);
        if (!clock || !apply_time(*clock, t)) return std::nullopt;
    }
    const auto value = encode_date_time(t);  // checks the calendar and the clock ranges
    if (!value) return std::nullopt;
    return DateTimeReading{*value, DateTimeWay::separators, !parts.date.empty(), !parts.time.empty()};
}

}  // namespace qs
