// quillstone_brand IN.exe OUT.exe [--name TEXT] [--company TEXT] [--version N.N.N.N]
//                  [--changelog URL] [--icon FILE.ico]
// quillstone_brand --show EXE
//
// Rebrands a released launcher for a mod team without a compiler: every resource that names
// the product changes together, each in the language it already has, so that Windows finds
// one copy of each. The same rules as the configure step refuse the same settings with the
// same words. IN is never written; OUT appears only when everything was written.
// Exit status: 0 done; 2 refused input (nothing written); 1 Windows failed (nothing written).
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "branding/pe_checksum.h"
#include "branding/product_rules.h"
#include "branding/resource_edits.h"
#include "platform/win/console_output.h"
#include "text/resource_records.h"

namespace {

using qs::IconImage;
using qs::VersionNode;

constexpr WORD kVersionId = 1;          // VS_VERSION_INFO
constexpr WORD kStringBlock = 1;        // strings 0 to 15: the change-log address is string 1
constexpr std::size_t kChangelogEntry = 1;
constexpr WORD kManifestId = 1;         // CREATEPROCESS_MANIFEST_RESOURCE_ID
constexpr const wchar_t* kIconGroup = L"MAINICON";

// The resource types it reads and writes: RT_ICON, RT_STRING, RT_GROUP_ICON, RT_VERSION and
// RT_MANIFEST (the SDK gives them as pointers, MAKEINTRESOURCE of these numbers).
constexpr WORD kIconImageType = 3;
constexpr WORD kStringType = 6;
constexpr WORD kIconGroupType = 14;
constexpr WORD kVersionType = 16;
constexpr WORD kManifestType = 24;

// ---- Output -------------------------------------------------------------------------------

std::string utf8(const std::wstring& w) { return qs::utf8_of_utf16(std::u16string(w.begin(), w.end())); }

// UTF-8 to a pipe or a file, UTF-16 to a console, so that names beyond ASCII read right in
// both: as the launcher writes its reports.
void write(DWORD which, const std::string& text) { qs::win::write_text(GetStdHandle(which), text); }

struct Failure {
    int code;  // 2: refused input, 1: Windows failed
    std::string message;
};

Failure refused(std::string message) { return {2, std::move(message)}; }

Failure windows_failed(const std::string& what) {
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = text != nullptr ? utf8(text) : std::string();
    if (text != nullptr) LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
    return {1, what + ": Windows error " + std::to_string(error) + (reason.empty() ? "" : ": " + reason)};
}

// ---- Files --------------------------------------------------------------------------------

std::optional<std::string> read_file(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &n, nullptr) != 0) && n > 0) bytes.append(buffer, n);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return bytes;
}

// Writes the file that GetTempFileNameW made for this run (empty), and only that one.
bool write_file(const std::wstring& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
                    written == bytes.size();
    return CloseHandle(file) != 0 && ok;
}

