// patch_resources EXE TEXTS
// patch_resources EXE --neutral-copy
// patch_resources EXE --second-icon-group
// TEXTS is a UTF-8 file of four lines: product name, company name, file version and
// change-log address (a file, since Wine hands non-ASCII arguments over only as far as
// the Unix locale lets it).
// Does to a copy of the launcher what a mod team's resource editor does: replaces its
// version record (every string and the fixed version, in the language the record already
// has) and the string-table block that holds the change-log address. Written with
// BeginUpdateResourceW, UpdateResourceW and EndUpdateResourceW. With --neutral-copy it adds
// a second copy of the version record, in the neutral language (0), beside the one there;
// with --second-icon-group a second icon group beside MAINICON.
// Exit status: 0 when written; 1 on wrong arguments or when Windows refuses, with its error.
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

namespace {

constexpr WORD kVersionId = 1;      // VS_VERSION_INFO
constexpr WORD kStringBlock = 1;    // strings 0 to 15
constexpr WORD kChangelogEntry = 1;  // the change-log address's string id, within that block

class Bytes {
public:
    void word(WORD w) {
        out.push_back(static_cast<BYTE>(w & 0xFF));
        out.push_back(static_cast<BYTE>(w >> 8));
    }
    void dword(DWORD d) {
        word(static_cast<WORD>(d & 0xFFFF));
        word(static_cast<WORD>(d >> 16));
    }
    void text(const std::wstring& s) {
        for (const wchar_t c : s) word(static_cast<WORD>(c));
        word(0);
    }
    void align() {
        while (out.size() % 4 != 0) out.push_back(0);
    }
    std::vector<BYTE> out;
};

// One node of a version record: header, key, value, children, its length patched in.
std::vector<BYTE> node(const std::wstring& key, const std::vector<BYTE>& value, WORD value_length, WORD type,
                       const std::vector<std::vector<BYTE>>& children = {}) {
    Bytes b;
    b.word(0);
    b.word(value_length);
    b.word(type);
    b.text(key);
    b.align();
    b.out.insert(b.out.end(), value.begin(), value.end());
    for (const auto& child : children) {
        b.align();
        b.out.insert(b.out.end(), child.begin(), child.end());
    }
    b.out[0] = static_cast<BYTE>(b.out.size() & 0xFF);
    b.out[1] = static_cast<BYTE>(b.out.size() >> 8);
    return b.out;
}

std::vector<BYTE> string_value(const std::wstring& key, const std::wstring& value) {
    Bytes v;
    v.text(value);
    return node(key, v.out, static_cast<WORD>(value.size() + 1), 1);
}

bool parse_version(const std::wstring& text, WORD parts[4]) {
    return swscanf(text.c_str(), L"%hu.%hu.%hu.%hu", &parts[0], &parts[1], &parts[2], &parts[3]) == 4;
}

std::vector<BYTE> version_record(const std::wstring& product, const std::wstring& company,
                                 const std::wstring& version) {
    WORD v[4] = {};
    parse_version(version, v);
    Bytes fixed;  // VS_FIXEDFILEINFO
    fixed.dword(0xFEEF04BD);
    fixed.dword(0x00010000);
    for (int twice = 0; twice < 2; ++twice) {  // file version, then product version
        fixed.dword(static_cast<DWORD>(v[0]) << 16 | v[1]);
        fixed.dword(static_cast<DWORD>(v[2]) << 16 | v[3]);
    }
    fixed.dword(0x3F);    // flags mask
    fixed.dword(0);       // flags
    fixed.dword(0x40004); // VOS_NT_WINDOWS32
    fixed.dword(1);       // VFT_APP
    fixed.dword(0);
    fixed.dword(0);
    fixed.dword(0);
    const std::vector<BYTE> table = node(L"040904E4", {}, 0, 1, {
        string_value(L"CompanyName", company), string_value(L"FileDescription", product),
        string_value(L"FileVersion", version), string_value(L"OriginalFilename", L"quillstone_updater.exe"),
        string_value(L"ProductName", product), string_value(L"ProductVersion", version)});
    Bytes translation;
    translation.word(0x0409);
    translation.word(0x04E4);
    return node(L"VS_VERSION_INFO", fixed.out, static_cast<WORD>(fixed.out.size()), 0, {
        node(L"StringFileInfo", {}, 0, 1, {table}),
        node(L"VarFileInfo", {}, 0, 1, {node(L"Translation", translation.out, 4, 0)})});
}

std::vector<BYTE> string_block(const std::wstring& url) {
    Bytes b;
    for (WORD i = 0; i < 16; ++i) {
        const std::wstring entry = i == kChangelogEntry ? url : L"";
        b.word(static_cast<WORD>(entry.size()));
        for (const wchar_t c : entry) b.word(static_cast<WORD>(c));
    }
    return b.out;
}

BOOL CALLBACK first_language(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
    *reinterpret_cast<WORD*>(found) = language;
    return FALSE;
}

// The language the executable's resource already has, so that the edit replaces it.
WORD language_of(const std::wstring& exe, LPCWSTR type, WORD id) {
    WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    if (const HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        EnumResourceLanguagesW(module, type, MAKEINTRESOURCEW(id), first_language,
                               reinterpret_cast<LONG_PTR>(&language));
        FreeLibrary(module);
    }
    return language;
}

int fail(const char* what) {
    std::fprintf(stderr, "patch_resources: %s failed: error %lu\n", what, GetLastError());
    return 1;
}

// The file's lines as UTF-16, line ends dropped.
std::vector<std::wstring> read_lines(const char* path) {
    std::vector<std::wstring> lines;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return lines;
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        std::wstring wide(static_cast<std::size_t>(line.size()), L'\0');
        wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                                                 wide.data(), static_cast<int>(wide.size()))));
        lines.push_back(wide);
        start = end + 1;
    }
    return lines;
}

}  // namespace

