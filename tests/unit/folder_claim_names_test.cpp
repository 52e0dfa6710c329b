#include "platform/folder_claim_names.h"

#include <gtest/gtest.h>

#include <set>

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

}  // namespace
}  // namespace qs
