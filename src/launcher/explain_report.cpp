#include "launcher/explain_report.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "config/component_lines.h"
#include "config/launcher_state.h"
#include "dialogue/message_catalog.h"
#include "dialogue/prompt_result.h"
#include "dates/date_time_text.h"
#include "launcher/explain_report_texts.h"
#include "launcher/game_end_report.h"
#include "launcher/launch_decision.h"
#include "platform/product_identity.h"
#include "text/ascii_text.h"
#include "text/ini_file.h"
#include "text/integer_text.h"
#include "text/look_alikes.h"
#include "text/utf8_text.h"
#include "text/wtf8_text.h"

namespace qs {
namespace {

using explain_texts::row_text;
using explain_texts::T;

class Writer {
public:
    explicit Writer(std::uint32_t lang_id) : lang_id_(lang_id) {}

    // The text of `key` in the report's language, {0}.. replaced by `args`.
    std::string text(T key, std::initializer_list<std::string_view> args = {}) const {
        std::string out;
        out.reserve(std::string_view(row_text(key, speaks_russian(lang_id_))).size() + 64);
        fill(key, args, [&](std::string_view piece) { out.append(piece); });
        return out;
    }

    // Text from the file may hold any bytes: they are shown, never passed on raw.
    void line(int indent, std::string_view content) {
        out_.append(static_cast<std::size_t>(indent) * 2, ' ');
        append_visible(out_, content);
        out_ += '\n';
    }
    // A line of `prefix` and the text of `key`, whose inserts go straight into the report: a
    // line of the file as long as the file itself is not copied on its way there.
    void line(int indent, std::string_view prefix, T key, std::initializer_list<std::string_view> args) {
        std::size_t room = static_cast<std::size_t>(indent) * 2 + prefix.size() + 64;
        for (const std::string_view a : args) room += a.size();
        // With room for the rest of the report too: growing later would hold this line twice.
        constexpr std::size_t kRestOfReport = std::size_t{1} << 16;
        if (room > kRestOfReport) out_.reserve(out_.size() + room + kRestOfReport);
        out_.append(static_cast<std::size_t>(indent) * 2, ' ');
        append_visible(out_, prefix);
        fill(key, args, [&](std::string_view piece) { append_visible(out_, piece); });
        out_ += '\n';
    }
    void heading(T key) {
        out_ += '\n';
        line(0, text(key));
    }
    std::uint32_t lang_id() const { return lang_id_; }
    void reserve(std::size_t more) { out_.reserve(out_.size() + more); }
    std::string take() { return std::move(out_); }

private:
    // The text of `key` to `take`, in runs between its placeholders and the inserts between:
    // a report of a file with many findings formats a text per line, and a character at a
    // time was most of its cost.
    template <typename Take>
    void fill(T key, std::initializer_list<std::string_view> args, Take take) const {
        const std::string_view pattern = row_text(key, speaks_russian(lang_id_));
        std::size_t copied = 0;
        for (std::size_t i = pattern.find('{'); i != std::string_view::npos; i = pattern.find('{', i + 1)) {
            const bool placeholder = i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
                                     pattern[i + 1] <= '9';
            const std::size_t n = placeholder ? static_cast<std::size_t>(pattern[i + 1] - '0') : 0;
            if (!placeholder || n >= args.size()) continue;
            take(pattern.substr(copied, i - copied));
            take(*(args.begin() + n));
            copied = i + 3;
            i += 2;
        }
        take(pattern.substr(copied));
    }