// The bytes of one resource of `exe` in `language`, or nothing.
std::vector<BYTE> resource_bytes(const std::wstring& exe, LPCWSTR type, LPCWSTR name, WORD language) {
    std::vector<BYTE> bytes;
    if (const HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        if (const HRSRC found = FindResourceExW(module, type, name, language)) {
            const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
            if (data != nullptr) bytes.assign(data, data + SizeofResource(module, found));
        }
        FreeLibrary(module);
    }
    return bytes;
}

// Adds `bytes` as one more resource beside those of `exe`, as some editors leave copies.
int add_resource(const std::wstring& exe, LPCWSTR type, LPCWSTR name, WORD language, std::vector<BYTE> bytes) {
    if (bytes.empty()) return fail("reading the resource to copy");
    const HANDLE update = BeginUpdateResourceW(exe.c_str(), FALSE);
    if (update == nullptr) return fail("BeginUpdateResourceW");
    if (!UpdateResourceW(update, type, name, language, bytes.data(), static_cast<DWORD>(bytes.size()))) {
        EndUpdateResourceW(update, TRUE);
        return fail("UpdateResourceW");
    }
    return EndUpdateResourceW(update, FALSE) ? 0 : fail("EndUpdateResourceW");
}

int main(int argc, char** argv) {
    if (argc == 3 && (std::string(argv[2]) == "--neutral-copy" || std::string(argv[2]) == "--second-icon-group")) {
        const std::string exe_narrow = argv[1];
        const std::wstring exe(exe_narrow.begin(), exe_narrow.end());
        constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // as the build writes every resource
        if (std::string(argv[2]) == "--neutral-copy") {
            // A second version record, in the neutral language (0).
            const WORD language = language_of(exe, MAKEINTRESOURCEW(16), kVersionId);
            return add_resource(exe, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(kVersionId),
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                resource_bytes(exe, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(kVersionId), language));
        }
        // A second icon group, SECOND, with MAINICON's images.
        return add_resource(exe, MAKEINTRESOURCEW(14), L"SECOND", kUsEnglish,
                            resource_bytes(exe, MAKEINTRESOURCEW(14), L"MAINICON", kUsEnglish));
    }
    const std::vector<std::wstring> texts = argc == 3 ? read_lines(argv[2]) : std::vector<std::wstring>{};
    WORD parts[4];
    if (texts.size() != 4 || !parse_version(texts[2], parts)) {
        std::fprintf(stderr, "usage: patch_resources EXE TEXTS (four lines: product, company, version, address)\n");
        return 1;
    }
    const std::string exe_narrow = argv[1];
    const std::wstring exe(exe_narrow.begin(), exe_narrow.end());  // ASCII paths only
    const WORD version_language = language_of(exe, MAKEINTRESOURCEW(16), kVersionId);
    const WORD string_language = language_of(exe, MAKEINTRESOURCEW(6), kStringBlock);
    std::vector<BYTE> record = version_record(texts[0], texts[1], texts[2]);
    std::vector<BYTE> block = string_block(texts[3]);
    const HANDLE update = BeginUpdateResourceW(exe.c_str(), FALSE);
    if (update == nullptr) return fail("BeginUpdateResourceW");
    if (!UpdateResourceW(update, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(kVersionId), version_language, record.data(),
                         static_cast<DWORD>(record.size())) ||
        !UpdateResourceW(update, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(kStringBlock), string_language, block.data(),
                         static_cast<DWORD>(block.size()))) {
        EndUpdateResourceW(update, TRUE);
        return fail("UpdateResourceW");
    }
    if (!EndUpdateResourceW(update, FALSE)) return fail("EndUpdateResourceW");
    return 0;
}
