#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <filesystem>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "support/bqIniFile.h"
#include "inputTestSupport.h"
#include "tests/common/seamCommand.h"
#include "tests/common/streamCapture.h"

namespace {

using inputtest::readWholeFile;
using inputtest::writeWholeFile;

// CRLF line ends throughout; kept in the source so that no checkout
// setting can change them.
const char kInput[] = "orphan=before any section\r\n"
                      "// a comment line\r\n"
                      "[Lumetra]\r\n"
                      "method = auto // timing method\r\n"
                      "  loops=100\r\n"
                      "bare\r\n"
                      "\r\n"
                      "[tvkmAdd_mm_32f]\r\n"
                      "size=8x8\r\n"
                      "expr=a=b\r\n"
                      "size=16x16   // the later value wins, the first place stays\r\n"
                      "x=b[c]\r\n"
                      "[ Lumetra ]\r\n"
                      "loops=200\r\n"
                      "extra=1\r\n"
                      "[lumetra]\r\n"
                      "k=v\r\n"
                      "empty=\r\n"
                      "=novalue\r\n";

class IniFileTest : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(IniFileTest, ReadsSectionsKeysAndCommentsOfACrlfFile)
{
    const std::string path = dir.file("in.ini");
    writeWholeFile(path, kInput);
    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), false));

    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Lumetra", "method", "auto"},
        {"Lumetra", " loops ", "200"},  // key trimmed; repeated section merged
        {"Lumetra", "bare", "~~~"},
        {"Lumetra", "extra", "1"},
        {"Lumetra", "orphan", "default"},  // lines before the first section are no items
        {"tvkmAdd_mm_32f", "size", "16x16"},
        {"tvkmAdd_mm_32f", "expr", "a=b"},
        {"tvkmAdd_mm_32f", "x", "default"},  // a=b[c] opened section c instead
        {"lumetra", "loops", "default"},     // section names are case-sensitive
        {"lumetra", "empty", ""},
        {"lumetra", "", "novalue"},
        {"Missing", "method", "default"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ini.read(c.section, c.key, "default").c_str(), c.expected)
            << c.section << " / '" << c.key << "'";

    EXPECT_TRUE(ini.sectionExist("c"));
    EXPECT_FALSE(ini.sectionExist(" Lumetra "));
    ASSERT_NE(ini.getSectionValues("tvkmAdd_mm_32f"), nullptr);
    EXPECT_EQ(ini.getSectionValues("tvkmAdd_mm_32f")->count(), 2);
    EXPECT_TRUE(ini.valueExist("lumetra", "k"));
}

TEST_F(IniFileTest, WriteBackMatchesGoldenFileAndRoundTrips)
{
    const std::string path = dir.file("rt.ini");
    writeWholeFile(path, kInput);
    {
        bqIniFile ini;
        ASSERT_TRUE(ini.open(path.c_str(), true));
        ini.write("Lumetra", "method", "manual", "ignored: the read item keeps its empty comment");
        ini.write("tvkmAdd_mm_32f", "count", "4", "valid: 1..1000");
        ini.write("tvkmAdd_mm_32f");            // exists: nothing changes
        ini.write("c", "  spaced  ", "v", "");  // key trimmed
        ini.write("New", "n", "1", "valid: 1..9");
        ini.write("New", "", "lost", "");  // empty key: section only
        ASSERT_TRUE(ini.close());
        EXPECT_FALSE(ini.sectionExist("Lumetra"));
    }
    const std::string golden = readWholeFile(LUMETRA_TEST_DATA "/roundtrip.ini.golden");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(readWholeFile(path), golden);

    // What was written reads back to the same text, comments and all, so a
    // second write-back leaves the file as it is.
    const auto written = fileIdentity(path);
    {
        bqIniFile ini;
        ASSERT_TRUE(ini.open(path.c_str(), true));
        EXPECT_STREQ(ini.read("tvkmAdd_mm_32f", "count", "").c_str(), "4");
        ASSERT_TRUE(ini.close());
    }
    EXPECT_EQ(readWholeFile(path), golden);
    EXPECT_EQ(fileIdentity(path), written);
}

