// The write-back of -I as a user meets it: what a person wrote in the INI
// file stays, the same run twice leaves the file as the first run wrote
// it, a backup is kept only for what a run changes and the run says so, and
// a rewrite that cannot succeed is found before any test, not after them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "sessionTestSupport.h"
#include "tests/common/runText.h"

namespace {

const char* const kRun = "-B -f=tvkmIdentity_m4_32f -dMethod=Manual ";

class IniWriteBack : public LinkedProgramTest {
protected:
    void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // A quick run that writes back the INI file at path.
    ProgramOutput writeBack(const std::string& path, int loops = 1, ProgramCall call = {})
    {
        return runLinked(
            std::string(kRun) + "-dNumLoops=" + std::to_string(loops) + " '-I" + path + "'", call);
    }
    static std::string keptLine(const std::string& path, int changed)
    {
        return "-- The old " + path + " is kept as " + path + ".bak: the write-back changed "
            + std::to_string(changed) + " of its lines\n";
    }
};

}  // namespace

// A note in the file was dropped by the first run and kept only in the
// backup, which the second run replaced: the note was lost, and neither run
// said a word.
TEST_F(IniWriteBack, SameRunTwiceKeepsWhatAPersonWroteAndTheFileAsTheFirstRunWroteIt)
{
    const std::string ini = m_bin + "a.ini";
    const std::string bak = ini + ".bak";
    write(ini, "// the nightly settings\n[Lumetra]\n// my note\nfoo=1\n");

    const ProgramOutput first = writeBack(ini);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string written = file("bin/a.ini");
    EXPECT_EQ(written.rfind("// the nightly settings\n\n[Lumetra]\n// my note\nfoo=1\n", 0), 0u) << written;
    EXPECT_TRUE(contains(written, "\nMethod=Manual\t// Auto|Manual|Statistic|Iterative\n")) << written;
    EXPECT_FALSE(exists("bin/a.ini.bak"));
    EXPECT_FALSE(contains(first.out, "is kept as")) << first.out;

    const auto before = fileIdentity(ini);
    const ProgramOutput second = writeBack(ini);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(file("bin/a.ini"), written);
    EXPECT_EQ(fileIdentity(ini), before);  // not written at all
    EXPECT_FALSE(exists("bin/a.ini.bak"));

    // A value that a run changes keeps the old file as the backup, and says
    // so; the same run again changes nothing and leaves the backup alone.
    const ProgramOutput changed = writeBack(ini, 2);
    ASSERT_EQ(changed.status, 0) << changed.out;
    EXPECT_TRUE(contains(changed.out, keptLine(ini, 1))) << changed.out;
    EXPECT_EQ(file("bin/a.ini.bak"), written);
    const std::string now = file("bin/a.ini");
    EXPECT_EQ(now.rfind("// the nightly settings\n\n[Lumetra]\n// my note\nfoo=1\n", 0), 0u) << now;
    EXPECT_TRUE(contains(now, "\nNumLoops=2\n")) << now;
    const auto backup = fileIdentity(bak);
    const ProgramOutput again = writeBack(ini, 2);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_FALSE(contains(again.out, "is kept as")) << again.out;
    EXPECT_EQ(file("bin/a.ini"), now);
    EXPECT_EQ(fileIdentity(bak), backup);
}

