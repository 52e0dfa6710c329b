// Date-time text matched against the locale's own short date and long time patterns.
#include <array>
#include <string>
#include <vector>

#include "dates/date_time_reading.h"
#include "text/ascii_text.h"
#include "text/utf8_text.h"

namespace qs {
namespace {

// What Windows programs write, the short date and the long time of the user's locale, does
// not always fit the separator grammar: "2026. 12. 15. PM 7:45:30", "15.12.2026 г. 19:45:30 ч.",
// "2026-12-15 ཆུ་ཚོད་7:45:30 ཕྱི་ཆ་". Such text is matched against the patterns themselves.

// Invisible marks that right-to-left locales put around numbers and separators.
bool is_bidi_mark(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// No-break and thin spaces, which some locales write where others write a space.
bool is_wide_blank(char32_t c) { return c == 0xA0 || c == 0x2007 || c == 0x2009 || c == 0x202F; }

// `text` without bidirectional marks, its other blanks as plain spaces.
std::string plain_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = next_code_point(text, i);
        if (is_bidi_mark(c)) continue;
        if (is_wide_blank(c))
            out += ' ';
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

// Bytes of `text` that spell `word`, case and blanks on either side ignored ("a.m." spells
// "a. m."); 0 when they do not, or when `word` has nothing but blanks.
std::size_t match_loosely(std::string_view text, std::string_view word) {
    std::size_t t = 0, w = 0, end = 0;
    for (;;) {
        while (w < word.size() && is_date_time_blank(word[w])) ++w;
        if (w == word.size()) return end;
        while (t < text.size() && is_date_time_blank(text[t])) ++t;
        if (t == text.size() || fold_case(next_code_point(text, t)) != fold_case(next_code_point(word, w)))
            return 0;
        end = t;
    }
}

enum class PartKind {
    literal, blank, day, month, year, hour, hour12, minute, second, designator, day_name, month_name
};

bool is_number(PartKind kind) {
    return kind != PartKind::literal && kind != PartKind::blank && kind != PartKind::designator &&
           kind != PartKind::day_name && kind != PartKind::month_name;
}

bool is_name(PartKind kind) { return kind == PartKind::day_name || kind == PartKind::month_name; }

struct PatternPart {
    PartKind kind = PartKind::literal;
    int letters = 0;      // the run of format letters: "yyyy" is 4, "t" is 1
    std::string literal;  // literal parts only; never holds a blank
};

enum class PatternKind { date, time };

// What a format letter stands for: date patterns know d, M, y; time patterns h, H, m, s,
// t; any other letter is literal text.
std::optional<PartKind> field_of(char letter, PatternKind kind) {
    if (kind == PatternKind::date) {
        if (letter == 'd') return PartKind::day;
        if (letter == 'M') return PartKind::month;
        if (letter == 'y') return PartKind::year;
        return std::nullopt;
    }
    if (letter == 'H') return PartKind::hour;
    if (letter == 'h') return PartKind::hour12;
    if (letter == 'm') return PartKind::minute;
    if (letter == 's') return PartKind::second;
    if (letter == 't') return PartKind::designator;
    return std::nullopt;
}

// Appends the parts of a Windows date or time format picture: runs of format letters,
// text in single quotes ('' is one quote) and other characters as literals, blanks. A run
// of three or more d or M is a name. False for what text cannot be matched against: eras,
// whose names and years Windows takes from calendars other than the Gregorian.
bool append_pattern_parts(std::string_view pattern, PatternKind kind, std::vector<PatternPart>& parts) {
    const auto add = [&](PartKind k, std::string_view bytes = {}) {
        if (parts.empty() || parts.back().kind != k) parts.push_back({k, 0, {}});
        parts.back().literal += bytes;
    };
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == '\'';
            if (doubled) add(PartKind::literal, "'");
            else quoted = !quoted;
            i += doubled ? 2 : 1;
            continue;
        }
        if (is_date_time_blank(c)) {
            add(PartKind::blank);
            ++i;
            continue;
        }
        if (!quoted && kind == PatternKind::date && c == 'g') return false;  // an era
        const std::optional<PartKind> field = quoted ? std::nullopt : field_of(c, kind);
        if (!field) {
            const std::size_t start = i;
            next_code_point(pattern, i);
            add(PartKind::literal, pattern.substr(start, i - start));
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        i += run;
        PartKind part = *field;
        if (run > 2 && part == PartKind::day) part = PartKind::day_name;
        if (run > 2 && part == PartKind::month) part = PartKind::month_name;
        parts.push_back({part, static_cast<int>(run), {}});
    }
    return true;
}

// Fields as found in the text; a field the pattern writes twice must read the same twice.
struct FieldValues {
    std::optional<int> day, month, year, hour, hour12, minute, second;
    Meridiem meridiem = Meridiem::none;
};

bool agree(std::optional<int>& slot, int value) {
    if (slot && *slot != value) return false;
    slot = value;
    return true;
}

struct DesignatorWord {
    std::string text;
    Meridiem meridiem;
};

// What may stand for AM and PM: the locale's designators, then the letters AM and PM; for
// a one-letter 't' also the first character of each, which is what Windows writes for it.
// Built once per text, not per 't' of the pattern: a pattern may write many.
struct DesignatorWords {
    std::vector<DesignatorWord> whole;
    std::vector<DesignatorWord> one_letter;

