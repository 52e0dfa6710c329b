#include "platform/win/folder_claim.h"

#include <string>

#include "platform/folder_claim_names.h"
#include "platform/win/current_directory.h"

namespace qs::win {

// Shared between the holder and later starts; aligned 32-bit values are written and read whole.
struct FolderClaim::Record {
    volatile LONG holder_process_id;
    volatile LONG game_process_id;
};

namespace {

// Calls a path function that reports the size it needs when the buffer is too small.
template <class Call>
std::wstring grown(Call call) {
    std::wstring text(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD n = call(text.data(), static_cast<DWORD>(text.size()));
        if (n == 0) return {};
        if (n < text.size()) return text.substr(0, n);
        text.resize(n);
    }
    return {};
}

std::wstring as_wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

std::wstring working_directory_key() {
    const std::wstring current = current_directory();
    if (current.empty()) return {};
    std::wstring full = grown([&](wchar_t* b, DWORD n) { return GetFullPathNameW(current.c_str(), n, b, nullptr); });
    if (full.empty()) full = current;
    // Short (8.3) names and their long forms are one folder. The short names Windows makes
    // hold a "~"; without one the long form is not asked for, as it means a look at every
    // folder on the path (a millisecond under Wine). A folder whose long form cannot be read
    // keeps its full path.
    std::wstring key;
    if (full.find(L'~') != std::wstring::npos) {
        key = grown([&](wchar_t* b, DWORD n) { return GetLongPathNameW(full.c_str(), b, n); });
    }
    if (key.empty()) key = full;
    // File systems compare names by the OS's upper-case table, which the invariant locale uses.
    const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, key.c_str(), static_cast<int>(key.size()),
                                key.data(), static_cast<int>(key.size()), nullptr, nullptr, 0);
    if (n != static_cast<int>(key.size())) CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

FolderClaim::FolderClaim(const wchar_t* program) {
    const std::wstring key = working_directory_key();
    if (key.empty()) return;
    const std::wstring wide_program(program);
    const FolderClaimNames names =
        folder_claim_names(std::u16string(wide_program.begin(), wide_program.end()), std::u16string(key.begin(), key.end()));
    // The record comes first, so that it exists whenever the mutex has an owner.
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Record),
                                  as_wide(names.record).c_str());
    if (mapping_ != nullptr) record_ = static_cast<Record*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Record)));
    mutex_ = CreateMutexW(nullptr, FALSE, as_wide(names.mutex).c_str());
    if (mutex_ == nullptr) return;
    // WAIT_ABANDONED: the last holder was killed; the claim passes to this process.
    ours_ = WaitForSingleObject(mutex_, 0) != WAIT_TIMEOUT;
    if (!ours_) return;
    if (record_ != nullptr) {
        InterlockedExchange(&record_->game_process_id, 0);
        InterlockedExchange(&record_->holder_process_id, static_cast<LONG>(GetCurrentProcessId()));
    }
}

FolderClaim::~FolderClaim() {
    if (mutex_ != nullptr) {
        if (ours_) ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }
    if (record_ != nullptr) UnmapViewOfFile(record_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
}

DWORD FolderClaim::holder_process_id() const {
    return record_ != nullptr ? static_cast<DWORD>(InterlockedCompareExchange(&record_->holder_process_id, 0, 0)) : 0;
}

DWORD FolderClaim::game_process_id() const {
    return record_ != nullptr ? static_cast<DWORD>(InterlockedCompareExchange(&record_->game_process_id, 0, 0)) : 0;
}

void FolderClaim::publish_game(DWORD process_id) {
    if (ours_ && record_ != nullptr) InterlockedExchange(&record_->game_process_id, static_cast<LONG>(process_id));
}

}  // namespace qs::win
