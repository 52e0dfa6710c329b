#include "platform/product_identity.h"

#include <windows.h>

namespace qs {
namespace {

// A resource of this executable as bytes; empty when it has none. kernel32 only: version.dll
// is not one of Windows' known DLLs, so a copy of it beside the launcher would be loaded.
std::string_view own_resource(const wchar_t* type, unsigned id) {
    const HMODULE self = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(self, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    // The resource stays mapped with the module: nothing to unlock or free.
    return {static_cast<const char*>(bytes), SizeofResource(self, found)};
}

}  // namespace

const ProductIdentity& product_identity() {
    static const ProductIdentity id =
        product_identity_from(own_resource(MAKEINTRESOURCEW(16), 1),  // RT_VERSION, VS_VERSION_INFO
                              own_resource(MAKEINTRESOURCEW(6), CHANGELOG_URL_STRING / 16 + 1));  // RT_STRING
    return id;
}

}  // namespace qs
