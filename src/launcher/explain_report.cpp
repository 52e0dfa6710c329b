#include "launcher/explain_report.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "config/component_lines.h"
#include "config/launcher_state.h"
#include "dialogue/message_catalog.h"
#include "dialogue/prompt_result.h"
#include "launcher/game_end_report.h"
#include "launcher/launch_decision.h"
#include "dates/date_time_text.h"
#include "text/ini_file.h"
#include "text/integer_text.h"
#include "text/utf8_text.h"

namespace qs {
namespace {

// ---- Texts ----------------------------------------------------------------------------


// {0}, {1}, ... stand for the arguments; everything else is literal.
enum class T {
    title, h_file, folder, file_read, enc_utf8, enc_utf8_bom, enc_utf16_le, enc_utf16_be, not_utf8, file_missing,
    file_folder, file_cannot_open, h_regional, locale, patterns, separators, designators, now,
    absent, read_as_unquoted, int_decimal, int_hex, int_octal, int_binary, int_failed,
    why_empty, why_too_long, why_no_digits, why_after_digits, why_not_digit, why_out_of_range, why_over_32_bits, a_blank,
    flag_valid, flag_updates, yes, no, date_read, by_separators, by_patterns, by_names, parts_date_time,
    parts_date, parts_time, date_failed, date_empty, date_unknown_form, not_read_key,
    unit_days, unit_hours, unit_minutes, unit_seconds, h_rule, age_past, age_future, rule_due, rule_not_due, rule_unused,
    h_components, section_absent, list_header, list_none, skipped_header, skip_beyond,
    skip_leading_zeros, skip_empty, skip_duplicate, h_sections, unread_section, near_miss_section,
    h_findings, findings_none, line_prefix, f_before_section, f_duplicate_section, f_duplicate_key,
    f_no_equals, f_hash, f_empty_name, f_text_after_bracket, f_no_closing_bracket,
    h_decision, d_cannot_open, d_nothing_asked, d_error_box, d_prompt, answer_yes, answer_box_no,
    answer_prompt_no, answer_changelog, starts, starts_nothing, game_end_rule, more_not_shown, count
};

struct ReportText {
    T key;
    std::string_view english;
    std::string_view russian;
};

constexpr std::array<ReportText, static_cast<std::size_t>(T::count)> kTexts{{
    {T::title, "QUILLSTONE Mod Launcher --explain: what a normal start would read and do. Nothing was started, and no file was changed.",
     "QUILLSTONE Mod Launcher --explain: что прочитал бы и что сделал бы обычный запуск. Ничего не запущено, файлы не изменены."},
    {T::h_file, "File", "Файл"},
    {T::folder, "Folder: {0}", "Папка: {0}"},
    {T::file_read, "{0}: {1} bytes, {2}", "{0}: {2}, размер в байтах: {1}"},
    {T::enc_utf8, "UTF-8", "UTF-8"},
    {T::enc_utf8_bom, "UTF-8 with BOM", "UTF-8 с BOM"},
    {T::enc_utf16_le, "UTF-16 LE", "UTF-16 LE"},
    {T::enc_utf16_be, "UTF-16 BE", "UTF-16 BE"},
    {T::not_utf8,
     "Bytes that are not valid UTF-8, first on line {0}: the file was likely saved in a legacy code page (such as "
     "Windows-1251), not in UTF-8. Such characters show as \"\xEF\xBF\xBD\".",
     "Байты не в кодировке UTF-8, впервые в строке {0}: файл, вероятно, сохранён в устаревшей кодировке (например, "
     "Windows-1251), а не в UTF-8. Такие символы показываются как \"\xEF\xBF\xBD\"."},
    {T::file_missing, "{0}: not found, so every value takes its default.", "{0}: не найден, поэтому все значения берутся по умолчанию."},
    {T::file_folder, "{0}: a folder, not a file, so every value takes its default.",
     "{0}: это папка, а не файл, поэтому все значения берутся по умолчанию."},
    {T::file_cannot_open, "{0}: cannot be opened. Windows error {1}: {2}", "{0}: не удаётся открыть. Ошибка Windows {1}: {2}"},
    {T::h_regional, "Regional settings", "Региональные параметры"},
    {T::locale, "Locale: {0}", "Локаль: {0}"},
    {T::patterns, "Short date: {0}   Long time: {1}", "Краткая дата: {0}   Полное время: {1}"},
    {T::separators, "Separators: date \"{0}\", time \"{1}\", decimal \"{2}\"",
     "Разделители: даты \"{0}\", времени \"{1}\", дробной части \"{2}\""},
    {T::designators, "AM and PM: \"{0}\", \"{1}\"", "AM и PM: \"{0}\", \"{1}\""},
    {T::now, "Now: {0}", "Сейчас: {0}"},
    {T::absent, "{0}: absent; the default \"{1}\" is taken", "{0}: отсутствует; берётся значение по умолчанию \"{1}\""},
    {T::read_as_unquoted, "read as \"{0}\" (the enclosing quotes removed)", "прочитано как \"{0}\" (внешние кавычки сняты)"},
    {T::int_decimal, "decimal {0}", "десятичное {0}"},
    {T::int_hex, "hexadecimal {0} is {1}", "шестнадцатеричное {0} = {1}"},
    {T::int_octal, "octal {0} is {1}", "восьмеричное {0} = {1}"},
    {T::int_binary, "binary {0} is {1}", "двоичное {0} = {1}"},
    {T::int_failed, "not an integer: {0}; the default {1} is taken", "не целое число: {0}; берётся значение по умолчанию {1}"},
    {T::why_empty, "empty", "пусто"},
    {T::why_too_long, "256 bytes or more", "256 байт или больше"},
    {T::why_no_digits, "no digits", "нет цифр"},
    {T::why_after_digits, "{0} after the digits", "{0} после цифр"},
    {T::why_not_digit, "{0} where a digit should be", "{0} там, где должна быть цифра"},
    {T::why_out_of_range,
     "beyond the decimal range, -2147483648 to 2147483647 (only hexadecimal, octal and binary may use all 32 bits)",
     "за пределами десятичного диапазона, от -2147483648 до 2147483647 (все 32 бита могут занимать только "
     "шестнадцатеричные, восьмеричные и двоичные числа)"},
    {T::why_over_32_bits, "more than 32 bits", "больше 32 бит"},
    {T::a_blank, "a blank", "пробел"},
    {T::flag_valid, "installation valid: {0}", "установка исправна: {0}"},
    {T::flag_updates, "update waiting: {0}", "ожидается обновление: {0}"},
    {T::yes, "yes", "да"},
    {T::no, "no", "нет"},
    {T::date_read, "date-time {0}, matched by {1}", "дата и время {0}, распознано {1}"},
    {T::by_separators, "the locale's separators ({0})", "по разделителям локали ({0})"},
    {T::by_patterns, "the short date and long time patterns ({0})", "по шаблонам краткой даты и полного времени ({0})"},
    {T::by_names, "the short date and long time patterns, with the day and month names ({0})",
     "по шаблонам краткой даты и полного времени, с названиями дней и месяцев ({0})"},
    {T::parts_date_time, "date and time", "дата и время"},
    {T::parts_date, "date alone, at midnight", "только дата, полночь"},
    {T::parts_time, "time alone, on 1899-12-30", "только время, на 1899-12-30"},
    {T::date_failed, "not understood: {0}; taken as two days before now: {1}",
     "не распознано: {0}; берётся момент на два дня раньше текущего: {1}"},
    {T::date_empty, "the text is empty", "текст пустой"},
    {T::date_unknown_form, "it fits neither the separators (date \"{0}\", time \"{1}\") nor the patterns \"{2}\" and \"{3}\"",
     "не подходит ни под разделители (даты \"{0}\", времени \"{1}\"), ни под шаблоны \"{2}\" и \"{3}\""},
    {T::not_read_key, "{0}: not a key the launcher reads", "{0}: такой ключ лаунчер не читает"},
    {T::unit_days, "d", "д"},
    {T::unit_hours, "h", "ч"},
    {T::unit_minutes, "min", "мин"},
    {T::unit_seconds, "s", "с"},
    {T::h_rule, "The 24-hour rule", "Правило 24 часов"},
    {T::age_past, "The last check was {0} ago ({1} s).", "Последняя проверка была {0} назад ({1} с)."},
    {T::age_future,
     "The last check is {0} in the future ({1} s). A time in the future counts by its distance, as a past one does.",
     "Последняя проверка записана на {0} вперёд ({1} с). Время в будущем учитывается по расстоянию до него, как и "
     "прошедшее."},
    {T::rule_due, "More than 86400 s: a background check is due.", "Больше 86400 с: нужна фоновая проверка."},
    {T::rule_not_due, "Not more than 86400 s: no background check is due.", "Не больше 86400 с: фоновая проверка не нужна."},
    {T::rule_unused, "The rule applies only when nothing is asked, and this start asks.",
     "Правило действует, только когда ничего не спрашивается, а этот запуск спрашивает."},
    {T::h_components, "[update_components], listed by the update prompt", "[update_components], список в окне обновления"},
    {T::section_absent, "The section is absent: no component lines.", "Раздела нет: строк компонентов нет."},
    {T::list_header, "The prompt would list:", "Окно обновления перечислило бы:"},
    {T::list_none, "The prompt would list no component lines.", "Окно обновления не перечислило бы ни одной строки компонентов."},
    {T::skipped_header, "Skipped:", "Пропущены:"},
    {T::skip_beyond, "{0}: beyond lines_count {1}", "{0}: за пределами lines_count {1}"},
    {T::skip_leading_zeros, "{0}: leading zeros; it is not {1}", "{0}: ведущие нули; это не {1}"},
    {T::skip_empty, "{0}: empty", "{0}: пустое значение"},
    {T::skip_duplicate, "{0}: a later duplicate; the first one counts", "{0}: повтор; действует первый"},
    {T::h_sections, "Sections the launcher does not read", "Разделы, которые лаунчер не читает"},
    {T::unread_section, "[{0}]: never read", "[{0}]: не читается"},
    {T::near_miss_section, "[{0}]: never read; it differs from [{1}] only by blanks",
     "[{0}]: не читается; отличается от [{1}] только пробелами"},
    {T::h_findings, "Mistakes the reader forgives silently", "Ошибки, которые чтение прощает молча"},
    {T::findings_none, "None.", "Нет."},
    {T::line_prefix, "line {0}: ", "строка {0}: "},
    {T::f_before_section, "{0}: before the first section, ignored", "{0}: до первого раздела, не читается"},
    {T::f_duplicate_section, "{0}: a duplicate section; the first one counts", "{0}: повтор раздела; действует первый"},
    {T::f_duplicate_key, "{0}: a duplicate key in [{1}]; the first one counts", "{0}: повтор ключа в [{1}]; действует первый"},
    {T::f_no_equals, "{0}: no \"=\", ignored", "{0}: нет \"=\", не читается"},
    {T::f_hash, "{0}: \"#\" does not start a comment here, only \";\" does",
     "{0}: \"#\" здесь не начинает комментарий, начинает только \";\""},
    {T::f_empty_name, "{0}: no name before \"=\", never read", "{0}: нет имени перед \"=\", не читается"},
    {T::f_text_after_bracket,
     "{0}: no section header, since text follows the \"]\" (a header takes no comment); no section starts here",
     "{0}: не заголовок раздела, так как после \"]\" есть текст (комментарий после заголовка недопустим); новый раздел "
     "здесь не начинается"},
    {T::f_no_closing_bracket, "{0}: no section header, since it does not end with \"]\"; no section starts here",
     "{0}: не заголовок раздела, так как строка не заканчивается на \"]\"; новый раздел здесь не начинается"},
    {T::h_decision, "What a normal start would do", "Что сделал бы обычный запуск"},
    {T::d_cannot_open, "It shows the error \"{0}\" and starts nothing.", "Показывает ошибку \"{0}\" и ничего не запускает."},
    {T::d_nothing_asked, "It asks nothing and:", "Ничего не спрашивает и:"},
    {T::d_error_box, "It shows the error box \"{0}\". Then:", "Показывает окно ошибки \"{0}\". Затем:"},
    {T::d_prompt, "It shows the update prompt \"{0}\". Then:", "Показывает окно обновления \"{0}\". Затем:"},
    {T::answer_yes, "Yes:", "Да:"},
    {T::answer_box_no, "No, Esc or closing the box:", "Нет, Esc или закрытие окна:"},
    {T::answer_prompt_no, "No, or closing the prompt with Alt+F4:", "Нет или закрытие окна по Alt+F4:"},
    {T::answer_changelog, "Change log (opened in the browser):", "История версий (открывается в браузере):"},
    {T::starts, "starts {0} with the command line \"{1}\"", "запускает {0} с командной строкой \"{1}\""},
    {T::starts_nothing, "starts nothing", "ничего не запускает"},
    {T::game_end_rule,
     "Once the game runs, it waits for its end. A game that ends within {0} s of its start with a Windows error "
     "code (0xC0000000 to 0xCFFFFFFF, other than 0xC000013A) and was not killed with left Ctrl + F4 is reported in a "
     "box with its code and a reason; the launcher then ends with that code. Any other end gives 0.",
     "Когда игра запущена, ждёт её завершения. Если игра завершилась не позже чем через {0} с после запуска с "
     "кодом ошибки Windows (от 0xC0000000 до 0xCFFFFFFF, кроме 0xC000013A) и не была закрыта по левому Ctrl + F4, "
     "показывает окно с кодом и причиной и завершается с этим кодом. При любом другом завершении код 0."},
    {T::more_not_shown, "... and {0} more like these, not shown", "... и ещё {0} таких же, не показаны"},
}};

// Each row sits at its key's place, so a row left out or moved cannot shift the others.
constexpr bool rows_in_key_order() {
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        if (static_cast<std::size_t>(kTexts[i].key) != i || kTexts[i].english.empty() || kTexts[i].russian.empty())
            return false;
    return true;
}
static_assert(rows_in_key_order());

class Writer {
public:
    explicit Writer(std::uint32_t lang_id) : lang_id_(lang_id) {}

