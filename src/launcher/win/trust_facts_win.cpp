#include "launcher/win/trust_facts_win.h"

#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <string>

#include "launcher/launch_decision.h"
#include "platform/win/text_win.h"

namespace qs::win {
namespace {

template <typename Function>
Function entry_point(HMODULE library, const char* name) {
    return library == nullptr ? nullptr
                              : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Loaded for --explain alone, so that no start pays for them, and by full path: Windows 7
// without KB2533623 keeps the program's own folder in the search.
HMODULE system_library(const wchar_t* name) {
    wchar_t path[MAX_PATH + 16];
    UINT n = GetSystemDirectoryW(path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    path[n++] = L'\\';
    for (std::size_t i = 0; i < 15 && (path[n + i] = name[i]) != L'\0'; ++i) {}  // each name is shorter
    return LoadLibraryW(path);
}

void read_smart_app_control(TrustFacts& facts, HMODULE advapi32) {
    using RegGetValueWFn = LSTATUS(WINAPI*)(HKEY, LPCWSTR, LPCWSTR, DWORD, LPDWORD, PVOID, LPDWORD);
    const auto get_value = entry_point<RegGetValueWFn>(advapi32, "RegGetValueW");
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status =
        get_value == nullptr
            ? static_cast<LSTATUS>(GetLastError())
            : get_value(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\CI\\Policy",
                        L"VerifiedAndReputablePolicyState", RRF_RT_REG_DWORD, nullptr, &value, &size);
    using S = TrustFacts::SmartAppControl;
    facts.policy_code = status == ERROR_SUCCESS ? value : static_cast<std::uint32_t>(status);
    facts.smart_app_control = status == ERROR_FILE_NOT_FOUND ? S::absent
                              : status != ERROR_SUCCESS      ? S::unreadable
                              : value <= 2                   ? static_cast<S>(value)
                                                             : S::other;
}

struct Verifier {
    bool loaded = false;
    LONG(WINAPI* verify)(HWND, GUID*, LPVOID) = nullptr;
    CRYPT_PROVIDER_DATA*(WINAPI* provider_data)(HANDLE) = nullptr;
    CRYPT_PROVIDER_SGNR*(WINAPI* signer)(CRYPT_PROVIDER_DATA*, DWORD, BOOL, DWORD) = nullptr;
    DWORD(WINAPI* name_of)(PCCERT_CONTEXT, DWORD, DWORD, void*, LPWSTR, DWORD) = nullptr;

    // On the first signed file only: under Wine, crypt32 reads every root certificate of
    // the system as it loads, most of what the check costs.
    bool usable() {
        if (!loaded) {
            loaded = true;
            const HMODULE wintrust = system_library(L"wintrust.dll");
            const HMODULE crypt32 = system_library(L"crypt32.dll");
            verify = entry_point<decltype(verify)>(wintrust, "WinVerifyTrust");
            provider_data = entry_point<decltype(provider_data)>(wintrust, "WTHelperProvDataFromStateData");
            signer = entry_point<decltype(signer)>(wintrust, "WTHelperGetProvSignerFromChain");
            name_of = entry_point<decltype(name_of)>(crypt32, "CertGetNameStringW");
        }
        return verify != nullptr && provider_data != nullptr && signer != nullptr && name_of != nullptr;
    }
};

// The signer's name, as far as the verification got to it.
std::string signer_name(const Verifier& v, HANDLE state) {
    CRYPT_PROVIDER_DATA* data = state != nullptr ? v.provider_data(state) : nullptr;
    const CRYPT_PROVIDER_SGNR* signer = data != nullptr ? v.signer(data, 0, FALSE, 0) : nullptr;
    if (signer == nullptr || signer->csCertChain == 0 || signer->pasCertChain == nullptr) return {};
    const PCCERT_CONTEXT certificate = signer->pasCertChain[0].pCert;
    const DWORD n = certificate != nullptr ? v.name_of(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0) : 0;
    if (n <= 1) return {};
    std::wstring name(n, L'\0');
    name.resize(v.name_of(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), n) - 1);
    return narrow(name);
}

void verify_file(FileTrust& file, Verifier& v, const wchar_t* path, std::uint32_t lang_id) {
    // Offline: no revocation check and no download of anything the chain lacks, so that the
    // report takes no longer on a machine without a network.
    WINTRUST_FILE_INFO info{};
    info.cbStruct = sizeof info;
    info.pcwszFilePath = path;  // opened again by the verification: the handle's position has moved
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &info;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL | WTD_REVOCATION_CHECK_NONE;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // INVALID_HANDLE_VALUE: no interactive user, so no provider may ask anything.
    const auto no_user = static_cast<HWND>(INVALID_HANDLE_VALUE);
    const auto verdict = static_cast<DWORD>(v.verify(no_user, &action, &data));
    const auto why = static_cast<HRESULT>(GetLastError());
    // As Microsoft's example of the call tells an unsigned file from a broken signature.
    if (verdict == static_cast<DWORD>(TRUST_E_NOSIGNATURE) &&
        (why == TRUST_E_NOSIGNATURE || why == TRUST_E_SUBJECT_FORM_UNKNOWN || why == TRUST_E_PROVIDER_UNKNOWN)) {
        file.kind = FileTrust::Kind::not_signed;
    } else {
        file.kind = FileTrust::Kind::signed_file;
        file.code = verdict;
        file.signer = signer_name(v, data.hWVTStateData);
        if (verdict != 0) file.reason = system_text(verdict, lang_id, "");
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    v.verify(no_user, &action, &data);
}

void check_file(FileTrust& file, Verifier& v, const wchar_t* path, std::uint32_t lang_id) {
    const HANDLE handle = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
    char headers[4096];
    DWORD read = 0;
    if (error == 0 && !ReadFile(handle, headers, sizeof headers, &read, nullptr)) error = GetLastError();
    // A file without a certificate table needs no verification, nor the libraries for it.
    const bool unsigned_file = error == 0 && !may_hold_signature(std::string_view(headers, read));
    if (!unsigned_file && error == 0 && !v.usable())
        error = GetLastError() != 0 ? GetLastError() : static_cast<DWORD>(ERROR_PROC_NOT_FOUND);
    if (unsigned_file) {
        file.kind = FileTrust::Kind::not_signed;
    } else if (error != 0) {
        file.kind = FileTrust::Kind::unreadable;
        file.code = error;
        file.reason = system_text(error, lang_id, "");  // Wine lacks many codes' texts: the code alone then
    } else {
        verify_file(file, v, path, lang_id);
    }
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}

}  // namespace

TrustFacts read_trust_facts(const std::string& own_path, std::uint32_t lang_id) {
    TrustFacts facts;
    using WineVersionFn = const char*(CDECL*)();
    if (const auto wine_version = entry_point<WineVersionFn>(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) {
        facts.wine_version = wine_version();
    }
    read_smart_app_control(facts, system_library(L"advapi32.dll"));

    Verifier v;
    // The game and the updater as a start finds them, in the working directory.
    const std::string names[] = {own_path, std::string(GAME_DIR) + GAME_EXE, UPDATER_EXE};
    std::wstring path(32768, L'\0');
    for (std::size_t i = 0; i < facts.files.size(); ++i) {
        const std::wstring name = widen_exact(names[i]);
        path.resize(GetFullPathNameW(name.c_str(), 32768, path.data(), nullptr));
        facts.files[i].name = i == 0 ? names[i].substr(names[i].find_last_of('\\') + 1) : names[i];
        check_file(facts.files[i], v, path.c_str(), lang_id);
        path.resize(32768);
    }
    return facts;
}

}  // namespace qs::win
