#pragma once
// The --explain report's texts in English and Russian, one row per key, as the message
// catalog keeps the prompt's. Only explain_report.cpp includes it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qs::explain_texts {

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
    answer_prompt_no, answer_changelog, starts, starts_nothing, game_end_rule, more_not_shown, utf16_without_bom, semicolon_in_value,
    main_absent, key_elsewhere, near_tail, read_elsewhere_tail, holds_odd, cyrillic_letter, other_letter,
    odd_at_start, odd_after_name, odd_after, odd_more, only_nuls, f_hidden_header, a_byte_order_mark,
    h_trust, sac_state, sac_off, sac_on, sac_evaluation, sac_other, sac_absent, sac_unreadable, wine_trust,
    trust_missing, trust_unsigned, trust_verifies, trust_fails, by_signer, trust_unreadable,
    sac_blocks, blocks_now, blocks_once_on, blocks_launcher, blocks_game, blocks_updater,
    count
};

struct ReportText {
    T key;
    std::string_view english;
    std::string_view russian;
};

inline constexpr std::array<ReportText, static_cast<std::size_t>(T::count)> kTexts{{
    {T::title, "{0} --explain: what a normal start would read and do. Nothing was started, and no file was changed.",
     "{0} --explain: что прочитал бы и что сделал бы обычный запуск. Ничего не запущено, файлы не изменены."},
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
    {T::answer_changelog, "Change log (opens {0} in the browser):", "История версий (открывает {0} в браузере):"},
    {T::starts, "starts {0} with the command line \"{1}\"", "запускает {0} с командной строкой \"{1}\""},
    {T::starts_nothing, "starts nothing", "ничего не запускает"},
    {T::game_end_rule,
     "Once the game runs, it waits for its end. A game that ends within {0} s of its start with a Windows error "
     "code (0xC0000000 to 0xCFFFFFFF, other than 0xC000013A), with 0xE06D7363 (a C++ exception nobody caught) or "
     "with 0x800711C7 (a file that Smart App Control blocked), and was not killed with left Ctrl + F4, is reported in a box with its code and a reason; the launcher then ends with that code. Any other end gives 0.",
     "Когда игра запущена, ждёт её завершения. Если игра завершилась не позже чем через {0} с после запуска с "
     "кодом ошибки Windows (от 0xC0000000 до 0xCFFFFFFF, кроме 0xC000013A), с кодом 0xE06D7363 (необработанное "
     "исключение C++) или с кодом 0x800711C7 (файл заблокирован Smart App Control) и не была закрыта по левому Ctrl + F4, "
     "показывает окно с кодом и причиной и завершается с этим кодом. При любом другом завершении код 0."},
    {T::more_not_shown, "... and {0} more like these, not shown", "... и ещё {0} таких же, не показаны"},
    {T::utf16_without_bom,
     "The bytes look like {0} without a byte-order mark (a NUL in every other byte). The launcher reads UTF-16 only "
     "with its mark, so it read them as UTF-8 and found none of its sections. Save the file as UTF-8, or as UTF-16 "
     "with a byte-order mark.",
     "Байты похожи на {0} без метки порядка байтов (BOM): NUL в каждом втором байте. Лаунчер читает UTF-16 только "
     "с меткой, поэтому прочитал их как UTF-8 и не нашёл ни одного своего раздела. Сохраните файл в UTF-8 или в "
     "UTF-16 с меткой порядка байтов."},
    {T::semicolon_in_value,
     "\";\" starts a comment only at the start of a line: here it is part of the value.",
     "\";\" начинает комментарий только в начале строки: здесь это часть значения."},
    {T::main_absent, "The section is absent: every key takes its default.",
     "Раздела нет: все ключи берут значения по умолчанию."},
    {T::key_elsewhere, "{0} is read in [{1}], not in [{2}]", "{0} читается в [{1}], а не в [{2}]"},
    {T::near_tail, "; {0} was probably meant", "; вероятно, имелся в виду {0}"},
    {T::read_elsewhere_tail, ", which is read in [{0}], not in [{1}]", ", который читается в [{0}], а не в [{1}]"},
    {T::holds_odd, ", as it holds {0}", ": в нём есть {0}"},
    {T::cyrillic_letter, "{0} (Cyrillic, not the Latin \"{1}\")", "{0} (кириллица, а не латинская \"{1}\")"},
    {T::other_letter, "{0} (not the Latin \"{1}\")", "{0} (а не латинская \"{1}\")"},
    {T::odd_at_start, "{0} at its start", "{0} в начале"},
    {T::odd_after_name, "{0} after the name", "{0} после имени"},
    {T::odd_after, "{0} after \"{1}\"", "{0} после \"{1}\""},
    {T::odd_more, ", and {0} more such", ", и ещё {0} таких"},
    {T::only_nuls, "The file holds only NUL bytes, as a write cut short by a power loss leaves it: every value "
     "takes its default.",
     "В файле только байты NUL, как после записи, оборванной отключением питания: все значения берутся по "
     "умолчанию."},
    {T::f_hidden_header, "{0}: {1} stands before the \"[\", so no section starts here",
     "{0}: перед \"[\" стоит {1}, поэтому новый раздел здесь не начинается"},
    {T::a_byte_order_mark, "a byte-order mark (U+FEFF)", "метка порядка байтов (U+FEFF)"},
    {T::h_trust, "Signatures", "Подписи"},
    {T::sac_state, "Smart App Control: {0} (VerifiedAndReputablePolicyState = {1})",
     "Smart App Control: {0} (VerifiedAndReputablePolicyState = {1})"},
    {T::sac_off, "off", "выключено"},
    {T::sac_on, "on", "включено"},
    {T::sac_evaluation, "in evaluation: it blocks nothing yet", "режим оценки: пока ничего не блокирует"},
    {T::sac_other, "unknown", "неизвестно"},
    {T::sac_absent, "Smart App Control: not on this system", "Smart App Control: в этой системе нет"},
    {T::sac_unreadable, "Smart App Control: unknown (Windows error {0})", "Smart App Control: неизвестно (ошибка Windows {0})"},
    {T::wine_trust, "Under Wine {0}: nothing is blocked, and a signature is checked for the file being as signed, "
     "not for whether Windows trusts its signer.",
     "Под Wine {0}: ничего не блокируется, а подпись проверяется на то, что файл не изменён, но не на то, "
     "доверяет ли Windows подписавшему."},
    {T::trust_missing, "{0}: no such file", "{0}: такого файла нет"},
    {T::trust_unsigned, "{0}: not signed", "{0}: не подписан"},
    {T::trust_verifies, "{0}: signed{1}; the signature verifies (checked offline)",
     "{0}: подписан{1}; подпись верна (проверено без сети)"},
    {T::trust_fails, "{0}: signed{1}, but the signature fails (0x{3}){2}", "{0}: подписан{1}, но подпись неверна (0x{3}){2}"},
    {T::by_signer, " by \"{0}\"", " \"{0}\""},
    {T::trust_unreadable, "{0}: cannot be checked: Windows error {1}{2}", "{0}: проверить нельзя: ошибка Windows {1}{2}"},
    {T::sac_blocks, "Smart App Control {2} {0} unless its cloud service knows the file or a CA of Microsoft's "
     "Trusted Root Program signed it{1}.",
     "Smart App Control {2} {0}, если файл не знает его облачная служба и не подписал центр из Trusted Root "
     "Program Microsoft{1}."},
    {T::blocks_now, "blocks", "блокирует"},
    {T::blocks_once_on, "will block, once on,", "заблокирует, когда включится,"},
    {T::blocks_launcher, ": the launcher does not start", ": лаунчер не запустится"},
    {T::blocks_game, ": the game does not start (its DLLs count too)", ": игра не запустится (DLL игры тоже)"},
    {T::blocks_updater, ": then the update check in the background fails unseen",
     ": тогда фоновая проверка обновлений молча не пройдёт"},
}};

