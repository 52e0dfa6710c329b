#pragma once
// Windows' own numbers that the portable code tells apart, each named once. Portable code
// cannot include the SDK, so they are written here, and src/platform/win/windows_numbers_check.cpp
// holds each to the SDK's value where the SDK names it.
#include <cstdint>

namespace qs {

// Windows error codes (GetLastError).
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND_CODE = 2;
inline constexpr std::uint32_t ERROR_PATH_NOT_FOUND_CODE = 3;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED_CODE = 5;
inline constexpr std::uint32_t ERROR_GEN_FAILURE_CODE = 31;
inline constexpr std::uint32_t ERROR_SHARING_VIOLATION_CODE = 32;
inline constexpr std::uint32_t ERROR_LOCK_VIOLATION_CODE = 33;
inline constexpr std::uint32_t ERROR_FILE_TOO_LARGE_CODE = 223;
inline constexpr std::uint32_t ERROR_ELEVATION_REQUIRED_CODE = 740;
inline constexpr std::uint32_t ERROR_CANCELLED_CODE = 1223;  // the player declined the consent prompt
// What Windows says when it refuses to run a file it does not trust.
inline constexpr std::uint32_t ERROR_VIRUS_INFECTED_CODE = 225;
inline constexpr std::uint32_t ERROR_VIRUS_DELETED_CODE = 226;
inline constexpr std::uint32_t ERROR_ACCESS_DISABLED_BY_POLICY_CODE = 1260;
inline constexpr std::uint32_t ERROR_SYSTEM_INTEGRITY_POLICY_VIOLATION_CODE = 4551;  // Smart App Control, App Control

// Results of a wait (WaitForSingleObject).
inline constexpr std::uint32_t WAIT_OBJECT_0_CODE = 0;
inline constexpr std::uint32_t WAIT_ABANDONED_CODE = 0x80;
inline constexpr std::uint32_t WAIT_TIMEOUT_CODE = 0x102;
inline constexpr std::uint32_t WAIT_FAILED_CODE = 0xFFFFFFFF;

// Exit codes that a process's end may carry.
inline constexpr std::uint32_t STATUS_CONTROL_C_EXIT_CODE = 0xC000013A;  // Ctrl+C, or the end of the session
inline constexpr std::uint32_t CPP_EXCEPTION_CODE = 0xE06D7363;          // an unhandled C++ exception ("msc")

// Virtual keys.
inline constexpr int VK_F4_KEY = 0x73;
inline constexpr int VK_LCONTROL_KEY = 0xA2;  // left Ctrl
inline constexpr int VK_RMENU_KEY = 0xA5;     // right Alt

}  // namespace qs
