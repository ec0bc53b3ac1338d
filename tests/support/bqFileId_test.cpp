// Files told apart by what they are: every spelling of one file, or of one
// name not made yet, is the same file; nothing else is.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/bqFileId.h"
#include "tests/common/tempDir.h"

namespace {

class FileId : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without links of its own, so that resolved paths compare as text.
        char resolved[PATH_MAX];
        ASSERT_NE(realpath(m_tmp.path().c_str(), resolved), nullptr);
        m_dir = resolved;
        ASSERT_EQ(mkdir((m_dir + "/sub").c_str(), 0700), 0);
        std::ofstream(m_dir + "/sub/file") << "x";
        std::ofstream(m_dir + "/sub/other") << "y";
        ASSERT_EQ(link((m_dir + "/sub/file").c_str(), (m_dir + "/hard").c_str()), 0);
        ASSERT_EQ(symlink("sub/file", (m_dir + "/toFile").c_str()), 0);
        ASSERT_EQ(symlink("sub/missing", (m_dir + "/dangling").c_str()), 0);
        ASSERT_EQ(symlink("dangling", (m_dir + "/chain").c_str()), 0);
        ASSERT_EQ(symlink("sub", (m_dir + "/toDir").c_str()), 0);
        ASSERT_NE(getcwd(resolved, sizeof resolved), nullptr);
        m_home = resolved;
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(m_home.c_str()), 0); }
    bool same(const std::string& a, const std::string& b)
    {
        return bqSameFile(bqFileIdOf(a.c_str()), bqFileIdOf(b.c_str()));
    }

    TempDir m_tmp{"lumetra_fileid"};
    std::string m_dir;
    std::string m_home;  // the working directory before the test
};

}  // namespace

TEST_F(FileId, EverySpellingOfOneFileOrOneNameIsTheSame)
{
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {"sub/file", m_dir + "/sub/file", true},
        {"sub/file", m_dir + "//sub/./file", true},
        {"sub/file", "toDir/file", true},
        {"sub/file", "toFile", true},
        {"sub/file", "hard", true},
        // Names not made yet: the place a write would make them.
        {"sub/missing", "dangling", true},
        {"sub/missing", "chain", true},
        {"sub/missing", "toDir/../sub/missing", true},
        {"sub/missing", "sub/file", false},
        {"sub/file", "sub/other", false},
        {"dangling", "sub/other", false},
        {"sub/missing", "missing", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(same(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST_F(FileId, AWriteThroughALinkLandsWhereTheLinkLeads)
{
    const bqFileId chain = bqFileIdOf("chain");
    EXPECT_FALSE(chain.exists);
    ASSERT_TRUE(chain.placed);
    EXPECT_EQ(chain.target, m_dir + "/sub/missing");
    EXPECT_EQ(bqFileIdOf("toFile").target, m_dir + "/sub/file");
    // A directory that is not there leaves no place to make a file in.
    EXPECT_FALSE(bqFileIdOf("none/file").placed);
    EXPECT_FALSE(bqFileIdOf("sub/").placed);
}