// Each row sits at its key's place, so a row left out or moved cannot shift the others.
inline constexpr bool rows_in_key_order() {
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        if (static_cast<std::size_t>(kTexts[i].key) != i || kTexts[i].english.empty() || kTexts[i].russian.empty())
            return false;
    return true;
}
static_assert(rows_in_key_order());

// What the report reads at run time: every text, NUL-terminated, in one block, and each
// row's two offsets into it. 4 bytes a row, where a pair of pointers took 16 and a
// relocation each: the executable has a size budget, and the table is most of what these
// texts cost beside the words themselves.
inline constexpr std::size_t kBlockSize = [] {
    std::size_t n = 0;
    for (const ReportText& t : kTexts) n += t.english.size() + t.russian.size() + 2;
    return n;
}();
static_assert(kBlockSize <= 65536, "offsets are 16-bit");

struct TextBlock {
    std::array<char, kBlockSize> text{};
    std::array<std::array<std::uint16_t, 2>, kTexts.size()> at{};  // English, Russian
};
inline constexpr TextBlock kBlock = [] {
    TextBlock b;
    std::size_t n = 0;
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        const std::string_view both[] = {kTexts[i].english, kTexts[i].russian};
        for (std::size_t k = 0; k < 2; ++k) {
            b.at[i][k] = static_cast<std::uint16_t>(n);
            for (const char c : both[k]) b.text[n++] = c;
            b.text[n++] = '\0';
        }
    }
    return b;
}();

// The row's text in Russian or English.
inline const char* row_text(T key, bool russian) {
    return kBlock.text.data() + kBlock.at[static_cast<std::size_t>(key)][russian ? 1 : 0];
}

}  // namespace qs::explain_texts
