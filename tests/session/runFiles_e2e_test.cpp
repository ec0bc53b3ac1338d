// Files that a run does not own stay whole: the end-of-run file is the
// run's from its start, though written only at its end, and no file that a
// run writes (any output, the end-of-run file, the INI write-back and its
// backup), by whatever name or link it reaches it, replaces a file that the
// same run reads its options or settings from or is made of, or one that
// another run holds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sessionTestSupport.h"
#include "tests/common/childRun.h"
#include "tests/common/runText.h"

namespace {

const char* const kQuickRun = "-B -f=tvkmIdentity_m4_32f -dMethod=Manual -dNumLoops=1 ";

class RunFiles : public LinkedProgramTest {
protected:
    void SetUp() override
    {
        LinkedProgramTest::SetUp();
        m_end = m_bin + "flag.end";
    }
    // A run held at its console question, its end-of-run file in bin/ (or
    // the file option given).
    std::vector<std::string> heldRun(const std::string& file = "")
    {
        return {m_bin + "lumetra", "-AT", "-f=tvkmIdentity_m4_32f", file.empty() ? "-g" + m_end : file};
    }
    // Lets a held run go on to its end.
    static int release(ChildRun& run)
    {
        run.write(kAnswer);
        run.closeInput();
        return run.finish();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(m_dir + "/" + name) << text; }
    static bool isEndText(const std::string& text)
    {
        return text.size() == 9 + 25 + 1 && text[2] == ':' && text[5] == ':' && text.compare(8, 1, "\n") == 0
               && text.compare(text.size() - 2, 2, "\n\n") == 0;
    }

    std::string m_end;
};

}  // namespace

// The end-of-run file does not exist while the run goes on, and a second
// run used to take its name for an output that the first run's end then
// truncated.
TEST_F(RunFiles, EndFileNameIsHeldFromTheStartAgainstEveryOutputOfAnotherRun)
{
    ChildRun first(m_dir, heldRun());
    ASSERT_TRUE(first.waitFor(kQuestion)) << first.text();
    const std::set<std::string> before = binFiles();
    EXPECT_EQ(before.count("flag.end"), 0u);
    for (const char* key : {"-o", "-R", "-u", "-q", "-g", "-I"}) {
        const ProgramOutput second = runLinked(std::string(kQuickRun) + key + m_end);
        EXPECT_EQ(second.status, 2) << key << "\n" << second.out;
        EXPECT_TRUE(contains(second.out, "FATAL ERROR: output file " + m_end + " is in use by another run\n"))
            << key << "\n"
            << second.out;
        EXPECT_FALSE(contains(second.out, "Function  :")) << second.out;
        EXPECT_EQ(binFiles(), before) << key;
    }
    first.write(kAnswer);
    first.closeInput();
    EXPECT_EQ(first.finish(), 0) << first.text();
    EXPECT_TRUE(isEndText(file("bin/flag.end"))) << file("bin/flag.end");
}

// A file that appeared at the name or changed while the run went on is not
// the run's to replace.
TEST_F(RunFiles, ForeignFileAtTheEndFileNameIsKeptAndFailsTheRun)
{
    struct Case {
        const char* name;
        const char* atStart;  // nullptr: no file
        std::string meanwhile;
    };
    const Case cases[] = {
        {"appeared", nullptr, "echo foreign > '" + m_end + "'"},
        {"changed", "old\n", "echo foreign >> '" + m_end + "'"},
        {"replaced", "old\n", "echo foreign > '" + m_end + ".new' && mv '" + m_end + ".new' '" + m_end + "'"},
    };
    for (const Case& c : cases) {
        unlink(m_end.c_str());
        if (c.atStart)
            write("bin/flag.end", c.atStart);
        ChildRun run(m_dir, heldRun());
        ASSERT_TRUE(run.waitFor(kQuestion)) << run.text();
        ASSERT_EQ(system(c.meanwhile.c_str()), 0);
        const std::string foreign = file("bin/flag.end");
        run.write(kAnswer);
        run.closeInput();
        EXPECT_EQ(run.finish(), 2) << c.name << "\n" << run.text();
        EXPECT_TRUE(contains(run.text(), "\n-- Kept file " + m_end
                                             + ": it appeared or changed during the run, so the end-of-run "
                                               "file was not written\n"))
            << c.name << "\n"
            << run.text();
        EXPECT_TRUE(contains(run.text(), "| -OK         tvkmIdentity_m4_32f")) << run.text();
        EXPECT_EQ(file("bin/flag.end"), foreign) << c.name;
    }

    // One that was there at the start and stayed as it was is replaced.
    write("bin/flag.end", "old\n");
    const ProgramOutput plain = runLinked(std::string(kQuickRun) + "-g" + m_end);
    EXPECT_EQ(plain.status, 0) << plain.out;
    EXPECT_TRUE(isEndText(file("bin/flag.end"))) << file("bin/flag.end");
}