TEST_F(IniFileTest, MissingFileIsCreatedInWriteModeOnly)
{
    const std::string path = dir.file("new.ini");
    {
        bqIniFile reader;
        EXPECT_FALSE(reader.open(path.c_str(), false));
        EXPECT_NE(access(path.c_str(), F_OK), 0);
    }
    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), true));
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
    EXPECT_EQ(readWholeFile(path), "");
    ini.write("S", "a", "1", "c");
    ASSERT_TRUE(ini.close());
    EXPECT_EQ(readWholeFile(path), "\n[S]\na=1\t// c\n");
}

// The lines before the first section of a file read earlier went on into
// the next file that the same model opened.
TEST_F(IniFileTest, ModelOpenedAgainHoldsTheNewFileAlone)
{
    const std::string first = dir.file("first.ini");
    const std::string second = dir.file("second.ini");
    writeWholeFile(first, "first's header\n[A]\na=1\n");
    writeWholeFile(second, "second's header\n[B]\nb=2 // mine\n");
    bqIniFile ini;
    ASSERT_TRUE(ini.open(first.c_str(), true));
    ASSERT_TRUE(ini.open(second.c_str(), true));
    ini.write("B", "b", "3", "");
    ASSERT_TRUE(ini.close());
    EXPECT_EQ(readWholeFile(second), "second's header\n\n[B]\nb=3\t// mine\n");
    EXPECT_EQ(readWholeFile(first), "first's header\n[A]\na=1\n");
}

TEST_F(IniFileTest, ReadModeAndUnclosedModelNeverTouchTheFile)
{
    const std::string path = dir.file("keep.ini");
    writeWholeFile(path, kInput);
    {
        bqIniFile ini;
        ASSERT_TRUE(ini.open(path.c_str(), false));
        ini.write("Lumetra", "method", "manual", "");
        EXPECT_TRUE(ini.close());
    }
    {
        bqIniFile ini;  // write mode, but released without close()
        ASSERT_TRUE(ini.open(path.c_str(), true));
        ini.write("Lumetra", "method", "manual", "");
    }
    EXPECT_EQ(readWholeFile(path), kInput);
}

TEST_F(IniFileTest, BareKeysAndDeletionWriteBackAsExpected)
{
    const std::string path = dir.file("edit.ini");
    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), true));
    ini.write("A", "flag");
    ini.write("A", "gone", "1", "");
    ini.write("B", "x", "2", "");
    ini.deleteKey("A", "gone");
    ini.eraseSection("B");
    EXPECT_STREQ(ini.read("A", "flag", "").c_str(), "~~~");
    EXPECT_FALSE(ini.sectionExist("B"));
    ASSERT_TRUE(ini.close());
    EXPECT_EQ(readWholeFile(path), "\n[A]\nflag\n");
}

TEST(IniFileLine, SectionAndValueSplitting)
{
    bqString name;
    EXPECT_TRUE(bqIniFile::getSection("a=b[c]", name));
    EXPECT_STREQ(name.c_str(), "c");
    EXPECT_TRUE(bqIniFile::getSection("[ Add ]x]", name));
    EXPECT_STREQ(name.c_str(), " Add ");
    EXPECT_FALSE(bqIniFile::getSection("]a[", name));
    EXPECT_FALSE(bqIniFile::getSection("[open", name));

    bqString key, value;
    EXPECT_TRUE(bqIniFile::getValue(" key = a=b", key, value));
    EXPECT_STREQ(key.c_str(), " key ");
    EXPECT_STREQ(value.c_str(), " a=b");
    EXPECT_TRUE(bqIniFile::getValue("name", key, value));
    EXPECT_STREQ(key.c_str(), "name");
    EXPECT_STREQ(value.c_str(), "~~~");
}

// A write-back that fails is reported on the message stream and returned.
TEST_F(IniFileTest, FailedWriteBackIsReported)
{
    StreamCapture<bqOStream> log(g_ostrm);

    const std::string gone = dir.file("sub");
    ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
    const std::string path = gone + "/p.ini";
    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), true));
    ini.write("S", "a", "1", "");
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    EXPECT_FALSE(ini.close());
    EXPECT_NE(
        log.text().find("-- Can't write file " + path + ": No such file or directory\n"), std::string::npos)
        << log.text();
}

