#pragma once
// The names of the kernel objects through which one program claims a folder: a mutex
// that says the folder is taken, and a small shared record of who took it.
#include <string>
#include <string_view>

namespace qs {

// The longest name, in UTF-16 units, kept readable; object names may not reach MAX_PATH.
inline constexpr std::size_t MAX_READABLE_OBJECT_NAME = 250;

struct FolderClaimNames {
    std::u16string mutex;
    std::u16string record;

    friend bool operator==(const FolderClaimNames&, const FolderClaimNames&) = default;
};

// `folder_key` is the folder's path as the OS compares paths (full, long form, upper-cased
// by the OS), so that every spelling of one folder gives the same names. The names live in
// the session's namespace ("Local\") and hold the path with "\" as "/" (a kernel object
// name may not hold "\"), or, when that would be longer than MAX_READABLE_OBJECT_NAME,
// a 64-bit hash of the path in hexadecimal instead.
FolderClaimNames folder_claim_names(std::u16string_view program, std::u16string_view folder_key);

}  // namespace qs