// Every output option against every kind of input, the input named as a
// relative name, with a doubled slash or through a symbolic link.  They
// used to replace the input with a log or a table, with exit status 0.
TEST_F(RunFiles, OutputNamingAnInputOfTheSameRunIsRefusedBeforeAnyTest)
{
    ASSERT_EQ(symlink((m_bin + "input.txt").c_str(), (m_bin + "link.txt").c_str()), 0);
    const std::string spellings[] = {"input.txt", m_bin + "/input.txt", m_bin + "link.txt"};
    struct Input {
        const char* role;
        std::string text;
        std::string args;  // how the run reads it
    };
    const Input inputs[] = {
        {"-i", "[Lumetra]\nNumLoops=1\n", std::string(kQuickRun) + "-iinput.txt "},
        {"-@", kQuickRun, "-@input.txt "},
        {"lumetra.cfg", "", ""},
    };
    const char* const keys[] = {"-o", "-O", "-r", "-R", "-u", "-U", "-q", "-g", "-I"};
    for (size_t in = 0; in < std::size(inputs); ++in) {
        const Input& input = inputs[in];
        for (size_t k = 0; k < std::size(keys); ++k) {
            const std::string key = keys[k];
            if (key == "-I" && std::string(input.role) == "-i")
                continue;  // the write-back of the INI file it reads, below
            const std::string& output = spellings[(k + in) % std::size(spellings)];
            std::string args = input.args + key + output;
            std::string text = input.text;
            if (input.args.empty()) {
                // No argument at all: the options come from lumetra.cfg in
                // the working directory, which is the input here.
                text = std::string(kQuickRun) + key + m_dir + "//lumetra.cfg\n";
                args.clear();
            }
            const std::string path = input.args.empty() ? "lumetra.cfg" : "bin/input.txt";
            write(path, text);
            const ProgramOutput run = runLinked(args);
            const std::string named = input.args.empty() ? m_dir + "//lumetra.cfg"
                                      : output[0] == '/' ? output
                                                         : m_bin + output;
            EXPECT_EQ(run.status, 2) << args << "\n" << run.out;
            EXPECT_TRUE(contains(run.out, "FATAL ERROR: output file " + named + " of " + key
                                              + " is an input of this run (" + input.role + ")\n"))
                << args << "\n"
                << run.out;
            EXPECT_FALSE(contains(run.out, "Function  :")) << run.out;
            EXPECT_EQ(file(path), text) << args;
            unlink((m_dir + "/" + path).c_str());
        }
    }

    // -I naming the file of -i is the write-back, which replaces it.
    write("bin/input.txt", "[Lumetra]\nNumLoops=1\n");
    const ProgramOutput back = runLinked(std::string(kQuickRun) + "-iinput.txt -Iinput.txt");
    EXPECT_EQ(back.status, 0) << back.out;
    EXPECT_TRUE(contains(file("bin/input.txt"), "Method=Manual")) << file("bin/input.txt");
}