// The rewrite used to truncate the file in place: a write that failed part
// way (here a file size limit) left a file cut mid-line.  Now the old file
// stays whole, and the failure is reported.
TEST_F(IniFileTest, WriteBackThatFailsPartWayLeavesTheOldFileWhole)
{
    const std::string path = dir.file("big.ini");
    std::string old;
    for (int i = 0; i < 3000; ++i)
        old += "[tvkmFunc" + std::to_string(i) + "]\nNumLoops=10\n";
    writeWholeFile(path, old);

    EXPECT_EXIT(
        {
            bqIniFile ini;
            if (!ini.open(path.c_str(), true))
                _exit(3);
            for (int i = 0; i < 3000; ++i)
                ini.write(("tvkmFunc" + std::to_string(i)).c_str(), "Method", "Manual", "");
            struct rlimit limit;
            limit.rlim_cur = limit.rlim_max = 50 * 512;
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(ini.close() ? 0 : 4);
        },
        testing::ExitedWithCode(4), "");
    EXPECT_EQ(readWholeFile(path), old);
    // No temporary file is left beside it.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        entries += entry.path().filename().string().rfind("big.ini", 0) == 0;
    EXPECT_EQ(entries, 1);
}

// A write-back through a symbolic link rewrites the file the link names, in
// that file's directory, and the link stays; a link to a device (it used to
// be written through and fail at the end) or to nothing is refused at open.
TEST_F(IniFileTest, WriteBackGoesThroughASymbolicLinkToItsTarget)
{
    ASSERT_EQ(mkdir(dir.file("real").c_str(), 0700), 0);
    const std::string target = dir.file("real/target.ini");
    const std::string link = dir.file("link.ini");
    writeWholeFile(target, "\n[S]\na=0\n");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    {
        bqIniFile ini;
        ASSERT_TRUE(ini.open(link.c_str(), true));
        EXPECT_EQ(ini.read("S", "a", ""), bqString("0"));
        ini.write("S", "a", "1", "");
        EXPECT_TRUE(ini.close());
    }
    EXPECT_EQ(readWholeFile(target), "\n[S]\na=1\n");
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // The old text kept beside the target, no temporary file left anywhere.
    EXPECT_EQ(readWholeFile(target + ".bak"), "\n[S]\na=0\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("real")), {}), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    StreamCapture<bqOStream> log(g_ostrm);
    const struct {
        const char* points;
        const char* reason;
    } refused[] = {{"/dev/full", "not a regular file"},
        {"/nonexistent-lumetra/x.ini", "a symbolic link to a missing file"}};
    for (const auto& r : refused) {
        const std::string other = dir.file("other.ini");
        unlink(other.c_str());
        ASSERT_EQ(symlink(r.points, other.c_str()), 0);
        bqIniFile ini;
        EXPECT_FALSE(ini.open(other.c_str(), true)) << r.points;
        EXPECT_FALSE(ini.isWriteMode());
        EXPECT_NE(log.text().find("-- Can't open file " + other + " to write: " + r.reason + "\n"),
            std::string::npos)
            << log.text();
    }
}

// The write-back used to drop every comment and the lines before the first
// section (and kept them only in a backup that the next write-back
// replaced).  It writes back every line that it does not change now, keeps
// a backup only where it changes or drops one, and says so; its own text
// reads back to the same text, which a second write-back leaves alone.
TEST_F(IniFileTest, WriteBackKeepsEveryLineItDoesNotChange)
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        long changed;  // lines changed or dropped: a backup is kept, and said
    } const cases[] = {
        {"a header and a comment before the first section",
            "Settings of the nightly run\n// by hand\n[S]\na=1\n",
            "Settings of the nightly run\n// by hand\n\n[S]\na=1\nnew=2\t// added\n", 0},
        {"a comment after a section's name", "[S] // the common one\na=1\n",
            "\n[S]\t// the common one\na=1\nnew=2\t// added\n", 0},
        {"comment lines between items", "[S]\nb=0\n// about a\n  //\na=1\n// last\n",
            "\n[S]\nb=0\n// about a\n  //\na=1\n// last\nnew=2\t// added\n", 0},
        {"a comment after a value kept", "[S]\n a = 1   // mine\n", "\n[S]\na=1\t// mine\nnew=2\t// added\n",
            0},
        {"a comment after a value changed", "[S]\na=7 // mine\n", "\n[S]\na=1\t// mine\nnew=2\t// added\n",
            1},
        {"a key given twice", "[S]\na=0\na=1\n", "\n[S]\na=1\nnew=2\t// added\n", 1},
        {"a key given twice, both values changed", "[S]\na=7\na=8 // x\n",
            "\n[S]\na=1\n// x\nnew=2\t// added\n", 2},
        {"CRLF line ends", "// head\r\n[S]\r\n// note\r\na=1 // mine\r\n",
            "// head\n\n[S]\n// note\na=1\t// mine\nnew=2\t// added\n", 0},
        {"spacing only", "[ S ]\n\n  a = 1  \n\n", "\n[S]\na=1\nnew=2\t// added\n", 0},
        {"a repeated section", "[S]\na=1\n[T]\nt=1\n[S] // again\nb=2\n",
            "\n[S]\na=1\n// again\nb=2\nnew=2\t// added\n\n[T]\nt=1\n", 1},
        {"text beside a section's brackets", "x=y [S]\na=1\n", "\n[S]\na=1\nnew=2\t// added\n", 1},
        {"text beside the brackets, then the section's own line", "x [S]\na=1\n[S]\nb=2\n",
            "\n[S]\na=1\nb=2\nnew=2\t// added\n", 1},
        {"not an ini file at all", "Dear diary,\ntoday nothing happened.\n",
            "Dear diary,\ntoday nothing happened.\n\n[S]\na=1\t// 1..9\nnew=2\t// added\n", 0},
        {"the write-back's own text", "\n[S]\na=1\t// 1..9\nnew=2\t// added\n",
            "\n[S]\na=1\t// 1..9\nnew=2\t// added\n", 0},
    };
    // The run: a value it uses and one it adds, each with its valid-values
    // text (blanks around them are no part of them).
    const auto writeBack = [](const std::string& path) {
        StreamCapture<bqOStream> log(g_ostrm);
        bqIniFile ini;
        EXPECT_TRUE(ini.open(path.c_str(), true));
        ini.write("S", "a", "1", "1..9");
        ini.write("S", "new", " 2 ", "added ");
        EXPECT_TRUE(ini.close());
        return log.text();
    };
    const std::string path = dir.file("f.ini");
    const std::string bak = path + ".bak";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(bak.c_str());
        writeWholeFile(path, c.before);
        const auto before = fileIdentity(path);

        const std::string said = writeBack(path);
        EXPECT_EQ(readWholeFile(path), c.after);
        const std::string kept = "-- The old " + path + " is kept as " + bak + ": the write-back changed "
            + std::to_string(c.changed) + " of its lines\n";
        EXPECT_EQ(said.find(c.changed > 0 ? kept : "is kept as") != std::string::npos, c.changed > 0) << said;
        EXPECT_EQ(access(bak.c_str(), F_OK) == 0, c.changed > 0);
        if (c.changed > 0) {
            EXPECT_EQ(readWholeFile(bak), c.before);
        }
        // A text that is the file's own already is not written at all.
        EXPECT_EQ(fileIdentity(path) == before, std::string(c.before) == c.after);

        // The same write-back again: nothing changes, not even the backup.
        const auto written = fileIdentity(path);
        const auto backup = fileIdentity(bak);
        const std::string again = writeBack(path);
        EXPECT_EQ(readWholeFile(path), c.after);
        EXPECT_EQ(fileIdentity(path), written);
        EXPECT_EQ(fileIdentity(bak), backup);
        EXPECT_EQ(again.find("is kept as"), std::string::npos) << again;
    }
}