    std::uint32_t lang_id_;
    std::string out_;
};

// ---- Values ---------------------------------------------------------------------------

std::string iso(DateTime value) {
    std::string text = to_iso_text(decode_date_time(value));
    if (text.ends_with(".000")) text.resize(text.size() - 4);
    return text;
}

std::string duration(std::int64_t seconds, const Writer& w) {
    const std::int64_t parts[] = {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
    const T units[] = {T::unit_days, T::unit_hours, T::unit_minutes, T::unit_seconds};
    std::string out;
    for (int i = 0; i < 4; ++i) {
        if (parts[i] == 0 && !(i == 3 && out.empty())) continue;
        if (!out.empty()) out += ' ';
        out += std::to_string(parts[i]) + ' ' + w.text(units[i]);
    }
    return out;
}

// The entry a look-up finds, with its text as written (quotes included).
std::optional<IniFile::Entry> found_entry(const IniFile& ini, std::string_view section, std::string_view key) {
    const std::optional<IniFile::Section> s = ini.section(section);
    if (!s) return std::nullopt;
    return ini.entry(*s, key);
}

// The entry as written, and the text read from it when that differs.
void describe_text(Writer& w, const IniFile::Entry& entry) {
    const std::string_view read = unquote(entry.value);
    w.line(1, std::string(entry.name) + " = " + std::string(entry.value));
    if (read.size() != entry.value.size()) w.line(2, w.text(T::read_as_unquoted, {read}));
}

std::string integer_failure(const IntegerReading& r, std::string_view text, const Writer& w) {
    switch (r.failure) {
        case IntegerFailure::empty: return w.text(T::why_empty);
        case IntegerFailure::too_long: return w.text(T::why_too_long);
        case IntegerFailure::no_digits: return w.text(T::why_no_digits);
        case IntegerFailure::out_of_range: return w.text(r.radix == 10 ? T::why_out_of_range : T::why_over_32_bits);
        case IntegerFailure::bad_character: break;
        case IntegerFailure::none: return {};
    }
    std::size_t end = r.position;
    next_code_point(text, end);  // the whole character, not one byte of it
    const std::string_view c = text.substr(r.position, end - r.position);
    const std::string what = (c == " " || c == "\t") ? w.text(T::a_blank) : "\"" + std::string(c) + "\"";
    return w.text(r.after_digits ? T::why_after_digits : T::why_not_digit, {what});
}

// An author who ends a value with "; note" expects a comment, as in many INI dialects; one
// who put the value in quotes meant all of it.
void explain_semicolon(Writer& w, const IniFile::Entry& entry) {
    const bool quoted = unquote(entry.value).size() != entry.value.size();
    if (!quoted && entry.value.find(';') != std::string_view::npos) w.line(2, w.text(T::semicolon_in_value));
}

// Explains an integer key, and gives the value the reader takes.
std::int32_t explain_integer(Writer& w, const IniFile& ini, std::string_view section, std::string_view key,
                             std::int32_t fallback) {
    const std::optional<IniFile::Entry> entry = found_entry(ini, section, key);
    if (!entry) {
        w.line(1, w.text(T::absent, {key, std::to_string(fallback)}));
        return fallback;
    }
    describe_text(w, *entry);
    const std::string_view text = unquote(entry->value);
    const IntegerReading r = read_integer_text(text);
    if (!r.value) {
        w.line(2, w.text(T::int_failed, {integer_failure(r, text, w), std::to_string(fallback)}));
        explain_semicolon(w, *entry);
        return fallback;
    }
    const std::string value = std::to_string(*r.value);
    const T how = r.radix == 16 ? T::int_hex : r.radix == 8 ? T::int_octal : r.radix == 2 ? T::int_binary : T::int_decimal;
    w.line(2, how == T::int_decimal ? w.text(how, {value}) : w.text(how, {text, value}));
    return *r.value;
}

void explain_last_check(Writer& w, const IniFile& ini, const ExplainInput& in, const LauncherState& state) {
    const std::optional<IniFile::Entry> entry = found_entry(ini, MAIN_SECTION, LAST_UPDATE_CHECK_KEY);
    const std::string fallback = iso(state.last_update_check);  // what the start itself took instead
    if (!entry) {
        w.line(1, w.text(T::absent, {LAST_UPDATE_CHECK_KEY, ""}));
        w.line(2, w.text(T::date_failed, {w.text(T::date_empty), fallback}));
        return;
    }
    describe_text(w, *entry);
    const std::string_view text = unquote(entry->value);
    const auto reading = read_date_time_text(text, in.settings, in.now);
    if (!reading) {
        const std::string why =
            text.find_first_not_of(" \t\r\n") == std::string_view::npos
                ? w.text(T::date_empty)
                : w.text(T::date_unknown_form, {in.settings.date_separator, in.settings.time_separator,
                                                in.settings.short_date_pattern, in.settings.long_time_pattern});
        w.line(2, w.text(T::date_failed, {why, fallback}));
        explain_semicolon(w, *entry);
        return;
    }
    const std::string parts = w.text(reading->has_date && reading->has_time ? T::parts_date_time
                                     : reading->has_date                    ? T::parts_date
                                                                            : T::parts_time);
    const T way = reading->way == DateTimeWay::separators ? T::by_separators
                  : reading->way == DateTimeWay::names    ? T::by_names
                                                          : T::by_patterns;
    w.line(2, w.text(T::date_read, {iso(reading->value), w.text(way, {parts})}));
}

// True when `e` is the entry a look-up of one of `keys` finds: by the reader's own name matching.
bool is_read_as_one_of(const IniFile& ini, IniFile::Section s, const IniFile::Entry& e,
                       std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        const std::optional<IniFile::Entry> found = ini.entry(s, key);
        if (found && found->name.data() == e.name.data()) return true;
    }
    return false;
}

// A list of one kind is cut short after this many items: a file of junk would otherwise give
// a report as long as itself, with no more to learn from its 200th line than from its 20th.
constexpr std::size_t kListedAtMost = 20;

struct CappedList {
    std::size_t shown = 0;
    std::size_t not_shown = 0;

