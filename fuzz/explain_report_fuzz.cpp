// The --explain report takes any bytes under any regional settings: no crash, and every
// report is whole lines that end in the decision.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_budget.h"
#include "launcher/explain_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const qs::RegionalSettings settings[] = {
        {},
        {"dd.MM.yyyy", "H:mm:ss", ".", ":", ",", "", ""},
        {"yyyy. MM. dd.", "tt h:mm:ss", ". ", ":", ".", "\xEC\x98\xA4\xEC\xA0\x84", "\xEC\x98\xA4\xED\x9B\x84"},
    };
    qs::ExplainInput in;
    in.folder = "C:\\Games\\Quillstone";
    in.file.status = qs::ConfigRead::Status::read;
    in.file.bytes.assign(reinterpret_cast<const char*>(data), size);
    in.now = 46371.5;
    std::uint32_t lang = 0x0409;
    for (const auto& s : settings) {
        in.settings = s;
        in.lang_id = lang;
        lang = lang == 0x0409 ? 0x0419 : 0x0409;
        // The budget is for one report of the input, the unit a player or a mod author waits for.
        qs_fuzz::within_budget(size, [&] {
            const std::string report = qs::explain_report(in);
            if (report.empty() || report.back() != '\n') std::abort();
        }, qs_fuzz::kReportFloorMs);
    }
    return 0;
}