    explicit DesignatorWords(const RegionalSettings& settings)
        : whole{{plain_text(settings.am_designator), Meridiem::am},
                {plain_text(settings.pm_designator), Meridiem::pm},
                {"AM", Meridiem::am},
                {"PM", Meridiem::pm}},
          one_letter(whole) {
        for (const DesignatorWord& word : whole) {
            std::size_t end = 0;
            if (!word.text.empty()) next_code_point(word.text, end);
            one_letter.push_back({word.text.substr(0, end), word.meridiem});
        }
    }

    const std::vector<DesignatorWord>& for_letters(int letters) const { return letters == 1 ? one_letter : whole; }
};

NamesInPattern names_in(const std::vector<PatternPart>& parts) {
    NamesInPattern names;
    for (const PatternPart& part : parts) {
        if (part.kind == PartKind::day_name) (part.letters == 3 ? names.abbreviated_days : names.days) = true;
        if (part.kind == PartKind::month_name) (part.letters == 3 ? names.abbreviated_months : names.months) = true;
    }
    return names;
}

struct NameWord {
    std::string text;
    int number;  // month 1..12; day of the week 1..7, Monday first
};

// The names a day or month field may be: for a month both its forms, since Windows writes
// the genitive beside a day number in some locales and the nominative elsewhere. Built once
// per text, and only for the names the pattern writes.
struct NameWords {
    std::vector<NameWord> abbreviated_days, days, abbreviated_months, months;

    NameWords(const DateNames& names, NamesInPattern needed) {
        if (needed.abbreviated_days) add(names.abbreviated_days, abbreviated_days);
        if (needed.days) add(names.days, days);
        if (needed.abbreviated_months) {
            add(names.abbreviated_months, abbreviated_months);
            add(names.abbreviated_genitive_months, abbreviated_months);
        }
        if (needed.months) {
            add(names.months, months);
            add(names.genitive_months, months);
        }
    }

    const std::vector<NameWord>& for_part(const PatternPart& part) const {
        if (part.kind == PartKind::day_name) return part.letters == 3 ? abbreviated_days : days;
        return part.letters == 3 ? abbreviated_months : months;
    }

private:
    template <std::size_t N>
    static void add(const std::array<std::string, N>& names, std::vector<NameWord>& words) {
        for (std::size_t i = 0; i < N; ++i) words.push_back({plain_text(names[i]), static_cast<int>(i + 1)});
    }
};

// Walks `text` (already plain) along the parts. Blanks in the text are skipped before each
// part, but the digits of two numbers may touch only where the pattern puts the fields side
// by side. A designator the text lacks reads as none; one that could be either fails.
class PatternMatcher {
public:
    PatternMatcher(std::string_view text, const DesignatorWords& designators, const NameWords& names,
                   int current_year)
        : text_(text), designators_(designators), names_(names), current_year_(current_year) {}

    std::optional<FieldValues> match(const std::vector<PatternPart>& parts) {
        FieldValues values;
        PartKind previous = PartKind::blank;
        for (const PatternPart& part : parts) {
            const bool after_digit = at_ > 0 && is_digit(text_[at_ - 1]);
            skip_blanks();
            bool found = true;
            if (part.kind == PartKind::literal) found = literal(part.literal);
            else if (part.kind == PartKind::designator) found = designator(part.letters, values.meridiem);
            else if (is_name(part.kind)) found = name(part, values);
            else if (is_number(part.kind))
                found = !(after_digit && !is_number(previous)) && number(part, values);
            if (!found) return std::nullopt;
            previous = part.kind;
        }
        skip_blanks();
        if (at_ != text_.size()) return std::nullopt;
        return values;
    }

private:
    void skip_blanks() {
        while (at_ < text_.size() && is_date_time_blank(text_[at_])) ++at_;
    }

    bool literal(std::string_view word) {
        const std::size_t length = match_loosely(text_.substr(at_), word);
        at_ += length;
        return length > 0;
    }

    // The longest designator word that the text goes on with.
    bool designator(int letters, Meridiem& meridiem) {
        std::size_t longest = 0;
        Meridiem found = Meridiem::none;
        bool ambiguous = false;
        for (const DesignatorWord& word : designators_.for_letters(letters)) {
            const std::size_t length = match_loosely(text_.substr(at_), word.text);
            if (length == 0 || length < longest) continue;
            ambiguous = length == longest && (ambiguous || found != word.meridiem);
            longest = length;
            found = word.meridiem;
        }
        if (ambiguous || (found != Meridiem::none && meridiem != Meridiem::none && found != meridiem))
            return false;
        if (found != Meridiem::none) meridiem = found;
        at_ += longest;
        return true;
    }

