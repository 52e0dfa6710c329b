// ini_memory [--explain] FILE
// Reads FILE as the launcher reads update_configuration.ini: the state in section main, then
// the prompt's component lines, each from a read of its own; with --explain, as --explain does:
// the bytes kept for the report, the reader with its findings, the report's text. Prints one
// JSON line with the file's size and the peak memory the process reached: under Windows
// (Wine) the peak working set, natively the peak resident set (ru_maxrss). The budget is 3x
// the file size.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/component_lines.h"
#include "config/launcher_state.h"
#include "launcher/explain_report.h"
#include "platform/config_file.h"
#include "text/ini_file.h"

#ifdef _WIN32
#include <windows.h>

namespace {

// The psapi structure, declared here to take its function from kernel32 (K32...), where
// every Windows since 7 has it, without linking psapi.
struct MemoryCounters {
    DWORD cb;
    DWORD PageFaultCount;
    SIZE_T PeakWorkingSetSize;
    SIZE_T WorkingSetSize;
    SIZE_T QuotaPeakPagedPoolUsage;
    SIZE_T QuotaPagedPoolUsage;
    SIZE_T QuotaPeakNonPagedPoolUsage;
    SIZE_T QuotaNonPagedPoolUsage;
    SIZE_T PagefileUsage;
    SIZE_T PeakPagefileUsage;
};

std::uint64_t peak_bytes() {
    using Query = BOOL(WINAPI*)(HANDLE, MemoryCounters*, DWORD);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "K32GetProcessMemoryInfo")));
    MemoryCounters counters{};
    counters.cb = sizeof counters;
    if (query == nullptr || !query(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

constexpr const char* kMeasure = "PeakWorkingSetSize";

}  // namespace
#else
#include <sys/resource.h>

namespace {

std::uint64_t peak_bytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // KiB on Linux
}

constexpr const char* kMeasure = "ru_maxrss";

}  // namespace
#endif

int main(int argc, char** argv) {
    const bool explain = argc == 3 && std::strcmp(argv[1], "--explain") == 0;
    if (argc != 2 && !explain) {
        std::fprintf(stderr, "usage: ini_memory [--explain] FILE\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    const std::uint64_t before = peak_bytes();
    const std::uint64_t file_size = std::filesystem::file_size(path);
    std::size_t lines = 0;
    std::uint64_t after_parse = 0;
    bool valid = false;
    if (explain) {
        // As --explain does it: the bytes stay for the report, which parses a copy of them.
        qs::ExplainInput in;
        in.folder = "C:\\Games\\Quillstone";
        in.file.status = qs::ConfigRead::Status::read;
        in.file.bytes = qs::read_config_bytes(path);
        in.now = 46371.5;
        in.lang_id = 0x0409;
        const std::string report = qs::explain_report(in);
        after_parse = peak_bytes();
        lines = report.size();  // the report's bytes stand in for the listed lines
        valid = report.find("installation valid: yes") != std::string::npos;
    } else {
        // As the launcher does it: the state from section main, read only as far as it needs;
        // then, as the prompt does, the component lines from a read of its own. The bytes
        // live only while they are parsed.
        valid = qs::launcher_state_from(
                    qs::IniFile::parse_section(qs::read_config_bytes(path, qs::main_section_settled), qs::MAIN_SECTION),
                    qs::RegionalSettings{}, 46371.5)
                    .installation_valid;
        after_parse = peak_bytes();
        lines = qs::component_lines(qs::IniFile::parse_section(qs::read_config_bytes(path), qs::COMPONENTS_SECTION)).size();
    }
    const std::uint64_t peak = peak_bytes();
    std::printf("{\"measure\":\"%s\",\"file_bytes\":%llu,\"peak_bytes\":%llu,\"peak_before_bytes\":%llu,\"peak_after_parse_bytes\":%llu,"
                "\"%s\":%zu,\"valid\":%d}\n",
                kMeasure, static_cast<unsigned long long>(file_size), static_cast<unsigned long long>(peak),
                static_cast<unsigned long long>(before), static_cast<unsigned long long>(after_parse), explain ? "report_bytes" : "component_lines", lines, valid ? 1 : 0);
    return 0;
}