// The write-back keeps the old INI file as "<file>.bak" when it changes a
// line of it; that rename used to replace whatever was at the name.  Each
// case is refused before any test and leaves both files as they were.
TEST_F(RunFiles, BackupOfTheWriteBackIsRefusedWhereItWouldReplaceAFileTheRunDoesNotOwn)
{
    const std::string ini = "[Lumetra]\nNumLoops=2 // a value the run changes\n";
    const std::string bak = m_bin + "c.ini.bak";
    struct Case {
        const char* name;
        std::string held;  // the option of a run held meanwhile, or empty
        const char* atBak;  // what is at c.ini.bak before, nullptr: nothing
        std::string args;
        std::string refusal;
    };
    const Case cases[] = {
        {"another run's log", "-o" + bak, nullptr, std::string(kQuickRun) + "-Ic.ini", bak + " is in use by another run\n"},
        {"another run's end-of-run name", "-g" + bak, nullptr, std::string(kQuickRun) + "-Ic.ini",
            bak + " is in use by another run\n"},
        {"this run's response file", "", "-Ic.ini -B -f=tvkmIdentity_m4_32f\n", "-@c.ini.bak",
            bak + " of -I is an input of this run (-@)\n"},
        {"this run's log", "", "old\n", std::string(kQuickRun) + "-Ic.ini -oc.ini.bak",
            bak + " is named twice in this run\n"},
    };
    for (const Case& c : cases) {
        unlink(bak.c_str());
        write("bin/c.ini", ini);
        if (c.atBak)
            write("bin/c.ini.bak", c.atBak);
        std::unique_ptr<ChildRun> held;
        if (!c.held.empty()) {
            held = std::make_unique<ChildRun>(m_dir, heldRun(c.held));
            ASSERT_TRUE(held->waitFor(kQuestion)) << held->text();
        }
        const bool hadBak = exists("bin/c.ini.bak");
        const std::string before = hadBak ? file("bin/c.ini.bak") : "";
        const ProgramOutput run = runLinked(c.args);
        EXPECT_EQ(run.status, 2) << c.name << "\n" << run.out;
        EXPECT_TRUE(contains(run.out, "FATAL ERROR: output file " + c.refusal)) << c.name << "\n" << run.out;
        EXPECT_FALSE(contains(run.out, "Function  :")) << run.out;
        EXPECT_EQ(file("bin/c.ini"), ini) << c.name;
        EXPECT_EQ(exists("bin/c.ini.bak"), hadBak) << c.name;
        if (hadBak) {
            EXPECT_EQ(file("bin/c.ini.bak"), before) << c.name;
        }
        if (held) {
            EXPECT_EQ(release(*held), 0) << c.name << "\n" << held->text();
            EXPECT_FALSE(contains(held->text(), "Lost file")) << held->text();
        }
    }

    // A backup that an earlier write-back left is replaced.
    write("bin/c.ini", ini);
    write("bin/c.ini.bak", "an older backup\n");
    const ProgramOutput again = runLinked(std::string(kQuickRun) + "-Ic.ini");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(file("bin/c.ini.bak"), ini);
    // A write-back that changes nothing makes no backup, so whatever is at
    // its name does not stop the run.
    unlink(bak.c_str());
    ASSERT_EQ(mkdir(bak.c_str(), 0700), 0);
    write("bin/c.ini", "[Lumetra]\n");
    const ProgramOutput keeps = runLinked(std::string(kQuickRun) + "-Ic.ini");
    EXPECT_EQ(keeps.status, 0) << keeps.out;
}

// Devices are everybody's: one run's end-of-run file on /dev/null takes it
// from no other run.
TEST_F(RunFiles, DeviceAsTheEndFileIsNoReservation)
{
    ChildRun first(m_dir, heldRun("-g/dev/null"));
    ASSERT_TRUE(first.waitFor(kQuestion)) << first.text();
    for (const char* key : {"-o", "-g"}) {
        const ProgramOutput second = runLinked(std::string(kQuickRun) + key + "/dev/null");
        EXPECT_EQ(second.status, 0) << key << "\n" << second.out;
    }
    EXPECT_EQ(release(first), 0) << first.text();
}

// A link to a name that another run reserved for its end-of-run file used
// to pass, the second run's output then taking the first run's file.
TEST_F(RunFiles, LinkToANameAnotherRunReservedIsRefusedUnderEveryOption)
{
    ASSERT_EQ(symlink("flag.end", (m_bin + "lnk").c_str()), 0);
    ChildRun first(m_dir, heldRun());
    ASSERT_TRUE(first.waitFor(kQuestion)) << first.text();
    for (const char* key : {"-o", "-O", "-r", "-R", "-u", "-U", "-q", "-g", "-I"}) {
        const ProgramOutput second = runLinked(std::string(kQuickRun) + key + m_bin + "lnk");
        EXPECT_EQ(second.status, 2) << key << "\n" << second.out;
        EXPECT_TRUE(contains(second.out, "FATAL ERROR: output file " + m_bin + "lnk is in use by another run\n"))
            << key << "\n"
            << second.out;
        EXPECT_FALSE(contains(second.out, "Function  :")) << second.out;
        EXPECT_FALSE(exists("bin/flag.end")) << key;
    }
    EXPECT_EQ(release(first), 0) << first.text();
    EXPECT_TRUE(isEndText(file("bin/flag.end"))) << file("bin/flag.end");
}

