#include "platform/folder_claim_names.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace qs {
namespace {

TEST(FolderClaimNames, ReadablePathInTheSessionNamespaceWithoutBackslashes) {
    EXPECT_EQ(folder_claim_names(u"Quillstone", u"C:\\GAMES\\QUILLSTONE"),
              (FolderClaimNames{u"Local\\Quillstone.claim:C:/GAMES/QUILLSTONE",
                                u"Local\\Quillstone.record:C:/GAMES/QUILLSTONE"}));
    // Non-ASCII folders stay as they are: the names are UTF-16.
    EXPECT_EQ(folder_claim_names(u"Q", u"D:\\ИГРЫ").mutex, u"Local\\Q.claim:D:/ИГРЫ");
}

TEST(FolderClaimNames, LongPathsAreHashedToFitAndStayApart) {
    const std::u16string deep = u"C:\\" + std::u16string(300, u'A');
    std::set<std::u16string> seen;
    for (const std::u16string& key : {deep, deep + u"B", deep.substr(0, 290) + u"\\" + deep.substr(291),
                                      std::u16string(u"\\\\?\\") + deep,
                                      // А (U+0410) and Đ (U+0110) differ only in their high byte.
                                      deep + u"\u0410", deep + u"\u0110"}) {
        const FolderClaimNames names = folder_claim_names(u"Quillstone", key);
        EXPECT_LE(names.record.size(), MAX_READABLE_OBJECT_NAME);
        EXPECT_EQ(names.mutex.find(u'\\', 6), std::u16string::npos);
        EXPECT_EQ(names.record.substr(0, 25), u"Local\\Quillstone.record:#");
        EXPECT_EQ(folder_claim_names(u"Quillstone", key), names) << "the same folder, the same names";
        EXPECT_TRUE(seen.insert(names.mutex).second) << "two folders, one name";
    }
}

TEST(FolderClaimNames, TheLongestReadableNameIsKeptAndOneMoreIsHashed) {
    const std::u16string program = u"Q";
    const std::size_t fits = MAX_READABLE_OBJECT_NAME - std::u16string(u"Local\\Q.record:").size();
    EXPECT_EQ(folder_claim_names(program, std::u16string(fits, u'A')).record.size(), MAX_READABLE_OBJECT_NAME);
    EXPECT_NE(folder_claim_names(program, std::u16string(fits + 1, u'A')).record.find(u'#'), std::u16string::npos);
}

TEST(FolderIdentityKey, VolumeAndFileIdInHexadecimal) {
    std::array<std::uint8_t, 16> id{};
    id[0] = 0x2A;
    id[15] = 0xF0;
    EXPECT_EQ(folder_identity_key(0x00000000DEADBEEFu, id), u"ID:00000000DEADBEEF:2A0000000000000000000000000000F0");
    // The same file ID on another volume is another folder.
    EXPECT_NE(folder_identity_key(1, id), folder_identity_key(2, id));
    // Readable in the names, which never grow past the limit.
    const FolderClaimNames names = folder_claim_names(u"QuillstoneModLauncher", folder_identity_key(~0ull, id));
    EXPECT_EQ(names.mutex, u"Local\\QuillstoneModLauncher.claim:ID:FFFFFFFFFFFFFFFF:2A0000000000000000000000000000F0");
}

struct VerdictCase {
    const char* name;
    std::uint32_t create_error;
    std::uint32_t wait_result;
    ClaimVerdict expected;
};

class Verdict : public testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, TakenOnlyWhenAnotherLauncherHoldsItOrMayNotBeOpened) {
    EXPECT_EQ(claim_verdict(GetParam().create_error, GetParam().wait_result), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Verdict,
    testing::ValuesIn(std::vector<VerdictCase>{
        {"created_and_owned", 0, WAIT_OBJECT_0_CODE, ClaimVerdict::ours},
        {"holder_was_killed", 0, WAIT_ABANDONED_CODE, ClaimVerdict::ours},
        {"held_by_a_running_launcher", 0, WAIT_TIMEOUT_CODE, ClaimVerdict::taken},
        // An elevated launcher's mutex, as an ordinary start meets it on Windows.
        {"access_denied_is_an_elevated_holder", ERROR_ACCESS_DENIED_CODE, WAIT_FAILED_CODE, ClaimVerdict::taken},
        // Broken claims never keep the player from the game.
        {"wait_failed", 0, WAIT_FAILED_CODE, ClaimVerdict::ours},
        {"name_taken_by_another_kind_of_object", 6, WAIT_FAILED_CODE, ClaimVerdict::ours},  // ERROR_INVALID_HANDLE
        {"no_system_resources", 1450, WAIT_FAILED_CODE, ClaimVerdict::ours},
        {"no_session_namespace", 3, WAIT_FAILED_CODE, ClaimVerdict::ours},  // ERROR_PATH_NOT_FOUND
    }),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qs