// The temporary file of the rewrite was the INI file's name and 7 bytes: a
// missing INI file of a long name was made empty at the start, and the run
// failed only after every test ("File name too long"), the empty file left
// behind.  The temporary name fits wherever the file's own does now; only a
// backup's name can be too long, and that is found before any test.
TEST_F(IniWriteBack, NameTooLongForTheRewriteIsFoundBeforeAnyTest)
{
    const long longest = pathconf(m_bin.c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 8);
    const auto named = [](long length) { return std::string(size_t(length) - 4, 'n') + ".ini"; };
    struct Case {
        const char* name;
        std::string file;
        const char* before;  // nullptr: no file
        bool refused;
    } const cases[] = {
        {"a missing file of the longest name", named(longest), nullptr, false},
        {"a file of the longest name that keeps no backup", named(longest), "[Lumetra]\n// notes only\n",
            false},
        {"a file whose backup's name is too long", named(longest - 3), "[Lumetra]\nNumLoops=2\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_bin + c.file;
        unlink(path.c_str());
        if (c.before)
            write(path, c.before);
        const ProgramOutput run = writeBack(path);
        EXPECT_EQ(run.status, c.refused ? 2 : 0) << run.out;
        EXPECT_EQ(contains(run.out, "Function  :"), !c.refused) << run.out;
        EXPECT_EQ(contains(run.out,
                      "FATAL ERROR: output file " + path + ".bak can't be written: File name too long\n"),
            c.refused)
            << run.out;
        if (c.refused) {
            EXPECT_EQ(file("bin/" + c.file), c.before);
        } else {
            EXPECT_TRUE(contains(file("bin/" + c.file), "\n[tvkmIdentity_m4_32f]\n"))
                << file("bin/" + c.file);
            if (c.before) {
                EXPECT_TRUE(contains(file("bin/" + c.file), c.before));
            }
        }
        // No temporary file is left, and no backup was made.
        EXPECT_EQ(binFiles(), (std::set<std::string>{c.file, "lumetra"}));
        unlink(path.c_str());
    }
}

// In a sticky directory (mode 1777, as the shared temporary directory is)
// only a file's owner, the directory's owner and CAP_FOWNER may replace a
// file.  A run by another user on such an INI file, or one that would keep
// its backup over such a file, ran every test and failed only then
// ("Operation not permitted").  It is refused before any test now.
TEST_F(IniWriteBack, FileThatNoRenameByThisRunnerCanReplaceIsRefusedBeforeAnyTest)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "switching to other users takes root";
    const uid_t runner = 4343;
    const uid_t other = 4242;
    const std::string as = "setpriv --reuid=" + std::to_string(runner) + " --regid=" + std::to_string(runner)
        + " --clear-groups";
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    ASSERT_EQ(chmod(m_bin.c_str(), 0755), 0);
    if (runShell(as + " test -x '" + m_bin + "lumetra'").status != 0)
        GTEST_SKIP()
            << "another user cannot run the built program here (setpriv missing, or the build out of reach)";

    const std::string probe = m_dir + "/probe";
    write(probe, "");
    if (chown(probe.c_str(), other, other) != 0 || chown(probe.c_str(), runner, runner) != 0)
        GTEST_SKIP() << "files cannot be given to users " << other << " and " << runner
                     << " here: " << std::strerror(errno);

    struct Case {
        const char* name;
        bool root;        // run as root (CAP_FOWNER), not as the runner
        uid_t directory;  // the sticky directory's owner
        uid_t iniOwner;
        const char* ini;
        bool otherBackup;     // another user's file at the backup's name
        const char* refused;  // the file refused, or nullptr: the run goes ahead
    } const cases[] = {
        {"another user's INI file", false, 0, other, "[Lumetra]\n", false, "c.ini"},
        {"another user's file at the backup's name", false, 0, runner, "[Lumetra]\nNumLoops=2\n", true,
            "c.ini.bak"},
        {"another user's file at the name of a backup never kept", false, 0, runner,
            "[Lumetra]\n// notes only\n", true, nullptr},
        {"the runner's own sticky directory", false, runner, other, "[Lumetra]\nNumLoops=2\n", true, nullptr},
        {"root, who may replace any file", true, 0, other, "[Lumetra]\nNumLoops=2\n", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shared = m_dir + "/shared";
        const std::string ini = shared + "/c.ini";
        const std::string bak = ini + ".bak";
        std::filesystem::remove_all(shared);
        ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(chown(shared.c_str(), c.directory, c.directory), 0);
        ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
        write(ini, c.ini);
        ASSERT_EQ(chown(ini.c_str(), c.iniOwner, c.iniOwner), 0);
        ASSERT_EQ(chmod(ini.c_str(), 0666), 0);
        if (c.otherBackup) {
            write(bak, "another user's\n");
            ASSERT_EQ(chown(bak.c_str(), other, other), 0);
            ASSERT_EQ(chmod(bak.c_str(), 0666), 0);
        }

        const ProgramOutput run = writeBack(ini, 1, {.through = c.root ? "" : as});
        EXPECT_EQ(run.status, c.refused ? 2 : 0) << run.out;
        EXPECT_EQ(contains(run.out, "Function  :"), c.refused == nullptr) << run.out;
        if (c.refused) {
            EXPECT_TRUE(contains(run.out,
                "FATAL ERROR: output file " + shared + "/" + c.refused
                    + " can't be written: another user's file in a sticky directory\n"))
                << run.out;
            EXPECT_EQ(file("shared/c.ini"), c.ini);
        } else {
            EXPECT_TRUE(contains(file("shared/c.ini"), "\n[tvkmIdentity_m4_32f]\n")) << file("shared/c.ini");
        }
        if (c.otherBackup) {
            // The old file took the backup's name only where the directory
            // let the runner replace what was there.
            EXPECT_EQ(file("shared/c.ini.bak"), c.directory == runner || c.root ? c.ini : "another user's\n");
        }
    }
}