// An access control list as the file system stores it: one named user
// beside the owner, group, mask and others entries.
std::string accessControlList()
{
    const struct {
        uint16_t tag, perm;
        uint32_t id;
    } entries[] = {{0x01, 6, ~0u}, {0x02, 4, 4444}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
    const uint32_t version = 2;
    std::string value(reinterpret_cast<const char*>(&version), sizeof version);
    for (const auto& e : entries) {
        value.append(reinterpret_cast<const char*>(&e.tag), 2);
        value.append(reinterpret_cast<const char*>(&e.perm), 2);
        value.append(reinterpret_cast<const char*>(&e.id), 4);
    }
    return value;
}

const char* const kAcl = "system.posix_acl_access";

std::string attribute(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? "(none)" : std::string(value, size_t(size));
}

// Whether the scratch directory's file system takes the attribute; says so
// when it does not.
bool takesAttribute(const TempDir& dir, const char* name, const std::string& value)
{
    const std::string probe = dir.file("probe");
    writeWholeFile(probe, "");
    const bool takes = setxattr(probe.c_str(), name, value.data(), value.size(), 0) == 0;
    if (!takes)
        std::cout << "[   NOTE   ] " << dir.path() << " takes no " << name << " attribute (" << std::strerror(errno)
                  << "): not checked\n";
    unlink(probe.c_str());
    return takes;
}

// The rewrite puts a new file in the old one's place, and that file used to
// be the runner's (root's, in a run as root), without the old file's
// extended attributes.  It is given the old file's owner, group, mode (the
// set-ID bits included, which a change of owner clears) and attributes now,
// an access control list among them, but not the system's own (trusted.*);
// the backup is the old file itself and keeps everything.
TEST_F(IniFileTest, RewriteKeepsWhoseFileItIs)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user and group takes root";
    const uid_t owner = 4242;
    const gid_t group = 4343;
    const mode_t mode = 06750;
    const std::string acl = accessControlList();
    const bool user = takesAttribute(dir, "user.lumetra", "x");
    const bool listed = takesAttribute(dir, kAcl, acl);
    const bool trusted = takesAttribute(dir, "trusted.lumetra", "x");

    struct Case {
        const char* name;
        const char* before;
        bool backup;
    } const cases[] = {
        {"nothing changed", "\n[S]\na=1\n", false},
        {"a value changed", "[S]\na=0\n", true},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("owned.ini");
        const std::string bak = path + ".bak";
        unlink(bak.c_str());
        writeWholeFile(path, c.before);
        if (chown(path.c_str(), owner, group) != 0)  // an unmapped id, a squashed root
            GTEST_SKIP() << "root cannot give a file to user " << owner << " here: " << std::strerror(errno);
        if (user) {
            ASSERT_EQ(setxattr(path.c_str(), "user.lumetra", "kept", 4, 0), 0);
        }
        if (listed) {
            ASSERT_EQ(setxattr(path.c_str(), kAcl, acl.data(), acl.size(), 0), 0);
        }
        if (trusted) {
            ASSERT_EQ(setxattr(path.c_str(), "trusted.lumetra", "old", 3, 0), 0);
        }
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        const std::string aclBefore = attribute(path, kAcl);

        bqIniFile ini;
        ASSERT_TRUE(ini.open(path.c_str(), true)) << c.name;
        ini.write("S", "a", "1", "");
        ini.write("S", "b", "2", "");
        ASSERT_TRUE(ini.close()) << c.name;

        EXPECT_EQ(readWholeFile(path), "\n[S]\na=1\nb=2\n") << c.name;
        EXPECT_EQ(access(bak.c_str(), F_OK) == 0, c.backup) << c.name;
        std::vector<std::string> keeping{path};
        if (c.backup)
            keeping.push_back(bak);  // the old file itself
        for (const std::string& kept : keeping) {
            struct stat st;
            ASSERT_EQ(stat(kept.c_str(), &st), 0) << kept;
            EXPECT_EQ(st.st_uid, owner) << c.name << ": " << kept;
            EXPECT_EQ(st.st_gid, group) << c.name << ": " << kept;
            EXPECT_EQ(st.st_mode & 07777, mode) << c.name << ": " << kept;
            if (user) {
                EXPECT_EQ(attribute(kept, "user.lumetra"), "kept") << c.name << ": " << kept;
            }
            EXPECT_EQ(attribute(kept, kAcl), aclBefore) << c.name << ": " << kept;
        }
        if (trusted) {
            EXPECT_EQ(attribute(path, "trusted.lumetra"), "(none)") << c.name;
        }
    }

    // The new file would inherit its directory's default list; the old file
    // had none of its own, so neither has the new one.
    if (!listed)
        return;
    const std::string sub = dir.file("inheriting");
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    ASSERT_EQ(setxattr(sub.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0), 0);
    const std::string path = sub + "/plain.ini";
    writeWholeFile(path, "\n[S]\na=1\n");
    ASSERT_EQ(removexattr(path.c_str(), kAcl), 0);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), true));
    ini.write("S", "b", "2", "");
    ASSERT_TRUE(ini.close());
    EXPECT_EQ(attribute(path, kAcl), "(none)");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// Runs body in a child process that lacks the given rights (capability
