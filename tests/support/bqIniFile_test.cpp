#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "support/bqIniFile.h"
#include "supportInputTestUtil.h"
#include "tests/common/streamCapture.h"

namespace {

using inputtest::readWholeFile;
using inputtest::writeWholeFile;

// CRLF line ends throughout; kept in the source so that no checkout
// setting can change them.
const char kInput[] =
    "orphan=before any section\r\n"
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

TEST_F(IniFileTest, ReadsSectionsKeysAndCommentsOfACrlfFile) {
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
        {"Lumetra", " loops ", "200"},        // key trimmed; repeated section merged
        {"Lumetra", "bare", "~~~"},
        {"Lumetra", "extra", "1"},
        {"Lumetra", "orphan", "default"},     // lines before the first section are dropped
        {"tvkmAdd_mm_32f", "size", "16x16"},
        {"tvkmAdd_mm_32f", "expr", "a=b"},
        {"tvkmAdd_mm_32f", "x", "default"},   // a=b[c] opened section c instead
        {"lumetra", "loops", "default"},      // section names are case-sensitive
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

TEST_F(IniFileTest, WriteBackMatchesGoldenFileAndRoundTrips) {
    const std::string path = dir.file("rt.ini");
    writeWholeFile(path, kInput);
    {
        bqIniFile ini;
        ASSERT_TRUE(ini.open(path.c_str(), true));
        ini.write("Lumetra", "method", "manual", "ignored: the read item keeps its empty comment");
        ini.write("tvkmAdd_mm_32f", "count", "4", "valid: 1..1000");
        ini.write("tvkmAdd_mm_32f");             // exists: nothing changes
        ini.write("c", "  spaced  ", "v", "");   // key trimmed
        ini.write("New", "n", "1", "valid: 1..9");
        ini.write("New", "", "lost", "");        // empty key: section only
        ASSERT_TRUE(ini.close());
        EXPECT_FALSE(ini.sectionExist("Lumetra"));
    }
    const std::string golden = readWholeFile(LUMETRA_TEST_DATA "/roundtrip.ini.golden");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(readWholeFile(path), golden);

    // What was written reads back into the same sections, keys and values.
    // Comments are not read: items from a file carry none, so a rewrite
    // drops them.
    {
        bqIniFile ini;
        ASSERT_TRUE(ini.open(path.c_str(), true));
        EXPECT_STREQ(ini.read("tvkmAdd_mm_32f", "count", "").c_str(), "4");
        ASSERT_TRUE(ini.close());
    }
    std::string withoutComments;
    std::istringstream lines(golden);
    for (std::string line; std::getline(lines, line);)
        withoutComments += line.substr(0, line.find("\t// ")) + "\n";
    EXPECT_EQ(readWholeFile(path), withoutComments);
}

TEST_F(IniFileTest, MissingFileIsCreatedInWriteModeOnly) {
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

TEST_F(IniFileTest, ReadModeAndUnclosedModelNeverTouchTheFile) {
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

TEST_F(IniFileTest, BareKeysAndDeletionWriteBackAsExpected) {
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

TEST(IniFileLine, SectionAndValueSplitting) {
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
TEST_F(IniFileTest, FailedWriteBackIsReported) {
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
    EXPECT_NE(log.text().find("-- Can't open file " + path + " to write"), std::string::npos) << log.text();

    // Opens, but the data cannot be stored.
    if (access("/dev/full", W_OK) == 0) {
        const std::string full = dir.file("full.ini");
        bqIniFile onFull;
        ASSERT_TRUE(onFull.open(full.c_str(), true));
        onFull.write("S", "a", "1", "");
        ASSERT_EQ(unlink(full.c_str()), 0);
        ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
        EXPECT_FALSE(onFull.close());
        EXPECT_NE(log.text().find("-- Can't write file " + full), std::string::npos) << log.text();
    }
}

// -I on a file that can be read but not rewritten used to run the whole
// session and fail only at the write-back; open refuses it at once now,
// without changing the file.
TEST_F(IniFileTest, WriteModeRefusesAFileThatCannotBeRewritten) {
    StreamCapture<bqOStream> log(g_ostrm);

    const std::string folder = dir.file("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    {
        bqIniFile reader;
        EXPECT_TRUE(reader.open(folder.c_str(), false));  // reads as empty
    }
    bqIniFile onFolder;
    EXPECT_FALSE(onFolder.open(folder.c_str(), true));
    EXPECT_NE(log.text().find("-- Can't open file " + folder + " to write"), std::string::npos) << log.text();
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

}  // namespace

// A device that never ends (here /dev/zero) is refused after a bounded
// number of lines, with a message, instead of hanging the run.
TEST_F(IniFileTest, EndlessInputIsRefusedWithAMessage) {
    if (access("/dev/zero", R_OK) != 0)
        GTEST_SKIP() << "no /dev/zero";
    StreamCapture<bqOStream> log(g_ostrm);
    bqIniFile ini;
    EXPECT_FALSE(ini.open("/dev/zero", false));
    EXPECT_NE(log.text().find("-- ini-file /dev/zero is too long: more than 1000000 lines\n"),
              std::string::npos);
}
