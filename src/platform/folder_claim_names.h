#pragma once
// The names of the kernel objects through which one program claims a folder: a mutex
// that says the folder is taken, and a small shared record of who took it; and what the
// OS's answers mean when the claim is made.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/windows_numbers.h"

namespace qs {

// The longest name, in UTF-16 units, kept readable; object names may not reach MAX_PATH.
inline constexpr std::size_t MAX_READABLE_OBJECT_NAME = 250;

struct FolderClaimNames {
    std::u16string mutex;
    std::u16string record;

    friend bool operator==(const FolderClaimNames&, const FolderClaimNames&) = default;
};

// `folder_key` names the folder the same way whatever path leads to it: its final path as
// the OS resolves it, or its identity (folder_identity_key) where that cannot be had, or,
// when the folder cannot be opened, its path as the OS compares paths (full, long form,
// upper-cased by the OS). The names live in the session's namespace ("Local\") and hold the
// key with "\" as "/" (a kernel object name may not hold "\"), or, when that would be longer
// than MAX_READABLE_OBJECT_NAME, a 64-bit hash of the key in hexadecimal instead.
FolderClaimNames folder_claim_names(std::u16string_view program, std::u16string_view folder_key);

// A folder's identity on this computer: the serial number of its volume and its file ID
// there, as "ID:" and both in hexadecimal. A drive letter made with subst, a mapped drive
// or a junction reaches the same folder by another path, and gives the same key. No path
// starts with "ID:", so the two kinds of key never meet.
std::u16string folder_identity_key(std::uint64_t volume_serial, const std::array<std::uint8_t, 16>& file_id);

// What a start learnt from making its claim.
enum class ClaimVerdict {
    ours,   // this process holds the folder: it goes on
    taken,  // another launcher holds it: this one starts nothing
};


// `create_error` is 0 when the mutex was created or opened, else the Windows error code;
// `wait_result` is then the result of a wait on it with no time-out. An existing mutex that
// this process may not open belongs to a launcher with other rights (one run as
// administrator): the folder is taken. A mutex whose last holder was killed passes to this
// process. Any other failure leaves the claim broken, and a broken claim never keeps the
// player from the game.
ClaimVerdict claim_verdict(std::uint32_t create_error, std::uint32_t wait_result);

}  // namespace qs