    // Whether the next item is shown; the caller formats it only then.
    bool take() {
        if (shown < kListedAtMost) return ++shown, true;
        return ++not_shown, false;
    }
    void finish(Writer& w, int indent) const {
        if (not_shown > 0) w.line(indent, w.text(T::more_not_shown, {std::to_string(not_shown)}));
    }
};

// The keys the launcher reads, each in its section.
struct LauncherKey {
    std::string_view name;
    std::string_view section;
};
constexpr LauncherKey kLauncherKeys[] = {
    {INSTALLATION_VALID_KEY, MAIN_SECTION},
    {UPDATES_PRESENT_KEY, MAIN_SECTION},
    {LAST_UPDATE_CHECK_KEY, MAIN_SECTION},
    {LINES_COUNT_KEY, COMPONENTS_SECTION},
};

// The section that reads a key of this name; empty for none.
std::string_view home_of(std::string_view name) {
    for (const LauncherKey& key : kLauncherKeys)
        if (equal_ignoring_ascii_case(name, key.name)) return key.section;
    return names_a_line(name) ? std::string_view(COMPONENTS_SECTION) : std::string_view();
}

// The launcher's key that `name` is within two edits of (letters, case folded), or null:
// the key the author probably meant. An exact match is told by home_of, not as a typo.
const LauncherKey* near_key(std::string_view name) {
    constexpr std::size_t kMaxEdits = 2;
    constexpr std::size_t kLongestKey = 18;
    const LauncherKey* best = nullptr;
    std::size_t best_edits = kMaxEdits + 1;
    for (const LauncherKey& key : kLauncherKeys) {
        const std::string_view k = key.name;
        if (name.size() > k.size() + kMaxEdits || k.size() > name.size() + kMaxEdits) continue;
        // Levenshtein distance, one row at a time; a row past the bound ends the search.
        std::array<std::size_t, kLongestKey + 1> row{};
        for (std::size_t j = 0; j <= k.size(); ++j) row[j] = j;
        std::size_t row_least = 0;
        for (std::size_t i = 1; i <= name.size() && row_least <= kMaxEdits; ++i) {
            std::size_t diagonal = row[0];
            row[0] = row_least = i;
            for (std::size_t j = 1; j <= k.size(); ++j) {
                const std::size_t above = row[j];
                const std::size_t replace = diagonal + (ascii_lower(name[i - 1]) == k[j - 1] ? 0 : 1);
                row[j] = std::min(std::min(above, row[j - 1]) + 1, replace);
                row_least = std::min(row_least, row[j]);
                diagonal = above;
            }
        }
        const std::size_t edits = row_least <= kMaxEdits ? row[k.size()] : kMaxEdits + 1;
        if (edits > 0 && edits < best_edits) best = &key, best_edits = edits;
    }
    return best;
}

// A name as it shows: each letter that passes for a Latin one as that letter, every other
// character that is not ASCII left out; and the first such character, with what shows
// before it. `first` stays 0 for a name of ASCII alone, for one with bytes that are no UTF-8
// (the file's own hint tells of those), and for one too long to pass for a key with a few
// marks, so that a line of junk is not searched.
struct Disguise {
    std::string shown;
    char32_t first = 0;
    std::size_t shown_before_first = 0;
    std::size_t others = 0;  // characters that are not ASCII after the first
};

Disguise disguise_of(std::string_view name) {
    constexpr std::size_t kLongestDisguise = 256;
    Disguise d;
    if (name.size() > kLongestDisguise || first_invalid_utf8(name) != std::string_view::npos) return d;
    for (std::size_t i = 0; i < name.size();) {
        const char32_t c = next_code_point(name, i);
        const char latin = c < 0x80 ? static_cast<char>(c) : latin_look_alike(c);
        if (c >= 0x80 && d.first == 0) d.first = c, d.shown_before_first = d.shown.size();
        else if (c >= 0x80) ++d.others;
        if (latin != '\0') d.shown += latin;
    }
    return d;
}

// "U+00A0": four hex digits at least, as Unicode writes code points.
std::string code_point_text(char32_t c) { return "U+" + hex_digits(c, 4); }

// "U+00A0 NO-BREAK SPACE", "U+0430 (Cyrillic, not the Latin "a")".
std::string character_text(const Writer& w, char32_t c) {
    const std::string code = code_point_text(c);
    if (const char latin = latin_look_alike(c); latin != '\0')
        return w.text(c >= 0x400 ? T::cyrillic_letter : T::other_letter, {code, std::string(1, latin)});
    const std::string_view name = blank_name(c);
    return name.empty() ? code : code + " " + std::string(name);
}

// The first character that passes for another, where it stands, and how many more follow.
std::string disguise_text(const Writer& w, const Disguise& d) {
    const std::string what = character_text(w, d.first);
    const std::string_view before = std::string_view(d.shown).substr(0, d.shown_before_first);
    // A letter stands inside the name; only what shows as nothing can follow all of it.
    const T place = before.empty()                                                           ? T::odd_at_start
                    : before.size() == d.shown.size() && latin_look_alike(d.first) == '\0' ? T::odd_after_name
                                                                                             : T::odd_after;
    std::string out = w.text(place, {what, before});
    if (d.others > 0) out += w.text(T::odd_more, {std::to_string(d.others)});
    return out;
}

// A key that no look-up of `section` finds. Where the launcher reads it, or the key it is
// a near miss of, in another section, that is the news: fixing the name alone would still
// leave the value unread. A name with characters that pass for others is told by them: a
// key offered as meant that shows exactly as written would read as the same word twice.
std::string unread_key_text(const Writer& w, std::string_view name, std::string_view section) {
    const Disguise d = disguise_of(name);
    const std::string_view shown = d.first != 0 ? std::string_view(d.shown) : name;
    const std::string_view home = home_of(shown);
    const LauncherKey* near = home.empty() ? near_key(shown) : nullptr;
    const bool elsewhere = !home.empty() && home != section;
    if (d.first == 0 && elsewhere) return w.text(T::key_elsewhere, {name, home, section});
    std::string out = w.text(T::not_read_key, {name});
    if (d.first != 0 && (!home.empty() || near != nullptr)) out += w.text(T::holds_odd, {disguise_text(w, d)});
    if (d.first != 0 && elsewhere) out += "; " + w.text(T::key_elsewhere, {shown, home, section});
    if (near != nullptr) out += w.text(T::near_tail, {near->name});
    if (near != nullptr && near->section != section) out += w.text(T::read_elsewhere_tail, {near->section, section});
    return out;
}

// The first character of a line that hides its header: a second byte-order mark is what
// an author knows it as.
std::string hiding_mark_text(const Writer& w, std::string_view line) {
    std::size_t end = 0;
    const char32_t c = next_code_point(line, end);
    return c == 0xFEFF ? w.text(T::a_byte_order_mark) : character_text(w, c);
}

// The finding's line in the report, after `prefix`.
void write_finding(Writer& w, std::string_view prefix, const IniFinding& f) {
    T key = T::f_no_equals;
    std::string_view second;  // {1}, for the kinds that have one
    std::string mark;
    switch (f.kind) {
        case IniFinding::Kind::before_first_section: key = T::f_before_section; break;
        case IniFinding::Kind::duplicate_section: key = T::f_duplicate_section; break;
        case IniFinding::Kind::duplicate_key:
            key = T::f_duplicate_key;
            second = f.section;
            break;
        case IniFinding::Kind::no_equals: key = T::f_no_equals; break;
        case IniFinding::Kind::hash_line: key = T::f_hash; break;
        case IniFinding::Kind::empty_name: key = T::f_empty_name; break;
        case IniFinding::Kind::not_a_header:
            key = f.text.find(']') != std::string_view::npos ? T::f_text_after_bracket : T::f_no_closing_bracket;
            break;
        case IniFinding::Kind::hidden_header:
            key = T::f_hidden_header;
            mark = hiding_mark_text(w, f.text);
            second = mark;
            break;
    }
    w.line(1, prefix, key, {f.text, second});
}

// For a section the launcher finds absent: the line whose header a mark before its "["
// hid, when the reader told one, told as among the forgiven lines.
void explain_hidden_section(Writer& w, const IniFindings& findings, std::string_view section) {
    for (const IniFinding& f : findings.kept) {
        if (f.kind != IniFinding::Kind::hidden_header) continue;
        if (!equal_ignoring_ascii_case(hidden_header_name(f.text).value_or(std::string_view()), section)) continue;
        write_finding(w, w.text(T::line_prefix, {std::to_string(f.line)}), f);
        return;
    }
}

std::string yes_no(bool flag, const Writer& w) { return w.text(flag ? T::yes : T::no); }

void explain_main(Writer& w, const IniFile& ini, const IniFindings& findings, const ExplainInput& in,
                  const LauncherState& state) {
    w.line(0, "");
    w.line(0, std::string("[") + MAIN_SECTION + "]");
    if (!ini.section(MAIN_SECTION)) {
        w.line(1, w.text(T::main_absent));
        explain_hidden_section(w, findings, MAIN_SECTION);
    }
    explain_integer(w, ini, MAIN_SECTION, INSTALLATION_VALID_KEY, 1);
    w.line(2, "-> " + w.text(T::flag_valid, {yes_no(state.installation_valid, w)}));
    explain_integer(w, ini, MAIN_SECTION, UPDATES_PRESENT_KEY, 0);
    w.line(2, "-> " + w.text(T::flag_updates, {yes_no(state.updates_present, w)}));
    explain_last_check(w, ini, in, state);
    if (const std::optional<IniFile::Section> s = ini.section(MAIN_SECTION)) {
        CappedList unread;
        for (auto walk = ini.entries(*s); const auto entry = walk.next();) {
            if (is_read_as_one_of(ini, *s, *entry, {INSTALLATION_VALID_KEY, UPDATES_PRESENT_KEY, LAST_UPDATE_CHECK_KEY})) continue;
            if (unread.take()) w.line(1, unread_key_text(w, entry->name, MAIN_SECTION));
        }
        unread.finish(w, 1);
    }
}

void explain_rule(Writer& w, const LauncherState& state, DateTime now) {
    w.heading(T::h_rule);
    const std::int64_t seconds = seconds_between(now, state.last_update_check);
    const T age = state.last_update_check > now ? T::age_future : T::age_past;
    w.line(1, w.text(age, {duration(seconds, w), std::to_string(seconds)}));
    w.line(1, w.text(seconds > CHECK_INTERVAL_SECONDS ? T::rule_due : T::rule_not_due));
    if (question_for(state) != Question::none) w.line(1, w.text(T::rule_unused));
}

// "line_5" for "line_05": the key a look-up would ask for.
std::string without_leading_zeros(std::string_view key) {
    std::string_view digits = key.substr(LINE_KEY_PREFIX.size());
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return std::string(key.substr(0, LINE_KEY_PREFIX.size())) + std::string(digits);
}

std::string skipped_text(const Writer& w, ComponentVerdict verdict, std::string_view name, std::int32_t count) {
    switch (verdict) {
        case ComponentVerdict::leading_zeros: return w.text(T::skip_leading_zeros, {name, without_leading_zeros(name)});
        case ComponentVerdict::beyond_count: return w.text(T::skip_beyond, {name, std::to_string(count)});
        case ComponentVerdict::empty: return w.text(T::skip_empty, {name});
        case ComponentVerdict::later_duplicate: return w.text(T::skip_duplicate, {name});
        case ComponentVerdict::listed:
        case ComponentVerdict::not_a_line_key: break;
    }
    return {};
}

void explain_components(Writer& w, const IniFile& ini, const IniFindings& findings) {
    w.heading(T::h_components);
    const std::int32_t count = explain_integer(w, ini, COMPONENTS_SECTION, LINES_COUNT_KEY, 0);
    const std::optional<IniFile::Section> s = ini.section(COMPONENTS_SECTION);
    if (!s) {
        w.line(1, w.text(T::section_absent));
        explain_hidden_section(w, findings, COMPONENTS_SECTION);
        return;
    }
    std::vector<std::string> skipped;
    CappedList unread, skipped_cap;
    for (auto walk = ini.entries(*s); const auto entry = walk.next();) {
        const std::string_view name = entry->name;
        const ComponentVerdict verdict = component_entry(*entry, count).verdict;
        if (verdict == ComponentVerdict::listed) continue;
        if (verdict == ComponentVerdict::not_a_line_key) {
            if (!is_read_as_one_of(ini, *s, *entry, {LINES_COUNT_KEY}) && unread.take())
                w.line(1, unread_key_text(w, name, COMPONENTS_SECTION));
            continue;
        }
        if (skipped_cap.take()) skipped.push_back(skipped_text(w, verdict, name, count));
    }
    // The reader keeps no later duplicate: those come from what it told of the line keys
    // of this section, kept apart from every other duplicate, and counted past what it kept.
    // One that would have been listed is told by its line and text, so that the author sees
    // which component the prompt leaves out.
    for (const IniFinding& f : findings.watched) {
        const std::string_view name = classify_ini_line(f.text).name;  // the reader's split of its line
        if (!skipped_cap.take()) continue;
        const ComponentVerdict verdict = later_duplicate_entry(name, count).verdict;
        skipped.push_back(verdict == ComponentVerdict::later_duplicate
                              ? w.text(T::line_prefix, {std::to_string(f.line)}) + skipped_text(w, verdict, f.text, count)
                              : skipped_text(w, verdict, name, count));
    }
    skipped_cap.not_shown += findings.watched_total - findings.watched.size();
    unread.finish(w, 1);
    // The lines themselves come from the prompt's own listing, in its order.
    const std::vector<std::string_view> lines = component_lines(ini);
    w.line(1, w.text(lines.empty() ? T::list_none : T::list_header));
    // A list as long as the file, grown by doubling, would for a moment hold it twice: room
    // for it and what follows is made at once (room not written costs no memory). A short
    // list needs none.
    std::size_t room = 0;
    for (const std::string_view l : lines) room += l.size() + 7;
    if (room > (std::size_t{1} << 16)) w.reserve(room + room / 8);
    for (const std::string_view l : lines) w.line(2, "- " + std::string(l));
    if (skipped.empty()) return;
    w.line(1, w.text(T::skipped_header));
    for (const std::string& l : skipped) w.line(2, l);
    skipped_cap.finish(w, 2);
}

// The launcher's own section that `name` would be but for blanks, or null.
const char* own_section_but_for_blanks(std::string_view name) {
    std::string packed;
    for (const char c : name)
        if (!is_argument_blank(c)) packed += ascii_lower(c);
    if (packed.size() == name.size()) return nullptr;  // no blanks: simply another name
    for (const char* own : {MAIN_SECTION, COMPONENTS_SECTION})
        if (packed == own) return own;
    return nullptr;
}

// Sections no look-up of the launcher asks for. A name that is one of its own but for blanks
// is the likely reason why every key of that section reads as absent.
void explain_unread_sections(Writer& w, const IniFile& ini) {
    CappedList unread;
    const std::optional<IniFile::Section> main = ini.section(MAIN_SECTION), components = ini.section(COMPONENTS_SECTION);
    for (IniFile::Section s = 0; s < ini.section_count(); ++s) {
        if (s == main || s == components) continue;
        if (unread.shown + unread.not_shown == 0) w.heading(T::h_sections);
        if (!unread.take()) continue;
        const std::string_view name = ini.section_name(s);
        const char* own = own_section_but_for_blanks(name);
        w.line(1, own != nullptr ? w.text(T::near_miss_section, {name, own}) : w.text(T::unread_section, {name}));
    }
    unread.finish(w, 1);
}

// Kinds that change what is read come first: a reader that hides a section or a key, or
// ignores lines, is the likeliest reason for a value the author did not expect.
constexpr IniFinding::Kind kFindingOrder[] = {
    IniFinding::Kind::hidden_header, IniFinding::Kind::duplicate_section, IniFinding::Kind::duplicate_key,
    IniFinding::Kind::before_first_section, IniFinding::Kind::not_a_header, IniFinding::Kind::no_equals,
    IniFinding::Kind::hash_line, IniFinding::Kind::empty_name,
};
static_assert(std::size(kFindingOrder) == IniFinding::kinds);

void explain_findings(Writer& w, const IniFindings& findings) {
    w.heading(T::h_findings);
    bool any = false;
    for (const IniFinding::Kind kind : kFindingOrder) {
        CappedList shown;
        for (const IniFinding& f : findings.kept) {
            if (f.kind != kind || !shown.take()) continue;
            write_finding(w, w.text(T::line_prefix, {std::to_string(f.line)}), f);
        }
        // The reader kept no more than the list shows; it counted the rest.
        shown.not_shown = findings.total_of(kind) - shown.shown;
        shown.finish(w, 1);
        any = any || shown.shown > 0;
    }
    if (!any) w.line(1, w.text(T::findings_none));
}

void explain_commands(Writer& w, int indent, const LaunchCommands& commands) {
    // The game gets its command line exactly; a reader is shown each lone surrogate once.
    for (const ProgramStart* p : {&commands.game, &commands.updater})
        if (p->started()) w.line(indent, w.text(T::starts, {p->program, wtf8_shown(p->command_line)}));
    if (!commands.game.started() && !commands.updater.started()) w.line(indent, w.text(T::starts_nothing));
}

void explain_decision(Writer& w, const LauncherState& state, DateTime now, std::string_view game_arguments,
                      const std::string& changelog_url) {
    w.heading(T::h_decision);
    struct Labelled {
        T label;
        Answer answer;
    };
    bool game_may_start = false;
    const auto answers = [&](std::initializer_list<Labelled> list) {
        for (const Labelled& a : list) {
            w.line(2, w.text(a.label, {changelog_url}));
            const LaunchCommands commands = commands_for(state, a.answer, now, game_arguments);
            game_may_start = game_may_start || commands.game.started();
            explain_commands(w, 3, commands);
        }
    };
    switch (question_for(state)) {
        case Question::none: {
            w.line(1, w.text(T::d_nothing_asked));
            const LaunchCommands commands = commands_for(state, {}, now, game_arguments);
            game_may_start = commands.game.started();
            explain_commands(w, 2, commands);
            break;
        }
        case Question::error_box:
            w.line(1, w.text(T::d_error_box, {localized_text(Message::err_inconsistent, w.lang_id())}));
            answers({{T::answer_yes, {.box = BoxAnswer::yes}}, {T::answer_box_no, {.box = BoxAnswer::no}}});
            break;
        case Question::update_prompt:
            w.line(1, w.text(T::d_prompt, {localized_text(Message::info_updatefound, w.lang_id())}));
            answers({{T::answer_yes, {.prompt = PromptResult::update}}, {T::answer_prompt_no, {.prompt = PromptResult::play}},
                     {T::answer_changelog, {.prompt = PromptResult::changelog}}});
            break;
    }
    if (game_may_start) w.line(1, w.text(T::game_end_rule, {std::to_string(EARLY_END_MS / 1000)}));
}

// UTF-16 is converted and cannot be invalid; UTF-8 is taken as it is, so a file written in
// a code page such as Windows-1251 reads as garbage without a word unless this says so.
void explain_invalid_utf8(Writer& w, std::string_view bytes) {
    const std::size_t bad = first_invalid_utf8(bytes);
    if (bad == std::string_view::npos) return;
    // Line numbers as the reader counts them: CR LF, LF or a lone CR ends a line.
    std::size_t line = 1;
    for (std::size_t i = 0; i < bad; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
    }
    w.line(1, w.text(T::not_utf8, {std::to_string(line)}));
}

void explain_file(Writer& w, const ExplainInput& in) {
    w.heading(T::h_file);
    w.line(1, w.text(T::folder, {in.folder}));
    switch (in.file.status) {
        case ConfigRead::Status::read: {
            static constexpr T kEncodings[] = {T::enc_utf8, T::enc_utf8_bom, T::enc_utf16_le, T::enc_utf16_be};
            const T encoding = kEncodings[static_cast<int>(encoding_of(in.file.bytes))];
            w.line(1, w.text(T::file_read, {CONFIG_FILE_NAME, std::to_string(in.file.bytes.size()), w.text(encoding)}));
            const std::string& bytes = in.file.bytes;
            if (!bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; })) {
                w.line(1, w.text(T::only_nuls));
                break;
            }
            // One hint: bytes with a NUL in every other one are no legacy code page, and the
            // bytes above 0x7F they hold are UTF-16's, not the invalid UTF-8 of one.
            if (const TextEncoding look = utf16_look_of(in.file.bytes); look != TextEncoding::utf8)
                w.line(1, w.text(T::utf16_without_bom, {w.text(kEncodings[static_cast<int>(look)])}));
            else if (encoding == T::enc_utf8 || encoding == T::enc_utf8_bom)
                explain_invalid_utf8(w, in.file.bytes);
            break;
        }
        case ConfigRead::Status::missing: w.line(1, w.text(T::file_missing, {CONFIG_FILE_NAME})); break;
        case ConfigRead::Status::folder: w.line(1, w.text(T::file_folder, {CONFIG_FILE_NAME})); break;
        case ConfigRead::Status::cannot_open: {
            std::string reason = in.file.error_text;
            const std::size_t colon = reason.find("\": ");  // the system's reason after the file name
            if (colon != std::string::npos) reason.erase(0, colon + 3);
            w.line(1, w.text(T::file_cannot_open, {CONFIG_FILE_NAME, std::to_string(in.file.error_code), reason}));
            break;
        }
    }
}

