// Holds the portable names of Windows' numbers to the SDK's. MinGW-w64's SDK (version 10)
// does not name ERROR_ELEVATION_REQUIRED, ERROR_VIRUS_INFECTED, ERROR_VIRUS_DELETED or
// ERROR_SYSTEM_INTEGRITY_POLICY_VIOLATION; Microsoft's winerror.h gives them as 740, 225, 226
// and 4551, and each is checked here as soon as the SDK names it.
#include <windows.h>

#include "platform/windows_numbers.h"

static_assert(qs::ERROR_FILE_NOT_FOUND_CODE == ERROR_FILE_NOT_FOUND);
static_assert(qs::ERROR_PATH_NOT_FOUND_CODE == ERROR_PATH_NOT_FOUND);
static_assert(qs::ERROR_ACCESS_DENIED_CODE == ERROR_ACCESS_DENIED);
static_assert(qs::ERROR_SHARING_VIOLATION_CODE == ERROR_SHARING_VIOLATION);
static_assert(qs::ERROR_LOCK_VIOLATION_CODE == ERROR_LOCK_VIOLATION);
static_assert(qs::ERROR_GEN_FAILURE_CODE == ERROR_GEN_FAILURE);
static_assert(qs::ERROR_FILE_TOO_LARGE_CODE == ERROR_FILE_TOO_LARGE);
static_assert(qs::ERROR_CANCELLED_CODE == ERROR_CANCELLED);
static_assert(qs::ERROR_ACCESS_DISABLED_BY_POLICY_CODE == ERROR_ACCESS_DISABLED_BY_POLICY);
#ifdef ERROR_ELEVATION_REQUIRED
static_assert(qs::ERROR_ELEVATION_REQUIRED_CODE == ERROR_ELEVATION_REQUIRED);
#endif
#ifdef ERROR_VIRUS_INFECTED
static_assert(qs::ERROR_VIRUS_INFECTED_CODE == ERROR_VIRUS_INFECTED);
#endif
#ifdef ERROR_VIRUS_DELETED
static_assert(qs::ERROR_VIRUS_DELETED_CODE == ERROR_VIRUS_DELETED);
#endif
#ifdef ERROR_SYSTEM_INTEGRITY_POLICY_VIOLATION
static_assert(qs::ERROR_SYSTEM_INTEGRITY_POLICY_VIOLATION_CODE == ERROR_SYSTEM_INTEGRITY_POLICY_VIOLATION);
#endif
static_assert(qs::WAIT_OBJECT_0_CODE == WAIT_OBJECT_0);
static_assert(qs::WAIT_ABANDONED_CODE == WAIT_ABANDONED);
static_assert(qs::WAIT_TIMEOUT_CODE == WAIT_TIMEOUT);
static_assert(qs::WAIT_FAILED_CODE == WAIT_FAILED);
static_assert(qs::STATUS_CONTROL_C_EXIT_CODE == static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
static_assert(qs::VK_F4_KEY == VK_F4);
static_assert(qs::VK_LCONTROL_KEY == VK_LCONTROL);
static_assert(qs::VK_RMENU_KEY == VK_RMENU);
