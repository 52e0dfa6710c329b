#include "platform/win/folder_claim.h"

#include <array>
#include <cstddef>
#include <cstring>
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

// FILE_ID_INFO and its class, from Windows 8 on; the headers leave them out when built for
// Windows 7, which answers the class with an error.
struct FileIdInfoRecord {
    ULONGLONG volume_serial_number;
    BYTE file_id[16];
};
constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

// The folder's final path: subst and mapped drives, junctions and links resolved, and each
// name spelled as its file system stores it, so that every path to the folder gives the same
// text; on a share that will not normalise it, the path as opened. Empty when neither can be had.
std::u16string final_path_key(HANDLE folder) {
    DWORD error = 0;
    const auto final_path = [&](DWORD flags) {
        return grown([&](wchar_t* b, DWORD n) {
            const DWORD length = GetFinalPathNameByHandleW(folder, b, n, flags);
            error = length == 0 ? GetLastError() : 0;
            return length;
        });
    };
    std::wstring path = final_path(FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // A volume with neither a drive letter nor a mount folder has no DOS path; its device
    // path is just as much its own.
    if (path.empty() && error == ERROR_PATH_NOT_FOUND) path = final_path(FILE_NAME_NORMALIZED | VOLUME_NAME_NT);
    // A share refuses to normalise when the user may not read a parent folder: the path as
    // opened then still names the folder alike for every user who can open it, where a file
    // ID (asked next) may not be one on a network file system.
    if (path.empty() && error == ERROR_ACCESS_DENIED) path = final_path(FILE_NAME_OPENED | VOLUME_NAME_DOS);
    return {path.begin(), path.end()};
}

// The folder's volume serial number and file ID (folder_identity_key); empty when its file
// system gives it no file ID. Under Wine each such query asks the mount manager, which costs a
// start more than all the rest of its claim (bench/claim_cost.cpp), hence only where the final
// path cannot be had.
std::u16string file_id_key(HANDLE folder) {
    std::uint64_t volume = 0;
    std::array<std::uint8_t, 16> id{};  // all zero: no ID
    FileIdInfoRecord info{};
    if (GetFileInformationByHandleEx(folder, kFileIdInfo, &info, sizeof info)) {
        volume = info.volume_serial_number;
        static_assert(sizeof info.file_id == sizeof id);
        std::memcpy(id.data(), info.file_id, id.size());
    } else if (BY_HANDLE_FILE_INFORMATION basic{}; GetFileInformationByHandle(folder, &basic)) {
        // Windows 7 has no FileIdInfo, nor have some file systems' drivers: the 64-bit file
        // index is the ID there (ReFS, where it may not be unique, answers FileIdInfo).
        volume = basic.dwVolumeSerialNumber;
        const std::uint64_t index = (std::uint64_t{basic.nFileIndexHigh} << 32) | basic.nFileIndexLow;
        for (std::size_t i = 0; i < 8; ++i) id[i] = static_cast<std::uint8_t>(index >> (8 * i));
    }
    if (id == std::array<std::uint8_t, 16>{}) return {};
    return folder_identity_key(volume, id);
}

// What names the working directory whatever path leads to it: its final path, else its
// volume and file ID; empty when it cannot be opened or neither can be had.
std::u16string working_directory_identity() {
    // Attributes only: no data access, and every kind of sharing, so that nobody is kept out.
    const HANDLE folder = CreateFileW(L".", FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return {};
    std::u16string key = final_path_key(folder);
    if (key.empty()) key = file_id_key(folder);
    CloseHandle(folder);
    return key;
}

// An ACE or a SID can take any length; every SID used here has one sub-authority.
struct OneSidAce {
    ACE_HEADER header;
    ACCESS_MASK mask;
    SID sid;
};
struct OneAceAcl {
    ACL acl;
    OneSidAce ace;
};
static_assert(sizeof(OneSidAce) == sizeof(ACE_HEADER) + sizeof(ACCESS_MASK) + 12, "a SID of one sub-authority");
static_assert(offsetof(OneAceAcl, ace) == sizeof(ACL) && sizeof(OneAceAcl) % 4 == 0, "ACEs follow the ACL, aligned");

constexpr OneAceAcl one_ace_acl(BYTE type, ACCESS_MASK mask, SID_IDENTIFIER_AUTHORITY authority, DWORD rid) {
    return {{ACL_REVISION, 0, sizeof(OneAceAcl), 1, 0},
            {{type, 0, sizeof(OneSidAce)}, mask, {SID_REVISION, 1, authority, {rid}}}};
}

// Launchers of one user share the claim whether they run as administrator or not. By
// default an elevated launcher's objects would carry its high integrity level and its
// token's DACL (administrators and the system), which an ordinary second start may not
// open. These let any signed-in user of the session (the "Local\" namespace is the
// session's own) use them, and only programs of medium integrity or above change them.
// Built by hand: the security functions would load advapi32 on the start that asks nobody.
SECURITY_ATTRIBUTES* claim_security() {
    static OneAceAcl dacl = one_ace_acl(ACCESS_ALLOWED_ACE_TYPE, GENERIC_ALL, SECURITY_NT_AUTHORITY,
                                        SECURITY_AUTHENTICATED_USER_RID);
    static OneAceAcl sacl = one_ace_acl(SYSTEM_MANDATORY_LABEL_ACE_TYPE, SYSTEM_MANDATORY_LABEL_NO_WRITE_UP,
                                        SECURITY_MANDATORY_LABEL_AUTHORITY, SECURITY_MANDATORY_MEDIUM_RID);
    static SECURITY_DESCRIPTOR descriptor{SECURITY_DESCRIPTOR_REVISION, 0, SE_DACL_PRESENT | SE_SACL_PRESENT,
                                          nullptr, nullptr, &sacl.acl, &dacl.acl};
    static SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    return &attributes;
}

}  // namespace

std::wstring working_directory_key() {
    const std::wstring current = current_directory();
    if (current.empty()) return {};
    std::wstring full = grown([&](wchar_t* b, DWORD n) { return GetFullPathNameW(current.c_str(), n, b, nullptr); });
    if (full.empty()) full = current;
    // Short (8.3) names and their long forms are one folder. The short names Windows makes
    // hold a "~"; without one the long form is not asked for, as it means a look at every
    // folder on the path, slow under Wine. A folder whose long form cannot be read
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
    std::u16string key = working_directory_identity();
    if (key.empty()) {
        const std::wstring path = working_directory_key();
        key.assign(path.begin(), path.end());
    }
    if (key.empty()) return;
    const std::wstring wide_program(program);
    const FolderClaimNames names = folder_claim_names(std::u16string(wide_program.begin(), wide_program.end()), key);
    const auto wide = [](const std::u16string& text) { return std::wstring(text.begin(), text.end()); };
    record_name_ = wide(names.record);
    // Waiting on a mutex and releasing it is all this needs; an existing one is opened for
    // just that, where CreateMutexW would ask for every right.
    mutex_ = CreateMutexExW(claim_security(), wide(names.mutex).c_str(), 0, SYNCHRONIZE | MUTEX_MODIFY_STATE);
    const DWORD create_error = mutex_ == nullptr ? GetLastError() : 0;
    const DWORD wait = mutex_ != nullptr ? WaitForSingleObject(mutex_, 0) : WAIT_FAILED;
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    ours_ = claim_verdict(create_error, wait) == ClaimVerdict::ours;
    if (!ours_) open_record();
}

void FolderClaim::open_record() {
    if (record_ != nullptr || record_name_.empty()) return;
    // A later call, after a view that could not be made, keeps the mapping it has.
    if (mapping_ == nullptr) {
        mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, claim_security(), PAGE_READWRITE, 0, sizeof(Record),
                                      record_name_.c_str());
    }
    if (mapping_ != nullptr) record_ = static_cast<Record*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Record)));
}

void FolderClaim::announce() {
    if (!held_ || record_ != nullptr) return;
    open_record();
    if (record_ == nullptr) return;
    // A record left by a holder that was killed may still be open in a later start.
    InterlockedExchange(&record_->game_process_id, 0);
    InterlockedExchange(&record_->holder_process_id, static_cast<LONG>(GetCurrentProcessId()));
}

FolderClaim::~FolderClaim() {
    if (mutex_ != nullptr) {
        if (held_) ReleaseMutex(mutex_);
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
    announce();
    if (held_ && record_ != nullptr) InterlockedExchange(&record_->game_process_id, static_cast<LONG>(process_id));
}

}  // namespace qs::win