// The end-of-run file named through a link to a file not made yet used to
// be reported as a foreign file at the end of every run.
TEST_F(RunFiles, EndFileThroughALinkToAFileNotMadeYetIsMadeWhereTheLinkLeads)
{
    ASSERT_EQ(mkdir((m_bin + "sub").c_str(), 0700), 0);
    ASSERT_EQ(symlink("sub/flag.end", (m_bin + "lnk").c_str()), 0);
    const ProgramOutput run = runLinked(std::string(kQuickRun) + "-g" + m_bin + "lnk");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(contains(run.out, "Kept file")) << run.out;
    EXPECT_TRUE(isEndText(file("bin/sub/flag.end"))) << file("bin/sub/flag.end");
    struct stat link;
    ASSERT_EQ(lstat((m_bin + "lnk").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}

// Relative names resolve against the program's directory, so a table named
// "tvk/libtvkm.so" used to truncate the library the program runs on (and
// the program died of SIGBUS).
TEST_F(RunFiles, OutputNamingAFileOfTheRunningProgramIsRefused)
{
    namespace fs = std::filesystem;
    const std::string inst = m_dir + "/inst/";
    fs::create_directories(inst + "tvk");
    fs::copy_file(LUMETRA_BINARY_DIR "/lumetra", inst + "lumetra");
    for (const char* lib : {"libtvkm.so", "libtvkcore.so"})
        fs::copy_file(std::string(LUMETRA_BINARY_DIR "/tvk/") + lib, inst + "tvk/" + lib);
    const std::string library = readWholeFile(inst + "tvk/libtvkm.so");
    const std::string program = readWholeFile(inst + "lumetra");
    ASSERT_FALSE(library.empty());
    struct Case {
        std::string option;
        std::string named;
    };
    const Case cases[] = {
        {"-rtvk/libtvkm.so", inst + "tvk/libtvkm.so of -r"},
        {"-O" + inst + "tvk/libtvkm.so", inst + "tvk/libtvkm.so of -O"},
        {"-o" + inst + "lumetra", inst + "lumetra of -o"},
    };
    for (const Case& c : cases) {
        ProgramCall call;
        call.program = inst + "lumetra";
        call.args = std::string(kQuickRun) + c.option;
        call.dir = m_dir;
        call.ownFiles = false;
        const ProgramOutput run = runProgram(call);
        EXPECT_EQ(run.status, 2) << c.option << "\n" << run.out;
        EXPECT_TRUE(contains(run.out, "FATAL ERROR: output file " + c.named + " is an input of this run (program)\n"))
            << run.out;
        EXPECT_FALSE(contains(run.out, "Function  :")) << run.out;
        EXPECT_TRUE(readWholeFile(inst + "tvk/libtvkm.so") == library) << c.option;
        EXPECT_TRUE(readWholeFile(inst + "lumetra") == program) << c.option;
    }
}

// "-i miss.ini -o miss.ini" used to run on its own log as its settings.
TEST_F(RunFiles, AnInputNotMadeYetIsStillAnInputOfTheRun)
{
    for (const char* key : {"-o", "-r", "-g"}) {
        const ProgramOutput run = runLinked(std::string(kQuickRun) + "-imiss.ini " + key + "miss.ini");
        EXPECT_EQ(run.status, 2) << key << "\n" << run.out;
        EXPECT_TRUE(contains(run.out,
            "FATAL ERROR: output file " + m_bin + "miss.ini of " + key + " is an input of this run (-i)\n"))
            << run.out;
        EXPECT_FALSE(contains(run.out, "Function  :")) << run.out;
        EXPECT_FALSE(exists("bin/miss.ini")) << key;
    }
}

// An end-of-run file that no run could make used to be found only after
// every test (and a FIFO blocked the end of the run).
TEST_F(RunFiles, EndFileThatCannotBeMadeIsRefusedBeforeAnyTest)
{
    ASSERT_EQ(mkdir((m_bin + "dir").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((m_bin + "fifo").c_str(), 0600), 0);
    struct Case {
        std::string name;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"none/flag.end", "No such file or directory"},
        {"dir", "Is a directory"},
        {"fifo", "not a regular file"},
        {"loop", "Too many levels of symbolic links"},
    };
    ASSERT_EQ(symlink("loop", (m_bin + "loop").c_str()), 0);
    // Permissions bind everybody but root.
    if (geteuid() != 0) {
        ASSERT_EQ(mkdir((m_bin + "ro").c_str(), 0500), 0);
        cases.push_back({"ro/flag.end", "Permission denied"});
    }
    for (const Case& c : cases) {
        ProgramCall call;
        call.timeout = 60;
        const ProgramOutput run = runLinked(std::string(kQuickRun) + "-g" + m_bin + c.name, call);
        EXPECT_EQ(run.status, 2) << c.name << "\n" << run.out;
        EXPECT_TRUE(contains(
            run.out, "FATAL ERROR: output file " + m_bin + c.name + " can't be written: " + c.reason + "\n"))
            << run.out;
        EXPECT_FALSE(contains(run.out, "Function  :")) << run.out;
    }
}

// A parse that failed before any option was applied used to leave no
// end-of-run file, so that a script waiting for it waited for ever; one
// whose own name is refused is not written.
TEST_F(RunFiles, EndFileIsWrittenWhenTheRunCannotStart)
{
    struct Case {
        const char* name;
        std::string rsp;  // text of bin/r.rsp, or empty: none
        std::string args;
        bool written;
    };
    const Case cases[] = {
        {"response file missing", "", "-g" + m_end + " -@missing.rsp", true},
        {"-g in a response file that was read, -I on it", "-Ir.rsp -g" + m_end + "\n", "-@r.rsp", true},
        {"-g on the response file", "-B -gr.rsp\n", "-@r.rsp -@missing.rsp", false},
    };
    for (const Case& c : cases) {
        unlink(m_end.c_str());
        unlink((m_bin + "r.rsp").c_str());
        if (!c.rsp.empty())
            write("bin/r.rsp", c.rsp);
        const ProgramOutput run = runLinked(c.args);
        EXPECT_EQ(run.status, 2) << c.name << "\n" << run.out;
        EXPECT_FALSE(contains(run.out, "Function  :")) << run.out;
        if (c.written) {
            EXPECT_TRUE(isEndText(file("bin/flag.end"))) << c.name << "\n" << run.out;
        } else {
            EXPECT_EQ(file("bin/r.rsp"), c.rsp) << c.name;
        }
    }
}

// "-h -i missing.ini" used to fail on the INI file that -h makes the run
// ignore, without help.
TEST_F(RunFiles, HelpAndBannerOpenNoFileTheyMakeTheRunIgnore)
{
    struct Case {
        const char* args;
        const char* shown;
    };
    const Case cases[] = {
        {"-h -imissing.ini", "QUICK HELP"},
        {"-v -Inew.ini -unew", "Lumetra version "},
        {"-hh -qnew -Unew", "EXTENDED HELP"},
    };
    for (const Case& c : cases) {
        const ProgramOutput run = runLinked(c.args);
        EXPECT_EQ(run.status, 0) << c.args << "\n" << run.out;
        EXPECT_TRUE(contains(run.out, c.shown)) << run.out;
        EXPECT_FALSE(contains(run.out, "FATAL")) << run.out;
        for (const char* made : {"bin/new.ini", "bin/new_sum.csv", "bin/new_name.csv"})
            EXPECT_FALSE(exists(made)) << c.args << ": " << made;
    }
}

// The write-back used to resolve the INI file's name again at the end and
// write wherever it led then: a link put at the name got its target (a file
// the run never named) and the target's backup replaced, another file moved
// over the name (as an editor saves) was overwritten without a backup; both
// with exit status 0.
TEST_F(RunFiles, WriteBackWritesOnlyOverTheFileItRead)
{
    const std::string ini = "[Lumetra]\nNumLoops=2 // a value the run changes\n";
    const std::string path = m_bin + "c.ini";
    struct Case {
        const char* name;
        std::string meanwhile;
    };
    const Case cases[] = {
        {"a link put at the name", "ln -sfn other.ini '" + path + "'"},
        {"another file moved over it", "cp '" + m_bin + "other.ini' '" + path + ".new' && mv '" + path + ".new' '" + path + "'"},
        {"the file changed in place", "echo 'Method=Manual' >> '" + path + "'"},
    };
    for (const Case& c : cases) {
        unlink(path.c_str());
        write("bin/c.ini", ini);
        write("bin/other.ini", "[Lumetra]\nMethod=Manual // not the run's\n");
        ChildRun run(m_dir, heldRun("-Ic.ini"));
        ASSERT_TRUE(run.waitFor(kQuestion)) << run.text();
        ASSERT_EQ(system(c.meanwhile.c_str()), 0) << c.name;
        const std::string atName = file("bin/c.ini");
        EXPECT_EQ(release(run), 2) << c.name << "\n" << run.text();
        EXPECT_TRUE(contains(run.text(), "\n-- Kept file " + path
                                             + ": it changed during the run, so it was not written back\n"))
            << c.name << "\n"
            << run.text();
        EXPECT_EQ(file("bin/c.ini"), atName) << c.name;
        EXPECT_EQ(file("bin/other.ini"), "[Lumetra]\nMethod=Manual // not the run's\n") << c.name;
        EXPECT_FALSE(exists("bin/c.ini.bak")) << c.name;
        EXPECT_FALSE(exists("bin/other.ini.bak")) << c.name;
        EXPECT_EQ(binFiles(), (std::set<std::string>{"c.ini", "lumetra", "other.ini"})) << c.name;
    }
}

// The backup's name leading to the INI file itself used to be "named twice"
// (exit status 2): the rename that keeps the backup replaces that entry,
// not the INI file, so the write-back goes ahead.
TEST_F(RunFiles, BackupNameThatIsALinkToTheIniFileIsNoConflict)
{
    const std::string ini = "[Lumetra]\nNumLoops=2 // a value the run changes\n";
    const std::string path = m_bin + "c.ini";
    const std::string bak = path + ".bak";
    for (bool hard : {true, false}) {
        unlink(bak.c_str());
        write("bin/c.ini", ini);
        ASSERT_EQ(hard ? link(path.c_str(), bak.c_str()) : symlink("c.ini", bak.c_str()), 0);
        const ProgramOutput run = runLinked(std::string(kQuickRun) + "-Ic.ini");
        EXPECT_EQ(run.status, 0) << (hard ? "hard" : "symbolic") << "\n" << run.out;
        EXPECT_EQ(file("bin/c.ini.bak"), ini) << (hard ? "hard" : "symbolic");
        EXPECT_TRUE(contains(file("bin/c.ini"), "[tvkmIdentity_m4_32f]")) << file("bin/c.ini");
        struct stat at;
        ASSERT_EQ(lstat(bak.c_str(), &at), 0);
        EXPECT_TRUE(S_ISREG(at.st_mode));
        EXPECT_EQ(binFiles(), (std::set<std::string>{"c.ini", "c.ini.bak", "lumetra"}));
    }
}

// A directory at the backup's name was found only when the whole run was
// over, and the failure named the INI file.  A write-back that may keep a
// backup refuses it before any test now, by the backup's own name.  A FIFO
// or a link (to a directory too) there is a name that the rename replaces.
TEST_F(RunFiles, BackupNameThatNoRenameCanTakeIsRefusedBeforeAnyTest)
{
    const std::string ini = "[Lumetra]\nNumLoops=2 // a value the run changes\n";
    const std::string bak = m_bin + "c.ini.bak";
    ASSERT_EQ(mkdir((m_bin + "folder").c_str(), 0700), 0);
    struct Case {
        const char* name;
        std::function<int()> make;
        bool refused;
    };
    const Case cases[] = {
        {"a directory", [&] { return mkdir(bak.c_str(), 0700); }, true},
        {"a FIFO", [&] { return mkfifo(bak.c_str(), 0600); }, false},
        {"a link to a directory", [&] { return symlink("folder", bak.c_str()); }, false},
    };
    for (const Case& c : cases) {
        write("bin/c.ini", ini);
        ASSERT_EQ(c.make(), 0) << c.name;
        const ProgramOutput run = runLinked(std::string(kQuickRun) + "-Ic.ini");
        EXPECT_EQ(run.status, c.refused ? 2 : 0) << c.name << "\n" << run.out;
        EXPECT_EQ(contains(run.out, "FATAL ERROR: output file " + bak + " can't be written: Is a directory\n"),
            c.refused)
            << c.name << "\n"
            << run.out;
        EXPECT_EQ(contains(run.out, "Function  :"), !c.refused) << c.name << "\n" << run.out;
        if (c.refused) {
            EXPECT_EQ(file("bin/c.ini"), ini) << c.name;
            EXPECT_TRUE(std::filesystem::is_directory(bak)) << c.name;
        } else {
            EXPECT_EQ(file("bin/c.ini.bak"), ini) << c.name;
            EXPECT_TRUE(contains(file("bin/c.ini"), "[tvkmIdentity_m4_32f]")) << c.name << "\n" << file("bin/c.ini");
        }
        EXPECT_EQ(binFiles(), (std::set<std::string>{"c.ini", "c.ini.bak", "folder", "lumetra"})) << c.name;
        std::filesystem::remove(bak);
    }
}