// numbers), as every runner but root does: the child's exit status, or -1
// when the rights could not be dropped.
int exitStatusWithout(std::initializer_list<int> rights, const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2];
        if (syscall(SYS_capget, &header, data) != 0)
            _exit(99);
        for (int right : rights) {
            data[0].effective &= ~(1u << right);
            data[0].permitted &= ~(1u << right);
            data[0].inheritable &= ~(1u << right);
        }
        _exit(syscall(SYS_capset, &header, data) == 0 ? body() : 99);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -2;
    return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

// The new file's mode was set before its text was written, and a write
// without root's rights clears the set-ID bits: the runner's own set-ID file
// lost them.  The mode is set after the text now.  A file whose owner cannot
// be given keeps no set-ID bit either: that right was another user's.
TEST_F(IniFileTest, RewriteWithoutRootsRightsKeepsSetIdBitsOnlyWithTheirOwner)
{
    struct Case {
        const char* name;
        bool another;  // the file belongs to another user and group
        mode_t before;
        mode_t after;
    } const cases[] = {
        {"the runner's file", false, 06674, 06674},
        {"another user's file", true, 06674, 0674},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("setid.ini");
        writeWholeFile(path, "\n[S]\na=1\n");
        if (c.another && (geteuid() != 0 || chown(path.c_str(), 4242, 4343) != 0)) {
            std::cout << "[   NOTE   ] " << c.name << ": not checked, the file cannot be given away here\n";
            continue;
        }
        struct stat st;
        ASSERT_EQ(chmod(path.c_str(), c.before), 0);
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        if ((st.st_mode & 07777) != c.before) {  // a set-group-ID directory of a foreign group
            std::cout << "[   NOTE   ] " << c.name << ": not checked, the set-ID bits do not stay here\n";
            continue;
        }
        const int status = exitStatusWithout({CAP_FSETID, CAP_CHOWN}, [&] {
            bqIniFile ini;
            if (!ini.open(path.c_str(), true))
                return 4;
            ini.write("S", "b", "2", "");
            return ini.close() ? 0 : 5;
        });
        if (status == -1)
            GTEST_SKIP() << "this process cannot drop its rights";
        ASSERT_EQ(status, 0) << c.name;
        EXPECT_EQ(readWholeFile(path), "\n[S]\na=1\nb=2\n") << c.name;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after) << c.name;
        if (c.another) {
            EXPECT_EQ(st.st_uid, geteuid()) << c.name;
        }
    }
}

