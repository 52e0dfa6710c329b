// How the configuration reading scales: file size, component count, date-time text.
#include <benchmark/benchmark.h>

#include <string>

#include "config/component_lines.h"
#include "config/launcher_state.h"
#include "dates/date_time_text.h"
#include "text/integer_text.h"

namespace {

std::string components_file(int lines) {
    std::string file = "[main]\r\ninstallation_valid=1\r\nupdates_present=1\r\n[update_components]\r\n";
    file += "lines_count=2147483647\r\n";
    for (int i = 0; i < lines; ++i) file += "line_" + std::to_string(i) + "=Component number " + std::to_string(i) + "\r\n";
    return file;
}

void BM_ParseIni(benchmark::State& state) {
    const std::string file = components_file(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(qs::IniFile::parse(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ParseIni)->RangeMultiplier(4)->Range(64, 1 << 18);

// lines_count is the largest int: the cost follows the entries, not the count.
void BM_ComponentLinesHugeCount(benchmark::State& state) {
    const qs::IniFile ini = qs::IniFile::parse(components_file(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(qs::component_lines(ini));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ComponentLinesHugeCount)->RangeMultiplier(4)->Range(64, 1 << 18)->Complexity();

void BM_LoadState(benchmark::State& state) {
    const std::string file =
        "[main]\r\ninstallation_valid=1\r\nupdates_present=0\r\nlast_update_check=12/14/2026 10:00:00 AM\r\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(qs::launcher_state_from(qs::IniFile::parse(file), qs::RegionalSettings{}, 46371.5));
    }
}
BENCHMARK(BM_LoadState);

void BM_DateTimeText(benchmark::State& state) {
    const qs::RegionalSettings en{};
    for (auto _ : state) benchmark::DoNotOptimize(qs::text_to_date_time("12/14/2026 10:00:00 AM", en, 46371.5));
}
BENCHMARK(BM_DateTimeText);

void BM_TextToInt(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(qs::text_to_int("$7FFFFFFF"));
}
BENCHMARK(BM_TextToInt);

}  // namespace