void explain_regional_settings(Writer& w, const ExplainInput& in) {
    const RegionalSettings& s = in.settings;
    w.heading(T::h_regional);
    w.line(1, w.text(T::locale, {in.locale_name}));
    w.line(1, w.text(T::patterns, {s.short_date_pattern, s.long_time_pattern}));
    w.line(1, w.text(T::separators, {s.date_separator, s.time_separator, s.decimal_separator}));
    w.line(1, w.text(T::designators, {s.am_designator, s.pm_designator}));
    w.line(1, w.text(T::now, {iso(in.now)}));
}

// Whether Windows would let each program start, as far as what it reported can tell. With
// Smart App Control on, the launcher itself was let start, so it is not named as blocked.
void explain_trust(Writer& w, const TrustFacts& t) {
    using S = TrustFacts::SmartAppControl;
    const S sac = t.smart_app_control;
    w.heading(T::h_trust);
    if (sac == S::absent) {
        w.line(1, w.text(T::sac_absent));
    } else if (sac == S::unreadable) {
        w.line(1, w.text(T::sac_unreadable, {std::to_string(t.policy_code)}));
    } else {
        static constexpr T kStates[] = {T::sac_off, T::sac_on, T::sac_evaluation, T::sac_other};
        w.line(1, w.text(T::sac_state, {w.text(kStates[static_cast<int>(sac)]), std::to_string(t.policy_code)}));
    }
    const bool judged = sac == S::on || sac == S::evaluation;
    if (!t.wine_version.empty()) w.line(1, w.text(T::wine_trust, {t.wine_version}));
    for (const FileTrust& f : t.files) {
        const std::string code = std::to_string(f.code);
        static constexpr T kKinds[] = {T::trust_missing, T::trust_unsigned, T::trust_verifies, T::trust_unreadable};
        T line = kKinds[static_cast<int>(f.kind)];
        if (line == T::trust_verifies && f.code != 0) line = T::trust_fails;
        const std::string signer = f.signer.empty() ? std::string() : w.text(T::by_signer, {f.signer});
        const std::string reason = f.reason.empty() ? std::string() : ": " + f.reason;
        w.line(1, w.text(line, {f.name, line == T::trust_unreadable ? code : signer, reason, hex_digits(f.code, 8)}));
    }
    static constexpr T kTails[] = {T::blocks_launcher, T::blocks_game, T::blocks_updater};
    for (std::size_t i = judged ? 0 : std::size(kTails); i < std::size(kTails); ++i) {
        const FileTrust& f = t.files[i];
        // A broken signature counts as none.
        const bool present = f.kind == FileTrust::Kind::not_signed || f.kind == FileTrust::Kind::signed_file;
        if (!present || (f.kind == FileTrust::Kind::signed_file && f.code == 0) || (i == 0 && sac == S::on)) continue;
        w.line(1, w.text(T::sac_blocks, {f.name, w.text(kTails[i]), w.text(sac == S::on ? T::blocks_now : T::blocks_once_on)}));
    }
}
}  // namespace