    // The longest name that the text goes on with. A day name need only be one of the seven:
    // the date itself says which day it is. A month name gives the month, and fails when
    // two months are written alike.
    bool name(const PatternPart& part, FieldValues& values) {
        std::size_t longest = 0;
        int found = 0;
        bool ambiguous = false;
        for (const NameWord& word : names_.for_part(part)) {
            const std::size_t length = match_loosely(text_.substr(at_), word.text);
            if (length == 0 || length < longest) continue;
            ambiguous = length == longest && (ambiguous || found != word.number);
            longest = length;
            found = word.number;
        }
        if (longest == 0) return false;
        if (part.kind == PartKind::month_name && (ambiguous || !agree(values.month, found))) return false;
        at_ += longest;
        return true;
    }

    // A run of digits, as many as the field is written with at most: two for every field
    // but a year of three or more letters, which has four. Windows writes "yyyyy" as "yyyy"
    // for a Gregorian year (five digits only in calendars whose years pass 9999), so a fifth
    // digit would take the month's first.
    bool number(const PatternPart& part, FieldValues& values) {
        const bool full_year = part.kind == PartKind::year && part.letters > 2;
        const std::size_t most = full_year ? 4 : 2;
        int value = 0;
        std::size_t digits = 0;
        for (; digits < most && at_ < text_.size() && is_digit(text_[at_]); ++digits, ++at_)
            value = value * 10 + (text_[at_] - '0');
        if (digits == 0) return false;
        switch (part.kind) {
            case PartKind::day: return agree(values.day, value);
            case PartKind::month: return agree(values.month, value);
            case PartKind::year:
                return agree(values.year, digits <= 2 ? windowed_year(value, current_year_) : value);
            case PartKind::hour: return agree(values.hour, value);
            case PartKind::hour12: return agree(values.hour12, value);
            case PartKind::minute: return agree(values.minute, value);
            default: return agree(values.second, value);
        }
    }

    std::string_view text_;
    const DesignatorWords& designators_;
    const NameWords& names_;
    int current_year_;
    std::size_t at_ = 0;
};

// The hour of the day: a 24-hour field as written (a designator beside it changes
// nothing), else the 12-hour field with its designator; both must agree.
std::optional<int> hour_from(const FieldValues& v) {
    const std::optional<int> from_12 = v.hour12 ? hour_of_day(*v.hour12, v.meridiem) : std::nullopt;
    if (v.hour12 && !from_12) return std::nullopt;
    if (v.hour && from_12 && *v.hour != *from_12) return std::nullopt;
    return v.hour ? v.hour : from_12;
}

struct Shape {
    bool date, time;
};

// Date fields the pattern lacks come from today, except the day; a bare time is on day 0.
std::optional<DateTime> date_time_of(const FieldValues& v, Shape shape, const CivilDateTime& today) {
    CivilDateTime t;
    if (shape.date) {
        if (!v.day) return std::nullopt;
        t.day = *v.day;
        t.month = v.month.value_or(today.month);
        t.year = v.year.value_or(today.year);
    }
    if (shape.time) {
        const auto hour = hour_from(v);
        if (!hour) return std::nullopt;
        t.hour = *hour;
        t.minute = v.minute.value_or(0);
        t.second = v.second.value_or(0);
    }
    return encode_date_time(t);
}

}  // namespace

NamesInPattern names_in_pattern(std::string_view date_pattern) {
    std::vector<PatternPart> parts;
    append_pattern_parts(plain_text(date_pattern), PatternKind::date, parts);
    return names_in(parts);
}

std::optional<DateTimeReading> read_by_patterns(std::string_view text, const RegionalSettings& settings, DateTime now) {
    std::vector<PatternPart> date_parts, time_parts;
    const bool date_readable =
        append_pattern_parts(plain_text(settings.short_date_pattern), PatternKind::date, date_parts);
    const bool time_readable =
        append_pattern_parts(plain_text(settings.long_time_pattern), PatternKind::time, time_parts);
    const std::string plain = plain_text(text);
    const CivilDateTime today = decode_date_time(now);
    const DesignatorWords designators(settings);
    const NamesInPattern needed = names_in(date_parts);
    const NameWords names(settings.names, needed);
    for (const Shape shape : {Shape{true, true}, Shape{true, false}, Shape{false, true}}) {
        if ((shape.date && !date_readable) || (shape.time && !time_readable)) continue;
        std::vector<PatternPart> parts;
        if (shape.date) parts = date_parts;
        if (shape.date && shape.time) parts.push_back({PartKind::blank, 0, {}});
        if (shape.time) parts.insert(parts.end(), time_parts.begin(), time_parts.end());
        const auto values = PatternMatcher(plain, designators, names, today.year).match(parts);
        if (!values) continue;
        const auto value = date_time_of(*values, shape, today);
        if (!value) return std::nullopt;
        const DateTimeWay way = shape.date && needed.any() ? DateTimeWay::names : DateTimeWay::patterns;
        return DateTimeReading{*value, way, shape.date, shape.time};
    }
    return std::nullopt;
}

}  // namespace qs