std::wstring full_path(const std::wstring& path) {
    std::wstring full(32768, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    return full;
}

// Two names of one file: the same full path, or (for links and other drive letters) the
// same volume and file index.
bool same_file(const std::wstring& a, const std::wstring& b) {
    const std::wstring fa = full_path(a), fb = full_path(b);
    if (CompareStringOrdinal(fa.c_str(), -1, fb.c_str(), -1, TRUE) == CSTR_EQUAL) return true;
    const auto identity = [](const std::wstring& path) -> std::optional<std::pair<DWORD, ULONGLONG>> {
        const HANDLE f = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f == INVALID_HANDLE_VALUE) return std::nullopt;
        BY_HANDLE_FILE_INFORMATION info{};
        const bool ok = GetFileInformationByHandle(f, &info) != 0;
        CloseHandle(f);
        if (!ok) return std::nullopt;
        return std::pair{info.dwVolumeSerialNumber, static_cast<ULONGLONG>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    };
    const auto ia = identity(fa), ib = identity(fb);
    return ia && ib && *ia == *ib;
}

// ---- The executable as a file -------------------------------------------------------------

struct PeFacts {
    bool executable = false;
    bool signed_ = false;
    std::string damaged;           // why the file is not a whole image, or empty
    std::uint64_t after_last = 0;  // bytes after the last section's data
};

// A signature sits in the certificate table (data directory 4); any edit of the resources
// breaks it, so a signed input is refused rather than shipped with a broken one. The
// resource functions read a file as its headers describe it and trust what they say, so a
// file cut short, or whose sections or resources lie past its end, is told here, before
// any of them reads it.
PeFacts pe_facts(const std::string& f) {
    PeFacts facts;
    const auto dword = [&](std::size_t at) -> std::uint32_t {
        return at + 4 <= f.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(f[at]) |
                                                                static_cast<unsigned char>(f[at + 1]) << 8 |
                                                                static_cast<unsigned char>(f[at + 2]) << 16 |
                                                                static_cast<std::uint32_t>(static_cast<unsigned char>(f[at + 3])) << 24)
                                  : 0;
    };
    if (f.size() < 0x40 || f[0] != 'M' || f[1] != 'Z') return facts;
    const std::size_t pe = dword(0x3C);
    if (pe + 24 + 2 > f.size() || f.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return facts;
    const std::size_t optional = pe + 24;
    const std::uint32_t magic = dword(optional) & 0xFFFF;
    const std::size_t directories = optional + (magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0);
    if (directories == optional) return facts;
    facts.executable = true;
    facts.signed_ = dword(directories + 4 * 8 + 4) != 0;
    const std::size_t sections = dword(pe + 4) >> 16;
    const std::size_t optional_size = dword(pe + 20) & 0xFFFF;
    const std::size_t table = optional + optional_size;
    const std::uint64_t size = f.size();
    if (directories + 16 * 8 > table || table + 40 * sections > size) {
        facts.damaged = "its headers are cut short";
        return facts;
    }
    std::uint64_t end = dword(optional + 60);  // SizeOfHeaders
    const std::uint32_t resources = dword(directories + 2 * 8), resources_size = dword(directories + 2 * 8 + 4);
    bool resources_inside = resources == 0;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t at = table + 40 * i;
        const std::uint64_t rva = dword(at + 12), raw_size = dword(at + 16), raw = dword(at + 20);
        if (raw_size != 0 && raw + raw_size > size) {
            facts.damaged = "its section " + std::to_string(i + 1) + " of " + std::to_string(sections) + " runs " +
                            std::to_string(raw + raw_size - size) + " bytes past the end of the file (cut short?)";
            return facts;
        }
        if (raw_size != 0) end = std::max(end, raw + raw_size);
        if (resources >= rva && resources + std::uint64_t{resources_size} <= rva + raw_size) resources_inside = true;
    }
    if (!resources_inside) {
        facts.damaged = "its resources lie past the data of its sections (cut short?)";
        return facts;
    }
    facts.after_last = size > end ? size - end : 0;
    return facts;
}

// ---- The executable's resources -----------------------------------------------------------

// A resource type or name: a number, or a text as MAINICON is.
struct ResName {
    WORD id = 0;
    std::wstring text;
    static ResName of(LPCWSTR n) { return IS_INTRESOURCE(n) ? ResName{LOWORD(reinterpret_cast<ULONG_PTR>(n)), {}} : ResName{0, n}; }
    LPCWSTR ptr() const { return text.empty() ? MAKEINTRESOURCEW(id) : text.c_str(); }
    bool operator<(const ResName& o) const { return std::tie(id, text) < std::tie(o.id, o.text); }
    bool operator==(const ResName& o) const { return id == o.id && text == o.text; }
    std::string show() const { return text.empty() ? std::to_string(id) : utf8(text); }
};

struct Resource {
    ResName type, name;
    WORD language = 0;
    std::string bytes;
};

