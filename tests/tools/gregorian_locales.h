#pragma once
// Every locale Windows knows, which of them write Gregorian dates, and the little else the
// corpus tools share. A locale whose calendar (LOCALE_ICALENDARTYPE) is not one of the
// Gregorian ones has its dates written in that calendar (th-TH in Buddhist years, ar-SA in
// Hijri dates), which no reading of Gregorian dates can serve. Wine reports those calendars
// but writes Gregorian dates anyway; the tools say whether such a locale's texts read back
// regardless.
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

#include "platform/win/text_win.h"

namespace qs_tools {

constexpr int kCalPersian = 22;  // not in MinGW's winnls.h

inline bool is_gregorian(int calendar) {
    switch (calendar) {
        case CAL_GREGORIAN:
        case CAL_GREGORIAN_US:
        case CAL_GREGORIAN_ME_FRENCH:
        case CAL_GREGORIAN_ARABIC:
        case CAL_GREGORIAN_XLIT_ENGLISH:
        case CAL_GREGORIAN_XLIT_FRENCH: return true;
        default: return false;
    }
}

inline const char* calendar_name(int calendar) {
    switch (calendar) {
        case CAL_JAPAN: return "Japanese emperor era";
        case CAL_TAIWAN: return "Taiwan";
        case CAL_KOREA: return "Korean Tangun era";
        case CAL_HIJRI: return "Hijri";
        case CAL_THAI: return "Thai Buddhist";
        case CAL_HEBREW: return "Hebrew";
        case kCalPersian: return "Persian";
        case CAL_UMALQURA: return "Hijri (Um Al Qura)";
        default: return "not Gregorian";
    }
}

inline int calendar_of(const std::wstring& locale) {
    DWORD calendar = 0;
    const int ok = GetLocaleInfoEx(locale.c_str(), LOCALE_ICALENDARTYPE | LOCALE_RETURN_NUMBER,
                                   reinterpret_cast<LPWSTR>(&calendar), sizeof calendar / sizeof(wchar_t));
    return ok ? static_cast<int>(calendar) : 0;
}

// Why a locale's dates cannot be read as Gregorian ones, for the listing.
inline std::string exclusion_reason(int calendar) {
    return "calendar " + std::to_string(calendar) + " (" + calendar_name(calendar) + "), dates not Gregorian";
}

inline std::vector<std::wstring> all_locales() {
    std::vector<std::wstring> names;
    EnumSystemLocalesEx(
        [](LPWSTR name, DWORD, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(name);
            return TRUE;
        },
        LOCALE_ALL, reinterpret_cast<LPARAM>(&names), nullptr);
    return names;
}

// One text Windows wrote, what the launcher's reader made of it, and what it should have.
struct Reading {
    std::string text, read, expected;
    bool ok() const { return read == expected; }
};

// Locale names from the command line, in UTF-8: the locales to list in full.
inline std::set<std::string> named_locales() {
    std::set<std::string> names;
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr) return names;
    for (int i = 1; i < count; ++i) names.insert(qs::win::narrow(args[i]));
    LocalFree(args);
    return names;
}

}  // namespace qs_tools