    // The text of `key` in the report's language, {0}.. replaced by `args`.
    std::string text(T key, std::initializer_list<std::string_view> args = {}) const {
        const ReportText& row = kTexts[static_cast<std::size_t>(key)];
        const std::string_view pattern = select_by_language(row.russian, row.english, lang_id_);
        // Copied in runs between placeholders: a report of a file with many findings formats
        // a text per line, and a character at a time was most of its cost.
        std::string out;
        out.reserve(pattern.size() + 64);
        std::size_t copied = 0;
        for (std::size_t i = pattern.find('{'); i != std::string_view::npos; i = pattern.find('{', i + 1)) {
            const bool placeholder = i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
                                     pattern[i + 1] <= '9';
            const std::size_t n = placeholder ? static_cast<std::size_t>(pattern[i + 1] - '0') : 0;
            if (!placeholder || n >= args.size()) continue;
            out.append(pattern.substr(copied, i - copied));
            out += *(args.begin() + n);
            copied = i + 3;
            i += 2;
        }
        out.append(pattern.substr(copied));
        return out;
    }

    // Text from the file may hold any bytes: they are shown, never passed on raw.
    void line(int indent, std::string_view content) {
        out_.append(static_cast<std::size_t>(indent) * 2, ' ');
        append_visible(out_, content);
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
const IniFile::Entry* found_entry(const IniFile& ini, std::string_view section, std::string_view key) {
    const IniFile::Section* s = ini.section(section);
    if (s == nullptr) return nullptr;
    const auto i = ini.entry_index(*s, key);
    return i ? &s->entries[*i] : nullptr;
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

// Explains an integer key, and gives the value the reader takes.
std::int32_t explain_integer(Writer& w, const IniFile& ini, std::string_view section, std::string_view key,
                             std::int32_t fallback) {
    const IniFile::Entry* entry = found_entry(ini, section, key);
    if (entry == nullptr) {
        w.line(1, w.text(T::absent, {key, std::to_string(fallback)}));
        return fallback;
    }
    describe_text(w, *entry);
    const std::string_view text = unquote(entry->value);
    const IntegerReading r = read_integer_text(text);
    if (!r.value) {
        w.line(2, w.text(T::int_failed, {integer_failure(r, text, w), std::to_string(fallback)}));
        return fallback;
    }
    const std::string value = std::to_string(*r.value);
    const T how = r.radix == 16 ? T::int_hex : r.radix == 8 ? T::int_octal : r.radix == 2 ? T::int_binary : T::int_decimal;
    w.line(2, how == T::int_decimal ? w.text(how, {value}) : w.text(how, {text, value}));
    return *r.value;
}

void explain_last_check(Writer& w, const IniFile& ini, const ExplainInput& in, const LauncherState& state) {
    const IniFile::Entry* entry = found_entry(ini, MAIN_SECTION, "last_update_check");
    const std::string fallback = iso(state.last_update_check);  // what the start itself took instead
    if (entry == nullptr) {
        w.line(1, w.text(T::absent, {"last_update_check", ""}));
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

// True when the entry at `index` is the one a look-up of one of `keys` finds: by the
// reader's own name matching.
bool is_read_as_one_of(const IniFile& ini, const IniFile::Section& s, std::size_t index,
                       std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys)
        if (ini.entry_index(s, key) == index) return true;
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

std::string yes_no(bool flag, const Writer& w) { return w.text(flag ? T::yes : T::no); }

void explain_main(Writer& w, const IniFile& ini, const ExplainInput& in, const LauncherState& state) {
    w.line(0, "");
    w.line(0, std::string("[") + MAIN_SECTION + "]");
    explain_integer(w, ini, MAIN_SECTION, "installation_valid", 1);
    w.line(2, "-> " + w.text(T::flag_valid, {yes_no(state.installation_valid, w)}));
    explain_integer(w, ini, MAIN_SECTION, "updates_present", 0);
    w.line(2, "-> " + w.text(T::flag_updates, {yes_no(state.updates_present, w)}));
    explain_last_check(w, ini, in, state);
    if (const IniFile::Section* s = ini.section(MAIN_SECTION)) {
        CappedList unread;
        for (std::size_t i = 0; i < s->entries.size(); ++i) {
            const std::string_view name = s->entries[i].name;
            if (ini.entry_index(*s, name) != i) continue;  // told among the mistakes
            if (is_read_as_one_of(ini, *s, i, {"installation_valid", "updates_present", "last_update_check"})) continue;
            if (unread.take()) w.line(1, w.text(T::not_read_key, {name}));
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
    std::string_view digits = key.substr(5);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return std::string(key.substr(0, 5)) + std::string(digits);
}

// The name of an entry line as the reader splits it: the trimmed text before the first "=".
std::string_view entry_name(std::string_view line) {
    std::string_view name = line.substr(0, line.find('='));
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 0x20) name.remove_suffix(1);
    return name;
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
    const std::int32_t count = explain_integer(w, ini, COMPONENTS_SECTION, "lines_count", 0);
    const IniFile::Section* s = ini.section(COMPONENTS_SECTION);
    if (s == nullptr) {
        w.line(1, w.text(T::section_absent));
        return;
    }
    std::vector<std::string> skipped;
    CappedList unread, skipped_cap;
    for (std::size_t i = 0; i < s->entries.size(); ++i) {
        const std::string_view name = s->entries[i].name;
        const ComponentVerdict verdict = component_entry(ini, *s, i, count).verdict;
        if (verdict == ComponentVerdict::listed) continue;
        if (verdict == ComponentVerdict::not_a_line_key) {
            if (!is_read_as_one_of(ini, *s, i, {"lines_count"}) && ini.entry_index(*s, name) == i && unread.take())
                w.line(1, w.text(T::not_read_key, {name}));
            continue;
        }
        if (skipped_cap.take()) skipped.push_back(skipped_text(w, verdict, name, count));
    }
    // The reader keeps no later duplicate: those come from what it told of them, as far as
    // it kept them (the first 20 duplicate keys of the whole file).
    for (const IniFinding& f : findings.kept) {
        if (f.kind != IniFinding::Kind::duplicate_key || ini.section(f.section) != s) continue;
        const std::string_view name = entry_name(f.text);
        const ComponentVerdict verdict = later_duplicate_entry(name, count).verdict;
        if (verdict != ComponentVerdict::not_a_line_key && skipped_cap.take())
            skipped.push_back(skipped_text(w, verdict, name, count));
    }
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
        if (c != ' ' && c != '\t') packed += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (packed.size() == name.size()) return nullptr;  // no blanks: simply another name
    for (const char* own : {MAIN_SECTION, COMPONENTS_SECTION})
        if (packed == own) return own;
    return nullptr;
}

// Sections no look-up of the launcher asks for. A name that is one of its own but for blanks
// is the likely reason why every key of that section reads as absent.
void explain_unread_sections(Writer& w, const IniFile& ini) {
    CappedList unread;
    for (const IniFile::Section& s : ini.sections()) {
        if (&s == ini.section(MAIN_SECTION) || &s == ini.section(COMPONENTS_SECTION)) continue;
        if (unread.shown + unread.not_shown == 0) w.heading(T::h_sections);
        if (!unread.take()) continue;
        const char* own = own_section_but_for_blanks(s.name);
        w.line(1, own != nullptr ? w.text(T::near_miss_section, {s.name, own}) : w.text(T::unread_section, {s.name}));
    }
    unread.finish(w, 1);
}

// Kinds that change what is read come first: a reader that hides a section or a key, or
// ignores lines, is the likeliest reason for a value the author did not expect.
constexpr IniFinding::Kind kFindingOrder[] = {
    IniFinding::Kind::duplicate_section, IniFinding::Kind::duplicate_key, IniFinding::Kind::before_first_section,
    IniFinding::Kind::not_a_header,      IniFinding::Kind::no_equals,     IniFinding::Kind::hash_line,
    IniFinding::Kind::empty_name,
};
static_assert(std::size(kFindingOrder) == IniFinding::kinds);

std::string finding_text(const Writer& w, const IniFinding& f) {
    switch (f.kind) {
        case IniFinding::Kind::before_first_section: return w.text(T::f_before_section, {f.text});
        case IniFinding::Kind::duplicate_section: return w.text(T::f_duplicate_section, {f.text});
        case IniFinding::Kind::duplicate_key: return w.text(T::f_duplicate_key, {f.text, f.section});
        case IniFinding::Kind::no_equals: return w.text(T::f_no_equals, {f.text});
        case IniFinding::Kind::hash_line: return w.text(T::f_hash, {f.text});
        case IniFinding::Kind::empty_name: return w.text(T::f_empty_name, {f.text});
        case IniFinding::Kind::not_a_header:
            return w.text(f.text.find(']') != std::string::npos ? T::f_text_after_bracket : T::f_no_closing_bracket,
                          {f.text});
    }
    return {};
}

void explain_findings(Writer& w, const IniFindings& findings) {
    w.heading(T::h_findings);
    bool any = false;
    for (const IniFinding::Kind kind : kFindingOrder) {
        CappedList shown;
        for (const IniFinding& f : findings.kept) {
            if (f.kind != kind || !shown.take()) continue;
            w.line(1, w.text(T::line_prefix, {std::to_string(f.line)}) + finding_text(w, f));
        }
        // The reader kept no more than the list shows; it counted the rest.
        shown.not_shown = findings.total_of(kind) - shown.shown;
        shown.finish(w, 1);
        any = any || shown.shown > 0;
    }
    if (!any) w.line(1, w.text(T::findings_none));
}

void explain_commands(Writer& w, int indent, const LaunchCommands& commands) {
    if (!commands.game.empty())
        w.line(indent, w.text(T::starts, {std::string(GAME_DIR) + GAME_EXE, commands.game}));
    if (!commands.updater.empty()) w.line(indent, w.text(T::starts, {UPDATER_EXE, commands.updater}));
    if (commands.game.empty() && commands.updater.empty()) w.line(indent, w.text(T::starts_nothing));
}

void explain_decision(Writer& w, const LauncherState& state, DateTime now) {
    w.heading(T::h_decision);
    struct Answer {
        T label;
        int code;
    };
    bool game_may_start = false;
    const auto answers = [&](std::initializer_list<Answer> list) {
        for (const Answer& a : list) {
            w.line(2, w.text(a.label));
            const LaunchCommands commands = commands_for(state, a.code, now);
            game_may_start = game_may_start || !commands.game.empty();
            explain_commands(w, 3, commands);
        }
    };
    switch (question_for(state)) {
        case Question::none: {
            w.line(1, w.text(T::d_nothing_asked));
            const LaunchCommands commands = commands_for(state, 0, now);
            game_may_start = !commands.game.empty();
            explain_commands(w, 2, commands);
            break;
        }
        case Question::error_box:
            w.line(1, w.text(T::d_error_box, {localized_text("err_inconsistent", w.lang_id())}));
            answers({{T::answer_yes, IDYES_ANSWER}, {T::answer_box_no, 7}});
            break;
        case Question::update_prompt:
            w.line(1, w.text(T::d_prompt, {localized_text("info_updatefound", w.lang_id())}));
            answers({{T::answer_yes, PROMPT_UPDATE}, {T::answer_prompt_no, PROMPT_PLAY},
                     {T::answer_changelog, PROMPT_CHANGELOG}});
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
            if (encoding == T::enc_utf8 || encoding == T::enc_utf8_bom) explain_invalid_utf8(w, in.file.bytes);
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

}  // namespace

std::string explain_report(const ExplainInput& in) {
    Writer w(in.lang_id);
    w.line(0, w.text(T::title));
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
    const IniFile ini = IniFile::parse_in_place(in.file.bytes, &findings);
    const LauncherState state = launcher_state_from(ini, in.settings, in.now);
    explain_main(w, ini, in, state);
    explain_rule(w, state, in.now);
    explain_components(w, ini, findings);
    explain_unread_sections(w, ini);
    explain_findings(w, findings);
    explain_decision(w, state, in.now);
    return w.take();
}

std::uint32_t explain_exit_code(const ConfigRead& file) {
    return file.status == ConfigRead::Status::cannot_open ? file.error_code : 0;
}

}  // namespace qs