std::string explain_report(const ExplainInput& in) {
    Writer w(in.lang_id);
    w.line(0, w.text(T::title, {in.product_name.empty() ? built_in_product_identity().product_name : in.product_name}));
    explain_file(w, in);
    explain_regional_settings(w, in);
    if (in.file.status == ConfigRead::Status::cannot_open) {
        w.heading(T::h_decision);
        w.line(1, w.text(T::d_cannot_open, {in.file.error_text}));
        return w.take();
    }
    // The one parse a normal start makes, here also telling what it forgave.
    IniFindings findings;
    findings.kept_per_kind = kListedAtMost;
    findings.watched_section = COMPONENTS_SECTION;
    findings.watched_key = is_line_key;
    const IniFile ini = IniFile::parse_in_place(in.file.bytes, &findings);
    const LauncherState state = launcher_state_from(ini, in.settings, in.now);
    explain_main(w, ini, findings, in, state);
    explain_rule(w, state, in.now);
    explain_components(w, ini, findings);
    explain_unread_sections(w, ini);
    explain_findings(w, findings);
    explain_decision(w, state, in.now, in.game_arguments,
                     in.changelog_url.empty() ? built_in_product_identity().changelog_url : in.changelog_url);
    if (in.trust) explain_trust(w, *in.trust);
    return w.take();
}

std::uint32_t explain_exit_code(const ConfigRead& file) {
    return file.status == ConfigRead::Status::cannot_open ? file.error_code : 0;
}

}  // namespace qs