// A file that is not text, or too long, is refused with a message and never
// rewritten; /dev/zero and /dev/urandom used to hang or be replaced.
TEST_F(IniFileTest, InputThatIsNoIniFileIsRefused)
{
    const std::string binary = dir.file("binary.ini");
    std::string bytes = "[S]\na=1\n";
    for (int i = 0; i < 100000; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    writeWholeFile(binary, bytes);
    const std::string manyLines = dir.file("lines.ini");
    writeWholeFile(manyLines, "[S]\n" + std::string(bqIniFile::kMaxLines, '\n'));
    const std::string longLine = dir.file("long.ini");
    writeWholeFile(longLine, "[S]\na=" + std::string(bqIniFile::kMaxBytes, 'x'));

    struct Case {
        std::string path;
        std::string message;
    } const cases[] = {
        {binary, " is not a text file: it holds a zero byte\n"},
        {manyLines, " is too long: more than 1000000 lines\n"},
        {longLine, " is too long: more than 33554432 bytes\n"},
        {"/dev/zero", " is not a text file: it holds a zero byte\n"},
        {"/dev/urandom", " is not a text file: it holds a zero byte\n"},
    };
    for (const Case& c : cases) {
        if (access(c.path.c_str(), R_OK) != 0)
            continue;
        const bool device = c.path.rfind("/dev/", 0) == 0;
        for (bool write : {false, true}) {
            if (write && device)
                continue;
            const std::string before = device ? "" : readWholeFile(c.path);
            StreamCapture<bqOStream> log(g_ostrm);
            bqIniFile ini;
            EXPECT_FALSE(ini.open(c.path.c_str(), write)) << c.path;
            EXPECT_TRUE(ini.refused()) << c.path;
            EXPECT_FALSE(ini.sectionExist("S")) << c.path;
            EXPECT_TRUE(ini.close()) << c.path;  // nothing is written back
            EXPECT_NE(log.text().find("-- ini-file " + c.path + c.message), std::string::npos) << log.text();
            if (!device) {
                EXPECT_TRUE(readWholeFile(c.path) == before) << c.path;
            }
        }
    }
}

// Black-box size case: every key line used to search its section from the
// start (300,000 keys took minutes); found through an index it reads, looks
// up and writes back in linear time.
TEST_F(IniFileTest, HundredsOfThousandsOfKeysAndSections)
{
    const std::string path = dir.file("huge.ini");
    std::string text = "[S]\n";
    for (int i = 0; i < 300000; ++i)
        text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < 200000; ++i)
        text += "[sec" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    writeWholeFile(path, text);

    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), true));
    EXPECT_EQ(ini.read("S", "key299999", ""), bqString("299999"));
    EXPECT_EQ(ini.read("sec199999", "k", ""), bqString("199999"));
    for (int i = 0; i < 300000; i += 1000)
        ini.write("S", ("key" + std::to_string(i)).c_str(), "x", "");
    ini.write("S", "added", "1", "");
    ASSERT_TRUE(ini.close());

    bqIniFile again;
    ASSERT_TRUE(again.open(path.c_str(), false));
    EXPECT_EQ(again.read("S", "key1000", ""), bqString("x"));
    EXPECT_EQ(again.read("S", "key1001", ""), bqString("1001"));
    EXPECT_EQ(again.read("S", "added", ""), bqString("1"));
    EXPECT_EQ(again.read("sec123456", "k", ""), bqString("123456"));
}