class Resources {
public:
    // `path` is full: LoadLibraryExW searches for a bare name, the tool's own folder first.
    // Exclusive, so that nobody writes the file while it is read; as an image resource, so
    // that the system maps it as Windows maps a program and refuses one that is no whole image.
    explicit Resources(const std::wstring& path)
        : module_(LoadLibraryExW(path.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {
        if (module_ == nullptr) return;
        EnumResourceTypesW(module_, on_type, reinterpret_cast<LONG_PTR>(this));
    }
    ~Resources() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    bool loaded() const { return module_ != nullptr; }
    const std::vector<Resource>& all() const { return all_; }

    std::vector<const Resource*> find(WORD type, const ResName& name) const {
        std::vector<const Resource*> found;
        for (const Resource& r : all_)
            if (r.type.id == type && r.type.text.empty() && r.name == name) found.push_back(&r);
        return found;
    }
    std::vector<const Resource*> of_type(WORD type) const {
        std::vector<const Resource*> found;
        for (const Resource& r : all_)
            if (r.type.id == type && r.type.text.empty()) found.push_back(&r);
        return found;
    }

private:
    static BOOL CALLBACK on_type(HMODULE module, LPWSTR type, LONG_PTR self) {
        EnumResourceNamesW(module, type, on_name, self);
        return TRUE;
    }
    static BOOL CALLBACK on_name(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR self) {
        EnumResourceLanguagesW(module, type, name, on_language, self);
        return TRUE;
    }
    static BOOL CALLBACK on_language(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR self) {
        Resource r{ResName::of(type), ResName::of(name), language, {}};
        if (const HRSRC found = FindResourceExW(module, type, name, language)) {
            const HGLOBAL loaded = LoadResource(module, found);
            const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
            if (bytes != nullptr) r.bytes.assign(static_cast<const char*>(bytes), SizeofResource(module, found));
        }
        reinterpret_cast<Resources*>(self)->all_.push_back(std::move(r));
        return TRUE;
    }

    HMODULE module_;
    std::vector<Resource> all_;
};

std::string type_name(const ResName& type) {
    if (!type.text.empty()) return "\"" + utf8(type.text) + "\"";
    switch (type.id) {
        case kIconImageType: return "icon image";
        case kStringType: return "string block";
        case kIconGroupType: return "icon group";
        case kVersionType: return "version record";
        case kManifestType: return "manifest";
        default: return "resource type " + std::to_string(type.id);
    }
}

// Each resource that exists in more than one language: Windows shows one of them, and
// which depends on the user's language.
std::vector<std::string> duplicates(const Resources& res) {
    std::map<std::pair<ResName, ResName>, std::vector<WORD>> languages;
    for (const Resource& r : res.all()) languages[{r.type, r.name}].push_back(r.language);
    std::vector<std::string> found;
    for (const auto& [key, langs] : languages) {
        if (langs.size() < 2) continue;
        std::string line = type_name(key.first) + " " + key.second.show() + " in languages";
        for (const WORD l : langs) line += " " + std::to_string(l);
        found.push_back(line);
    }
    if (res.of_type(kIconGroupType).size() > 1) found.push_back(std::to_string(res.of_type(kIconGroupType).size()) + " icon groups");
    return found;
}

std::string numbers_text(const std::array<std::uint16_t, 4>& n) { return qs::version_text(n); }

// ---- --show -------------------------------------------------------------------------------

int show(const std::wstring& named) {
    const std::wstring path = full_path(named);
    const std::optional<std::string> bytes = read_file(path);
    if (!bytes) {
        write(STD_ERROR_HANDLE, windows_failed("quillstone_brand: cannot read " + utf8(named)).message + "\n");
        return 2;
    }
    const PeFacts pe = pe_facts(*bytes);
    if (!pe.executable || !pe.damaged.empty()) {
        write(STD_ERROR_HANDLE, "quillstone_brand: " + utf8(named) + " is not a Windows executable" +
                                    (pe.damaged.empty() ? "" : " as a whole: " + pe.damaged) + "\n");
        return 2;
    }
    const Resources res(path);
    if (!res.loaded()) {
        write(STD_ERROR_HANDLE, windows_failed("quillstone_brand: cannot read the resources of " + utf8(named)).message + "\n");
        return 2;
    }
    std::string out = "file: " + utf8(path) + "\n";
    const auto versions = res.find(kVersionType, ResName{kVersionId, {}});
    if (const auto root = versions.empty() ? std::nullopt : qs::parse_version_record(versions.front()->bytes)) {
        for (const char16_t* key : {u"ProductName", u"FileDescription", u"Comments", u"CompanyName", u"FileVersion",
                                    u"ProductVersion", u"OriginalFilename"}) {
            const auto value = qs::version_string(*root, key);
            out += qs::utf8_of_utf16(key) + ": " + (value ? qs::utf8_of_utf16(*value) : "(none)") + "\n";
        }
        if (const auto fixed = qs::fixed_versions(*root))
            out += "FILEVERSION: " + numbers_text(fixed->file) + "\nPRODUCTVERSION: " + numbers_text(fixed->product) + "\n";
        out += "version record language: " + std::to_string(versions.front()->language) + "\n";
    } else {
        out += "version record: (none)\n";
    }
    const auto strings = res.find(kStringType, ResName{kStringBlock, {}});
    if (!strings.empty()) {
        // The launcher's own reading of entry 1, so that this shows what it will open.
        out += "string 1: " + qs::string_table_entry(strings.front()->bytes, kChangelogEntry) + "\n";
    } else {
        out += "string 1: (none)\n";
    }
    const auto manifests = res.find(kManifestType, ResName{kManifestId, {}});
    const auto description = manifests.empty() ? std::nullopt : qs::manifest_description(manifests.front()->bytes);
    out += "manifest description: " + (description ? *description : std::string("(none)")) + "\n";
    for (const Resource* group : res.of_type(kIconGroupType)) {
        out += "icon group " + group->name.show() + ":";
        for (const std::uint16_t id : qs::icon_group_ids(group->bytes)) {
            const auto images = res.find(kIconImageType, ResName{id, {}});
            const qs::ImageShape s = images.empty() ? qs::ImageShape{} : qs::icon_image_shape(images.front()->bytes);
            out += s.valid ? " " + std::to_string(s.width) + "x" + std::to_string(s.height) + (s.png ? " PNG" : " BMP")
                           : " (image " + std::to_string(id) + " missing)";
        }
        out += "\n";
    }
    out += "signed: " + std::string(pe.signed_ ? "yes" : "no") + "\n";
    out += "version records: " + std::to_string(res.of_type(kVersionType).size()) + "\n";
    out += "string blocks: " + std::to_string(res.of_type(kStringType).size()) + "\n";
    out += "icon groups: " + std::to_string(res.of_type(kIconGroupType).size()) + "\n";
    const std::vector<std::string> twice = duplicates(res);
    out += "duplicates:" + std::string(twice.empty() ? " none" : "") + "\n";
    for (const std::string& d : twice) out += "  " + d + "\n";
    write(STD_OUTPUT_HANDLE, out);
    return 0;
}

// ---- Rebranding ---------------------------------------------------------------------------

struct Settings {
    std::optional<std::string> name, company, version, changelog;
    std::optional<std::wstring> icon;
    bool allow_large = false;
};

// Every option, once: how it is written, what it takes, and for a text the setting whose
// rules it must keep (those of the configure step).
enum class OptionKind { text, icon, flag };
struct Option {
    const char* name;
    OptionKind kind;
    std::optional<std::string> Settings::*text = nullptr;
    qs::ProductSetting setting = qs::ProductSetting::product_name;
};
const Option kOptions[] = {
    {"--name", OptionKind::text, &Settings::name, qs::ProductSetting::product_name},
    {"--company", OptionKind::text, &Settings::company, qs::ProductSetting::company_name},
    {"--version", OptionKind::text, &Settings::version, qs::ProductSetting::file_version},
    {"--changelog", OptionKind::text, &Settings::changelog, qs::ProductSetting::changelog_url},
    {"--icon", OptionKind::icon},
    {"--allow-large", OptionKind::flag},
};

// One small file beside the game: the bound of the unsigned launcher, as scripts/release keeps it.
constexpr std::size_t kLauncherBound = 262144;

struct Change {
    ResName type;
    ResName name;
    WORD language = 0;
    std::optional<std::string> bytes;  // nothing: delete the resource
};

std::optional<Failure> check_settings(const Settings& s, std::vector<IconImage>& icon) {
    // Every refused setting in one run, each on a line of its own, as the configure step says them.
    std::string all;
    for (const Option& o : kOptions) {
        if (o.kind != OptionKind::text || !(s.*o.text)) continue;
        const std::string& value = *(s.*o.text);
        if (const auto why = qs::setting_refusal(o.setting, value, std::string(o.name) + " ")) {
            const std::string given = "\"" + value + "\"";
            all += (all.empty() ? "" : "\nquillstone_brand: ") + std::string(o.name) + " " + given + " is refused: " + *why;
        }
    }
    if (!all.empty()) return refused(all);
    if (s.icon) {
        const std::optional<std::string> file = read_file(*s.icon);
        if (!file) return refused("--icon \"" + utf8(*s.icon) + "\" is refused: no such file; give the path of an .ico file");
        qs::IcoFile ico = qs::parse_ico(*file);
        if (!ico.error.empty())
            return refused("--icon \"" + utf8(*s.icon) + "\" is refused: " + ico.error +
                           "; convert the image to one holding 16, 32, 48 and 256 pixel images, the 256 pixel one "
                           "PNG-compressed (docs/mod-teams.md, \"A small icon\"; on Linux, scripts/team-icon zone.png zone.ico)");
        // Windows keeps a 256-pixel image as PNG; stored as a bitmap it alone is about 264 KiB.
        for (std::size_t i = 0; i < ico.images.size(); ++i) {
            const qs::ImageShape shape = qs::icon_image_shape(ico.images[i].data);
            if (shape.width >= 256 && !shape.png)
                write(STD_ERROR_HANDLE, "quillstone_brand: note: image " + std::to_string(i + 1) + " of the icon (" +
                                            std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                            ") is stored uncompressed, " + std::to_string(ico.images[i].data.size()) +
                                            " bytes; PNG-compressed it takes a small part of that\n");
        }
        icon = std::move(ico.images);
    }
    return std::nullopt;
}

// The one copy of a resource the launcher reads, or why there is not exactly one.
std::variant<const Resource*, Failure> only(const Resources& res, WORD type, const ResName& name, const std::string& in) {
    const auto found = res.find(type, name);
    if (found.empty()) return refused(in + " has no " + type_name(ResName{type, {}}) + " " + name.show() +
                                      ": it is not a QUILLSTONE launcher");
    if (found.size() > 1)
        return refused(in + " has its " + type_name(ResName{type, {}}) + " in " + std::to_string(found.size()) +
                       " languages: another tool added copies; start again from the released executable");
    return found.front();
}

// The one copy of a resource of `type` and `name`, changed: `edit` gives its new bytes
// from the old, or why it cannot.
template <typename Edit>
std::optional<Failure> edit_only(const Resources& res, WORD type, const ResName& name, const std::string& in,
                                 std::vector<Change>& changes, Edit edit) {
    const auto r = only(res, type, name, in);
    if (const Failure* f = std::get_if<Failure>(&r)) return *f;
    const Resource* found = std::get<const Resource*>(r);
    std::variant<std::string, Failure> edited = edit(found->bytes);
    if (const Failure* f = std::get_if<Failure>(&edited)) return *f;
    changes.push_back({ResName{type, {}}, found->name, found->language, std::get<std::string>(std::move(edited))});
    return std::nullopt;
}

// The version record with the name, the company and the version set.
std::variant<std::string, Failure> with_versions(const std::string& record, const Settings& s, const std::string& in) {
    std::optional<VersionNode> root = qs::parse_version_record(record);
    if (!root) return refused(in + "'s version record cannot be read");
    if (s.name)
        for (const char16_t* key : {u"ProductName", u"FileDescription", u"Comments"})
            qs::set_version_string(*root, key, qs::utf16_of_utf8(*s.name));
    if (s.company) qs::set_version_string(*root, u"CompanyName", qs::utf16_of_utf8(*s.company));
    if (s.version) {
        const auto numbers = *qs::version_numbers(*s.version);
        // Explorer shows the fixed numbers, --version the text: both say the same.
        if (!qs::set_fixed_versions(*root, numbers)) return refused(in + "'s version record has no fixed part");
        for (const char16_t* key : {u"FileVersion", u"ProductVersion"})
            qs::set_version_string(*root, key, qs::utf16_of_utf8(qs::version_text(numbers)));
    }
    return qs::version_record_bytes(*root);
}

// The manifest with the name as its description.
std::variant<std::string, Failure> with_description(const std::string& manifest, const std::string& name,
                                                    const std::string& in) {
    const auto edited = qs::with_manifest_description(manifest, name);
    if (!edited) return refused(in + "'s manifest has no <description>");
    return *edited;
}

// The icon group and its images. The group keeps its name and language; its images keep
// their ids where they can, new ones come after the highest id in use, and ids left over
// are removed.
std::optional<Failure> icon_changes(const Resources& res, const std::vector<IconImage>& icon, const std::string& in,
                                    std::vector<Change>& changes) {
    const auto r = only(res, kIconGroupType, ResName{0, kIconGroup}, in);
    if (const Failure* f = std::get_if<Failure>(&r)) return *f;
    const Resource* group = std::get<const Resource*>(r);
    const std::vector<std::uint16_t> old_ids = qs::icon_group_ids(group->bytes);
    std::uint16_t next = 0;
    std::map<std::uint16_t, WORD> image_language;
    for (const Resource* image : res.of_type(kIconImageType)) {
        next = std::max<std::uint16_t>(next, image->name.id);
        image_language[image->name.id] = image->language;
    }
    std::vector<std::uint16_t> ids;
    for (std::size_t i = 0; i < icon.size(); ++i) {
        const std::uint16_t id = i < old_ids.size() ? old_ids[i] : ++next;
        ids.push_back(id);
        const auto lang = image_language.find(id);
        changes.push_back({ResName{kIconImageType, {}}, ResName{id, {}},
                           lang != image_language.end() ? lang->second : group->language, icon[i].data});
    }
    for (std::size_t i = icon.size(); i < old_ids.size(); ++i) {
        const auto lang = image_language.find(old_ids[i]);
        if (lang != image_language.end())
            changes.push_back({ResName{kIconImageType, {}}, ResName{old_ids[i], {}}, lang->second, std::nullopt});
    }
    changes.push_back({ResName{kIconGroupType, {}}, group->name, group->language, qs::icon_group_bytes(icon, ids)});
    return std::nullopt;
}

// The resources that the settings change, each as it will be.
std::variant<std::vector<Change>, Failure> changes_for(const Resources& res, const Settings& s,
                                                      const std::vector<IconImage>& icon, const std::string& in) {
    if (res.of_type(kIconGroupType).size() > 1)
        return refused(in + " has " + std::to_string(res.of_type(kIconGroupType).size()) +
                       " icon groups: another tool added one; start again from the released executable");
    std::vector<Change> changes;
    std::optional<Failure> failure;
    using Edited = std::variant<std::string, Failure>;
    if (s.name || s.company || s.version)
        failure = edit_only(res, kVersionType, ResName{kVersionId, {}}, in, changes,
                            [&](const std::string& record) { return with_versions(record, s, in); });
    if (!failure && s.changelog)
        failure = edit_only(res, kStringType, ResName{kStringBlock, {}}, in, changes, [&](const std::string& block) {
            return Edited(qs::with_string_table_entry(block, kChangelogEntry, qs::utf16_of_utf8(*s.changelog)));
        });
    if (!failure && s.name)
        failure = edit_only(res, kManifestType, ResName{kManifestId, {}}, in, changes,
                            [&](const std::string& manifest) { return with_description(manifest, *s.name, in); });
    if (!failure && !icon.empty()) failure = icon_changes(res, icon, in, changes);
    if (failure) return *failure;
    return changes;
}

// Every resource of the input, each as it was or as `changes` make it, and the new ones.
std::vector<Change> final_resources(const Resources& res, const std::vector<Change>& changes) {
    std::vector<Change> all;
    std::vector<bool> used(changes.size(), false);
    for (const Resource& r : res.all()) {
        Change kept{r.type, r.name, r.language, r.bytes};
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const Change& c = changes[i];
            if (c.type == r.type && c.name == r.name && c.language == r.language) {
                kept.bytes = c.bytes;
                used[i] = true;
            }
        }
        if (kept.bytes) all.push_back(std::move(kept));
    }
    for (std::size_t i = 0; i < changes.size(); ++i)
        if (!used[i] && changes[i].bytes) all.push_back(changes[i]);
    return all;
}

std::optional<Failure> apply_changes(const std::wstring& path, const std::vector<Change>& resources) {
    // TRUE: the file's resources are written anew from `resources`, the whole set. Deleting
    // one through UpdateResourceW (null data) is lost under Wine, which reads the existing
    // resources only at EndUpdateResourceW and so puts the deleted ones back.
    const HANDLE update = BeginUpdateResourceW(path.c_str(), TRUE);
    if (update == nullptr) return windows_failed("quillstone_brand: BeginUpdateResourceW");
    for (const Change& c : resources) {
        if (!UpdateResourceW(update, c.type.ptr(), c.name.ptr(), c.language, const_cast<char*>(c.bytes->data()),
                             static_cast<DWORD>(c.bytes->size()))) {
            Failure f = windows_failed("quillstone_brand: UpdateResourceW of the " + type_name(c.type));
            EndUpdateResourceW(update, TRUE);  // discard: nothing is written
            return f;
        }
    }
    if (!EndUpdateResourceW(update, FALSE)) return windows_failed("quillstone_brand: EndUpdateResourceW");
    return std::nullopt;
}

// OUT's folder, where the temporary file is made so that the rename stays on one volume.
std::wstring folder_of(const std::wstring& full) {
    const std::size_t slash = full.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : full.substr(0, slash + 1);
}

// `in` and `out` are full paths. Nothing but OUT is ever written, and OUT only at the end, by
// renaming a file of this run's own over it: a refused or failed run leaves every file as
// it was.
std::optional<Failure> brand(const std::wstring& in, const std::string& in_text, const std::wstring& out,
                             const Settings& s) {
    std::vector<IconImage> icon;
    if (auto f = check_settings(s, icon)) return f;
    if (!s.name && !s.company && !s.version && !s.changelog && !s.icon)
        return refused("nothing to change: give at least one of --name, --company, --version, --changelog, --icon");
    const std::optional<std::string> bytes = read_file(in);
    if (!bytes) return windows_failed("quillstone_brand: cannot read " + in_text);
    const PeFacts pe = pe_facts(*bytes);
    if (!pe.executable) return refused(in_text + " is not a Windows executable");
    if (pe.signed_) return refused(in_text + " is signed: an edit would break the signature; remove the signature first; sign last");
    if (!pe.damaged.empty()) return refused(in_text + " is not a Windows executable as a whole: " + pe.damaged);
    if (pe.after_last != 0)
        return refused(in_text + " has " + std::to_string(pe.after_last) +
                       " bytes after its last section, which the resource functions would drop: give the launcher as "
                       "it was released");
    const Resources res(in);
    if (!res.loaded()) return windows_failed("quillstone_brand: cannot read the resources of " + in_text);
    // One copy of each, as the build writes them: of two copies Windows shows one by the
    // user's language, and a copy in the neutral language cannot be told from the user's
    // own when it is read (FindResourceExW takes language 0 as the thread's).
    if (const auto twice = duplicates(res); !twice.empty()) {
        std::string list;
        for (const std::string& d : twice) list += (list.empty() ? "" : "; ") + d;
        return refused(in_text + " holds more than one copy of a resource (" + list +
                       "): another tool added copies; start again from the released executable");
    }
    // Held now against writers: the bytes copied are the bytes whose resources were read.
    if (read_file(in) != bytes) return refused(in_text + " changed while it was read: run again when nothing writes it");
    auto planned = changes_for(res, s, icon, in_text);
    if (Failure* f = std::get_if<Failure>(&planned)) return *f;

    wchar_t temporary[MAX_PATH + 1] = {};
    if (GetTempFileNameW(folder_of(out).c_str(), L"qsb", 0, temporary) == 0)
        return windows_failed("quillstone_brand: cannot make a temporary file beside " + utf8(out));
    const std::wstring partial = temporary;
    const auto fail = [&](Failure f) {
        DeleteFileW(partial.c_str());
        return f;
    };
    if (same_file(partial, in)) return fail(refused("the temporary file " + utf8(partial) + " is " + in_text));
    if (!write_file(partial, *bytes)) return fail(windows_failed("quillstone_brand: cannot write " + utf8(partial)));
    if (auto f = apply_changes(partial, final_resources(res, std::get<std::vector<Change>>(planned)))) return fail(*f);
    // The resource-update functions keep the input's checksum: the written file gets its own.
    std::optional<std::string> written = read_file(partial);
    const auto checksum_at = written ? qs::pe_checksum_offset(*written) : std::nullopt;
    if (!checksum_at) return fail(windows_failed("quillstone_brand: cannot read " + utf8(partial) + " back"));
    const std::uint32_t checksum = qs::pe_checksum(*written, *checksum_at);
    for (std::size_t i = 0; i < 4; ++i) (*written)[*checksum_at + i] = static_cast<char>(checksum >> (8 * i) & 0xFF);
    if (written->size() > kLauncherBound && !s.allow_large) {
        const std::size_t icon_bytes = s.icon ? read_file(full_path(*s.icon)).value_or("").size() : 0;
        return fail(refused(
            "nothing was written: " + utf8(out) + " would be " + std::to_string(written->size()) +
            " bytes unsigned, over the bound of " + std::to_string(kLauncherBound) + " bytes (256 KiB)." +
            (s.icon ? "\nIts icon (" + utf8(*s.icon) + ") takes " + std::to_string(icon_bytes) + " bytes of it, " +
                          std::to_string(icon_bytes * 100 / written->size()) +
                          "%: an icon stays small when its 256-pixel image is PNG-compressed "
                          "(docs/mod-teams.md, \"Shipping it under your mod's name\")."
                    : std::string()) +
            "\nPass --allow-large to write it all the same."));
    }
    if (!write_file(partial, *written)) return fail(windows_failed("quillstone_brand: cannot write " + utf8(partial)));
    if (!MoveFileExW(partial.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(windows_failed("quillstone_brand: cannot rename " + utf8(partial) + " to " + utf8(out)));
    return std::nullopt;
}

constexpr const char* kUsage =
    "usage: quillstone_brand IN.exe OUT.exe [--name TEXT] [--company TEXT] [--version N.N.N.N]\n"
    "                        [--changelog URL] [--icon FILE.ico] [--allow-large]\n"
    "       quillstone_brand --show EXE\n"
    "Writes OUT.exe: IN.exe with the product's name (version record, manifest), company, version\n"
    "(text and fixed numbers), change-log address and icon changed together. IN.exe is never\n"
    "written. A signed IN.exe is refused: remove the signature first; sign last. An OUT.exe over\n"
    "256 KiB (a large icon) is not written unless --allow-large is given.\n";

int run(const std::vector<std::wstring>& args) {
    if (args.size() == 2 && args[0] == L"--show") return show(args[1]);
    if (args.empty() || args[0] == L"--help" || args[0] == L"/?") {
        write(args.empty() ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, kUsage);
        return args.empty() ? 2 : 0;
    }
    std::vector<std::wstring> files;
    Settings s;
    std::optional<Failure> failure;
    for (std::size_t i = 0; i < args.size() && !failure; ++i) {
        if (args[i].rfind(L"--", 0) != 0) {
            files.push_back(args[i]);
            continue;
        }
        const std::string name = utf8(args[i]);
        const Option* o = nullptr;
        for (const Option& known : kOptions)
            if (name == known.name) o = &known;
        if (o == nullptr) {
            failure = refused("unknown option " + name + "\n" + kUsage);
        } else if (o->kind == OptionKind::flag) {
            s.allow_large = true;
        } else if (i + 1 >= args.size()) {
            failure = refused(name + " needs a value");
        } else if (o->kind == OptionKind::icon ? s.icon.has_value() : (s.*o->text).has_value()) {
            failure = refused(name + " is given twice");
        } else if (o->kind == OptionKind::icon) {
            s.icon = args[++i];
        } else {
            s.*o->text = utf8(args[++i]);
        }
    }
    const bool two = files.size() == 2;
    // Full before any call: the file named is the file read, wherever the tool lies.
    const std::wstring in = two ? full_path(files[0]) : std::wstring();
    const std::wstring out = two ? full_path(files[1]) : std::wstring();
    const bool out_is_exe =
        out.size() > 4 && CompareStringOrdinal(out.c_str() + out.size() - 4, 4, L".exe", 4, TRUE) == CSTR_EQUAL;
    const bool out_is_in = two && same_file(in, out);
    if (!failure && !two) failure = refused(std::string("give IN.exe and OUT.exe\n") + kUsage);
    if (!failure && out_is_in) failure = refused("OUT.exe must be another file than IN.exe: the input is never written");
    if (!failure && !out_is_exe) failure = refused("OUT.exe must be a file name ending in .exe, not " + utf8(files[1]));
    if (!failure) failure = brand(in, utf8(files[0]), out, s);
    if (failure) {
        write(STD_ERROR_HANDLE, (failure->message.rfind("quillstone_brand:", 0) == 0 ? "" : "quillstone_brand: ") +
                                    failure->message + "\n");
        return failure->code;
    }
    write(STD_OUTPUT_HANDLE, "quillstone_brand: wrote " + utf8(files[1]) + "\n");
    return 0;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args;
    for (int i = 1; argv != nullptr && i < count; ++i) args.emplace_back(argv[i]);
    if (argv != nullptr) LocalFree(argv);
    return run(args);
}
