#include "platform/date_time_text.h"

#include <array>
#include <string>
#include <vector>

namespace qs {
namespace {

// ---- Characters and words -------------------------------------------------------------

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Bytes that follow a UTF-8 lead byte, or -1 when it leads no sequence.
int continuation_count(unsigned char lead) {
    if (lead < 0x80) return 0;
    if (lead < 0xC0) return -1;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    return lead < 0xF8 ? 3 : -1;
}

// One code point from UTF-8, advancing `i`. A byte that starts no valid sequence comes back
// above U+10FFFF, so it only ever equals the same byte.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    const int extra = continuation_count(lead);
    if (extra < 0 || i + extra > s.size()) return 0x110000u + lead;
    char32_t c = lead & (0x7Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0x110000u + lead;
        c = (c << 6) | (next & 0x3Fu);
    }
    i += extra;
    return c;
}

// Lower case for the alphabets that designators are written in: Latin, Greek, Cyrillic.
char32_t fold_case(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;     // À..Þ, not ×
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Α..Ϋ
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Ѐ..Џ
    return c;
}

// Length in bytes of the prefix of `text` that equals `word` ignoring case, or 0.
std::size_t match_ignoring_case(std::string_view text, std::string_view word) {
    std::size_t t = 0, w = 0;
    while (w < word.size()) {
        if (t >= text.size() || fold_case(next_code_point(text, t)) != fold_case(next_code_point(word, w)))
            return 0;
    }
    return t;
}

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
        while (!rest_.empty() && is_blank(rest_.front())) rest_.remove_prefix(1);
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
enum class Meridiem { none, am, pm };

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
    while (blank < text.size() && !is_blank(text[blank])) ++blank;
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

// A year of one or two digits falls in the hundred years starting 50 before `current_year`.
int windowed_year(int two_digits, int current_year) {
    const int first = current_year - 50;
    const int century = first - ((first % 100) + 100) % 100;
    const int year = century + two_digits;
    return year < first ? year + 100 : year;
}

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

// 12-hour readings to 0..23; empty when a designator comes with an hour outside 1..12.
std::optional<int> hour_of_day(int hour, Meridiem meridiem) {
    if (meridiem == Meridiem::none) return hour;
    if (hour < 1 || hour > 12) return std::nullopt;
    if (meridiem == Meridiem::am) return hour == 12 ? 0 : hour;
    return hour == 12 ? 12 : hour + 12;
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

// The grammar above: the locale's separators and designators, numbers in the short date
// pattern's order, date and time split at the first blank.
std::optional<DateTime> read_by_grammar(std::string_view text, const RegionalSettings& settings, DateTime now) {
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
    return encode_date_time(t);  // checks the calendar and the clock ranges
}

// ---- Reading along the locale's own patterns ------------------------------------------
//
// What Windows programs write, the short date and the long time of the user's locale, does
// not always fit the grammar above: "2026. 12. 15. PM 7:45:30", "15.12.2026 г. 19:45:30 ч.",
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
        while (w < word.size() && is_blank(word[w])) ++w;
        if (w == word.size()) return end;
        while (t < text.size() && is_blank(text[t])) ++t;
        if (t == text.size() || fold_case(next_code_point(text, t)) != fold_case(next_code_point(word, w)))
            return 0;
        end = t;
    }
}

enum class PartKind { literal, blank, day, month, year, hour, hour12, minute, second, designator };

bool is_number(PartKind kind) {
    return kind != PartKind::literal && kind != PartKind::blank && kind != PartKind::designator;
}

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
// text in single quotes ('' is one quote) and other characters as literals, blanks.
// False for what text cannot be matched against: day and month names, eras.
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
        if (is_blank(c)) {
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
        if ((*field == PartKind::day || *field == PartKind::month) && run > 2) return false;  // a name
        parts.push_back({*field, static_cast<int>(run), {}});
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
std::vector<DesignatorWord> designator_words(const RegionalSettings& settings, int letters) {
    std::vector<DesignatorWord> words{{plain_text(settings.am_designator), Meridiem::am},
                                      {plain_text(settings.pm_designator), Meridiem::pm},
                                      {"AM", Meridiem::am},
                                      {"PM", Meridiem::pm}};
    if (letters == 1) {
        for (std::size_t k = 0, n = words.size(); k < n; ++k) {
            std::size_t end = 0;
            if (!words[k].text.empty()) next_code_point(words[k].text, end);
            words.push_back({words[k].text.substr(0, end), words[k].meridiem});
        }
    }
    return words;
}

// Walks `text` (already plain) along the parts. Blanks in the text are skipped before each
// part, but the digits of two numbers may touch only where the pattern puts the fields side
// by side. A designator the text lacks reads as none; one that could be either fails.
class PatternMatcher {
public:
    PatternMatcher(std::string_view text, const RegionalSettings& settings, int current_year)
        : text_(text), settings_(settings), current_year_(current_year) {}

    std::optional<FieldValues> match(const std::vector<PatternPart>& parts) {
        FieldValues values;
        PartKind previous = PartKind::blank;
        for (const PatternPart& part : parts) {
            const bool after_digit = at_ > 0 && is_digit(text_[at_ - 1]);
            skip_blanks();
            bool found = true;
            if (part.kind == PartKind::literal) found = literal(part.literal);
            else if (part.kind == PartKind::designator) found = designator(part.letters, values.meridiem);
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
        while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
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
        for (const DesignatorWord& word : designator_words(settings_, letters)) {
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

    // A run of digits, as many as the field is written with at most: two for every field
    // but a year of three or more letters, which has four, or five for "yyyyy".
    bool number(const PatternPart& part, FieldValues& values) {
        const bool full_year = part.kind == PartKind::year && part.letters > 2;
        const std::size_t most = !full_year ? 2 : part.letters > 4 ? 5 : 4;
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
    const RegionalSettings& settings_;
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

// The text as the short date pattern, a blank and the long time pattern write it; or the
// date alone, or the time alone. The first shape the whole text fits decides.
std::optional<DateTime> read_by_patterns(std::string_view text, const RegionalSettings& settings, DateTime now) {
    std::vector<PatternPart> date_parts, time_parts;
    const bool date_readable =
        append_pattern_parts(plain_text(settings.short_date_pattern), PatternKind::date, date_parts);
    const bool time_readable =
        append_pattern_parts(plain_text(settings.long_time_pattern), PatternKind::time, time_parts);
    const std::string plain = plain_text(text);
    const CivilDateTime today = decode_date_time(now);
    for (const Shape shape : {Shape{true, true}, Shape{true, false}, Shape{false, true}}) {
        if ((shape.date && !date_readable) || (shape.time && !time_readable)) continue;
        std::vector<PatternPart> parts;
        if (shape.date) parts = date_parts;
        if (shape.date && shape.time) parts.push_back({PartKind::blank, 0, {}});
        if (shape.time) parts.insert(parts.end(), time_parts.begin(), time_parts.end());
        const auto values = PatternMatcher(plain, settings, today.year).match(parts);
        if (values) return date_time_of(*values, shape, today);
    }
    return std::nullopt;
}

}  // namespace

std::optional<DateTime> text_to_date_time(std::string_view text, const RegionalSettings& settings,
                                          DateTime now) {
    if (const auto value = read_by_grammar(text, settings, now)) return value;
    return read_by_patterns(text, settings, now);
}

}  // namespace qs