// -I on a file that can be read but not rewritten used to run the whole
// session and fail only at the write-back; open refuses it at once now,
// without changing the file.
TEST_F(IniFileTest, WriteModeRefusesAFileThatCannotBeRewritten)
{
    StreamCapture<bqOStream> log(g_ostrm);

    const std::string folder = dir.file("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    {
        bqIniFile reader;
        EXPECT_FALSE(reader.open(folder.c_str(), false));  // it used to read as empty
        EXPECT_NE(
            log.text().find("-- Can't open file " + folder + " to read: Is a directory\n"), std::string::npos)
            << log.text();
    }
    bqIniFile onFolder;
    EXPECT_FALSE(onFolder.open(folder.c_str(), true));
    EXPECT_NE(
        log.text().find("-- Can't open file " + folder + " to write: Is a directory\n"), std::string::npos)
        << log.text();
    EXPECT_TRUE(onFolder.close());  // nothing left to write back

    const std::string path = dir.file("ro.ini");
    writeWholeFile(path, "[S]\na=1\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    if (access(path.c_str(), W_OK) != 0) {  // root writes anyway
        bqIniFile readOnly;
        EXPECT_FALSE(readOnly.open(path.c_str(), true));
        EXPECT_TRUE(readOnly.close());
        EXPECT_EQ(readWholeFile(path), "[S]\na=1\n");
    }

    // A writable file is probed without being changed.
    const std::string ok = dir.file("ok.ini");
    writeWholeFile(ok, "[S]\na=1\n");
    {
        bqIniFile ini;
        ASSERT_TRUE(ini.open(ok.c_str(), true));
        EXPECT_EQ(readWholeFile(ok), "[S]\na=1\n");
        EXPECT_EQ(ini.read("S", "a", ""), bqString("1"));
    }
}

class IniFileAtSeam : public IniFileTest {
protected:
    SeamCommand seam;
};

// A file put over the INI file after the write-back's last look and before
// its rename is not replaced either: what the rename takes out is checked,
// and anything but the file read goes back.
TEST_F(IniFileAtSeam, FileMovedOverTheIniFileAtTheLastMomentIsKept)
{
    StreamCapture<bqOStream> log(g_ostrm);
    const std::string path = dir.file("p.ini");
    writeWholeFile(path, "[S]\n// a note\na=1\n");
    writeWholeFile(dir.file("saved.ini"), "[S]\na=saved\n");
    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), true));
    ini.write("S", "a", "2", "");
    seam.at(path, "mv '" + dir.file("saved.ini") + "' '" + path + "'");
    EXPECT_FALSE(ini.close());
    EXPECT_TRUE(seam.reached()) << "the seam was not reached";
    EXPECT_EQ(readWholeFile(path), "[S]\na=saved\n");
    EXPECT_NE(log.text().find("-- Kept file " + path + ": it changed during the run, so it was not written back\n"),
        std::string::npos)
        << log.text();
    // Neither a backup nor a temporary file is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The swap that finds another file at the name puts that file back.  A file
