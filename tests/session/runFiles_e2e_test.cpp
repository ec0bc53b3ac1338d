// Files that a run does not own stay whole: the end-of-run file is the
// run's from its start, though written only at its end, and no output of a
// run replaces a file that the same run reads its options or settings from.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "sessionTestSupport.h"
#include "tests/common/childRun.h"
#include "tests/common/runText.h"

namespace {

const char* const kQuestion = "Method {Auto|Manual|Statistic|Iterative} [Auto] = ";
const char* const kAnswer = "Manual\n1\n";
const char* const kQuickRun = "-B -f=tvkmIdentity_m4_32f -dMethod=Manual -dNumLoops=1 ";

class RunFiles : public LinkedProgramTest {
protected:
    void SetUp() override
    {
        LinkedProgramTest::SetUp();
        m_end = m_bin + "flag.end";
    }
    // A run held at its console question, its end-of-run file in bin/.
    std::vector<std::string> heldRun()
    {
        return {m_bin + "lumetra", "-AT", "-f=tvkmIdentity_m4_32f", "-g" + m_end};
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(m_dir + "/" + name) << text; }
    std::set<std::string> binFiles()
    {
        std::set<std::string> names;
        if (DIR* dir = opendir(m_bin.c_str())) {
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    names.insert(entry->d_name);
            closedir(dir);
        }
        return names;
    }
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