// saved at the name in between came out of that second swap and was deleted
// as if it were the new text: it is kept now, and named.
TEST_F(IniFileAtSeam, FileSavedWhileAnotherIsPutBackIsKept)
{
    StreamCapture<bqOStream> log(g_ostrm);
    const std::string path = dir.file("p.ini");
    writeWholeFile(path, "[S]\n// a note\na=1\n");
    writeWholeFile(dir.file("first.ini"), "[S]\na=first\n");
    writeWholeFile(dir.file("second.ini"), "[S]\na=second\n");
    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), true));
    ini.write("S", "a", "2", "");
    seam.at(path, std::deque<std::string>{"mv '" + dir.file("first.ini") + "' '" + path + "'",
                      "mv '" + dir.file("second.ini") + "' '" + path + "'"});
    EXPECT_FALSE(ini.close());
    EXPECT_TRUE(seam.reached()) << "the seams were not reached";
    EXPECT_EQ(readWholeFile(path), "[S]\na=first\n");
    EXPECT_NE(log.text().find("-- Kept file " + path + ": it changed during the run, so it was not written back\n"),
        std::string::npos)
        << log.text();
    const std::string kept = "-- The file that was at " + path + " is kept as ";
    const std::string::size_type at = log.text().find(kept);
    ASSERT_NE(at, std::string::npos) << log.text();
    const std::string::size_type from = at + kept.size();
    const std::string temporary = log.text().substr(from, log.text().find('\n', from) - from);
    EXPECT_EQ(std::filesystem::path(temporary).parent_path(), std::filesystem::path(dir.path()));
    EXPECT_EQ(readWholeFile(temporary), "[S]\na=second\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// Deleted after the write-back's last look, it is made anew, as a file
// deleted earlier in the run is; the swap onto a missing name used to fail
// ("Can't write file").  Nothing is left to keep as a backup, and the run
// does not say it kept one.
TEST_F(IniFileAtSeam, IniFileDeletedAtTheLastMomentIsMadeAnew)
{
    StreamCapture<bqOStream> log(g_ostrm);
    const std::string path = dir.file("p.ini");
    writeWholeFile(path, "[S]\na=1\n");
    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), true));
    ini.write("S", "a", "2", "");
    seam.at(path, "rm '" + path + "'");
    EXPECT_TRUE(ini.close());
    EXPECT_TRUE(seam.reached()) << "the seam was not reached";
    EXPECT_NE(readWholeFile(path).find("a=2"), std::string::npos) << readWholeFile(path);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_EQ(log.text().find("is kept as"), std::string::npos) << log.text();
}

// A backup that cannot be made (a directory took its name) leaves the old
// file at its name and nothing of the new text behind; the failure used to
// name the INI file, which was never touched, not the backup.
TEST_F(IniFileAtSeam, BackupThatCannotBeMadeLeavesTheOldFile)
{
    StreamCapture<bqOStream> log(g_ostrm);
    const std::string path = dir.file("p.ini");
    const std::string old = "[S]\n// a note\na=1\n";
    writeWholeFile(path, old);
    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), true));
    ini.write("S", "a", "2", "");
    seam.at(path, "mkdir '" + path + ".bak' && touch '" + path + ".bak/x'");
    EXPECT_FALSE(ini.close());
    EXPECT_TRUE(seam.reached()) << "the seam was not reached";
    EXPECT_EQ(readWholeFile(path), old);
    EXPECT_NE(log.text().find("-- Can't write file " + path + ".bak: Is a directory\n"), std::string::npos)
        << log.text();
    EXPECT_EQ(log.text().find("is kept as"), std::string::npos) << log.text();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// The write-back made a missing INI file with fopen(..., "w") after its
// check: one that appeared there meanwhile was emptied.  It is read now.
TEST_F(IniFileAtSeam, IniFileThatAppearsWhileItIsMadeIsReadNotEmptied)
{
    const std::string path = dir.file("new.ini");
    seam.at(path, "printf '[S]\\na=there\\n' > '" + path + "'");
    bqIniFile ini;
    ASSERT_TRUE(ini.open(path.c_str(), true));
    EXPECT_TRUE(seam.reached()) << "the seam was not reached";
    EXPECT_EQ(readWholeFile(path), "[S]\na=there\n");
    EXPECT_EQ(ini.read("S", "a", ""), bqString("there"));
}

}  // namespace
