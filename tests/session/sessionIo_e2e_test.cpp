// The built lumetra program as a user runs it: option echo, output files and
// their places, the INI file, response and configuration files, and the
// common settings asked at the console.  Every test has a scratch directory
// of its own holding a "bin" directory with a link to the program, so the
// program's directory is private to the test as well.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "sessionTestSupport.h"
#include "tests/common/runText.h"

namespace {

std::string box(const std::string& title)
{
    std::string rule = " " + std::string(78, '*') + "\n";
    int n = int(title.size());
    int h = (80 - n) / 2;
    return rule + " *" + std::string(h - 2, ' ') + title + std::string(78 - n - h, ' ') + "*\n" + rule;
}

class SessionIo : public LinkedProgramTest {
protected:
    // Input is what the console answers (nothing: end of input at once).
    ProgramOutput run(const std::string& args, const std::string& input = "")
    {
        return runLinked(args, {.input = input});
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir + "/" + name) << text;
    }
};

const char* const kTitleLine
    = "function,Parm1,Parm2,Parm3,Parm4,Parm5,Parm6,Parm7,Parm8,Comment,Clocks,per,Time (usec),MFlops";
const char* const kInfoTest = "-t=__bqKelvoCpuTest";

}  // namespace

TEST_F(SessionIo, EchoOfEveryOptionLine)
{
    // The output directory does not exist, so the run ends after the echo.
    const std::string out = m_bin + "out/";
    const std::string in = m_bin + "in/";
    struct Line {
        std::string arg;
        std::string echo;
    };
    const std::vector<Line> lines = {
        {"-B", "batch mode"},
        {"-ATP", "ask timing method, common parameters from console"},
        {"-AM", "ask data misalignment from console"},
        {"-dMethod=s", "set BQ parameter Method=s"},
        {"-dnoequals", "ignored: incorrect data format"},
        {"-d", "ignored: empty data argument"},
        {"-itest", "read from " + in + "test.ini"},
        {"-I", "write BQ parameters to " + in + "run.ini and exit"},
        {"-P", "read tested function names from ini-file if any"},
        {"-o", "write console output to " + out + "run.txt"},
        {"-Olog", "add console output to " + out + "log.txt"},
        {"-LWARN", "write errors,warnings to console"},
        {"-Lnothing", "ignored: incorrect level of console output"},
        {"-r", "write performance result table to " + out + "run.csv"},
        {"-R" + m_dir + "/abs", "add performance result table to " + m_dir + "/abs"},
        {"-q+", "add function parameter name lines to csv files defined by -r & -R keys"},
        {"-qnames", "write function parameter name lines to " + out + "names_name.csv"},
        {"-Q", "exit after function parameter name table creation and don't run tests"},
        {"-u", "write summary table to " + out + "run_sum.csv"},
        {"-Usum.txt", "add summary table to " + out + "sum.txt"},
        {"-g", "create file " + out + "run.end at the end of BQ work"},
        {"-nrun", "name ini-file and output files as run.<proper-ext>"},
        {"-pin", "open test data files & ini-file in " + in},
        {"-lout", "open output files in " + out},
        {"-f-Add", "don't test functions containing 'Add'"},
        {"-f=tvkmAdd_mm_32f", "test function equal to 'tvkmAdd_mm_32f'"},
        {"-t+Timm", "don't run tests which doesn't contain 'Timm'"},
        {"-m-p_madd", "don't run tests from file containing 'p_madd' in file name"},
        {"-kor", "keys composition: -f<conditions> OR -t<conditions> OR -m<conditiosn>"},
        {"-FtvkmAdd_mm_32f", "start testing from tvkmAdd_mm_32f function"},
        {"-YHIGH", "set high process priority"},
        {"-Ylow", "ignored: incorrect process priority value"},
        {"-HONLY", "run tests for hot functions only"},
        {"-S", "include to measurement data set & use time"},
        {"-C", "test data size will be in cache and out of cache if that is supported by test"},
        {"-s-", "don't sort functions"},
        {"-z", "ignored: incorrect option key"},
    };
    std::string args;
    std::string expected = "Command line options: \n";
    for (const Line& line : lines) {
        args += " '" + line.arg + "'";
        expected += line.arg + ": " + line.echo + "\n";
    }
    ProgramOutput r = run(args);
    EXPECT_EQ(r.status, 2) << r.out;
    // The end-of-run file is refused before the run too: its directory is missing.
    EXPECT_TRUE(contains(r.out, expected + "FATAL ERROR: output file " + out
                                     + "run.end can't be written: No such file or directory\n"
                                       "FATAL ERROR: can't open output file for writing\n"))
        << r.out;
    // Each unopenable file was reported when its key was applied.
    EXPECT_TRUE(contains(r.out, "-- Can't open file " + out + "run.txt to write")) << r.out;
    EXPECT_FALSE(contains(r.out, "Sorting functions"));
    // The file with an absolute name was created where it was named.
    EXPECT_TRUE(exists("abs"));

    // -v replaces the texts of the keys that only matter for a run.
    ProgramOutput v = run("-B -f+x -F f -o" + m_dir + "/v.txt -v");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("Command line options: \n"
                          "-B: ignored because of -v option\n"
                          "-f+x: ignored because of -v option\n"
                          "-Ff: ignored because of -v option\n"
                          "-o"
                      + m_dir + "/v.txt: write console output to " + m_dir
                      + "/v.txt\n"
                        "-v: type the version number of the Lumetra and exit\n",
                  0),
        0u)
        << v.out;
}

TEST_F(SessionIo, OutputFilesTheirPlacesAndTitleRows)
{
    ASSERT_EQ(mkdir((m_bin + "out").c_str(), 0700), 0);
    write("bin/out/run.txt", "stale\n");
    write("bin/out/more.txt", "previous log\n");
    write("bin/out/more.csv", "previous table\n");
    // Batch mode wins over -A: nothing is asked, no box is written.
    ProgramOutput r
        = run(std::string("-B -AAll ") + kInfoTest + " -o -r -q -u -g -Omore -Rmore -Umore -H -lout -nrun",
            "Manual\n3\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(contains(r.out, "Specify")) << r.out;
    EXPECT_FALSE(contains(r.out, "End of common specifications")) << r.out;
    EXPECT_FALSE(contains(r.out, "] = ")) << r.out;
    EXPECT_TRUE(contains(r.out, " Method = Auto\n")) << r.out;

    std::string log = file("bin/out/run.txt");
    EXPECT_EQ(log.find("stale"), std::string::npos);  // created anew
    EXPECT_TRUE(contains(log, "Kelvo(R) Processor Identification")) << log;
    std::string more = file("bin/out/more.txt");
    EXPECT_EQ(more.rfind("previous log\n", 0), 0u);  // appended
    EXPECT_TRUE(contains(more, "Kelvo(R) Processor Identification"));

    // Hot mode adds the Interest column; the parameter-name table gets the
    // same title row.
    std::string title = std::string(kTitleLine) + ",Interest\n";
    for (const char* table : {"bin/out/run.csv", "bin/out/more.csv", "bin/out/run_name.csv"})
        EXPECT_TRUE(contains(file(table), title)) << table << "\n" << file(table);
    EXPECT_EQ(file("bin/out/more.csv").rfind("previous table\n", 0), 0u);
    for (const char* summary : {"bin/out/run_sum.csv", "bin/out/more_sum.csv"})
        EXPECT_TRUE(contains(file(summary), "Function,Class,Control87,Status87,ControlSSX,StatusSSX,Test,"))
            << summary;

    // Three lines: the duration, the end time as ctime writes it, nothing.
    std::string end = file("bin/out/run.end");
    EXPECT_TRUE(std::regex_match(end,
        std::regex("[0-9]{2}:[0-5][0-9]:[0-5][0-9]\n[A-Z][a-z]{2} [A-Z][a-z]{2} "
                   "[ 0-9][0-9] [0-9:]{8} [0-9]{4}\n\n")))
        << end;

    // Nothing lands in the current directory or beside the program.
    for (const char* stray :
        {"run.txt", "run.csv", "lumetra.csv", "bin/run.txt", "bin/run.csv", "bin/run.end"})
        EXPECT_FALSE(exists(stray)) << stray;
}

TEST_F(SessionIo, IniFileIsWrittenBackAndReadAgain)
{
    ProgramOutput w
        = run(std::string("-B ") + kInfoTest + " -I -dMethod=Iterative -dStartNumLoops=2 -dVectorAlign=5");
    EXPECT_EQ(w.status, 0) << w.out;
    EXPECT_TRUE(contains(w.out, "-I: write BQ parameters to " + m_bin + "lumetra.ini and exit\n")) << w.out;
    std::string ini = file("bin/lumetra.ini");
    EXPECT_EQ(ini.rfind("\n[Lumetra]\n"
                        "Method=Iterative\t// Auto|Manual|Statistic|Iterative\n"
                        "StartNumLoops=2\n"
                        "StopNumLoops=2048\n",
                  0),
        0u)
        << ini;
    EXPECT_TRUE(contains(ini,
        "\nAccuracy=5\n"
        "AlignVectorsBy=element\t// byte|element\n"
        "VectorAlign=5\n"
        "MisalignFirstVectorOnly=yes\t// yes|no\n"
        "MutualVectorShift=512\n"))
        << ini;
    // One section per selected test.
    EXPECT_TRUE(contains(ini, "\n\n[__bqKelvoCpu]\n")) << ini;

    // Read back; a data item still wins over the file.
    ProgramOutput r = run(std::string("-B ") + kInfoTest + " -i -dStopNumLoops=99");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "-i: read from " + m_bin + "lumetra.ini\n")) << r.out;
    EXPECT_TRUE(contains(r.out, " Method = Iterative\n StartNumLoops = 2\n StopNumLoops = 99\n")) << r.out;
    EXPECT_TRUE(contains(r.out, " VectorAlign = 5\n MisalignFirstVectorOnly = yes\n")) << r.out;
    EXPECT_EQ(file("bin/lumetra.ini"), ini);  // read mode leaves the file alone
}

TEST_F(SessionIo, ResponseFilesComeFromTheInputDirectory)
{
    ASSERT_EQ(mkdir((m_bin + "data").c_str(), 0700), 0);
    write("bin/data/keys.rsp", "-B\n-@nested.rsp -lelsewhere\n-nother -e\n-h\n");
    write("bin/data/nested.rsp", "-v\n");
    ProgramOutput r = run("-pdata -@keys.rsp -r");
    EXPECT_EQ(r.status, 0) << r.out;
    // Keys from the file stand in the place of its -@ key.  Its -l, -n, -e
    // and -h change neither the directories, the title nor the other echo
    // texts, and a second level of response files is not read.
    EXPECT_EQ(r.out.rfind("Command line options: \n"
                          "-pdata: open test data files & ini-file in "
                      + m_bin
                      + "data/\n"
                        "-B: batch mode\n"
                        "-@nested.rsp: ignored: nested response file\n"
                        "-lelsewhere: open output files in "
                      + m_bin
                      + "elsewhere/\n"
                        "-nother: name ini-file and output files as other.<proper-ext>\n"
                        "-e: enumerate tested functions and exit\n"
                        "-h: type short help and exit\n"
                        "-r: write performance result table to "
                      + m_bin
                      + "lumetra.csv\n"
                        "QUICK HELP\n",
                  0),
        0u)
        << r.out;
    EXPECT_FALSE(contains(r.out, "Lumetra version"));
    EXPECT_TRUE(exists("bin/lumetra.csv"));

    // An absolute name is used as given.
    write("abs.rsp", "-v\n");
    ProgramOutput a = run("-@" + m_dir + "/abs.rsp");
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(
        contains(a.out, "Command line options: \n-v: type the version number of the Lumetra and exit\n"))
        << a.out;

    // A missing one ends the run before any key takes effect: its options
    // would be lost.
    remove((m_bin + "lumetra.csv").c_str());
    ProgramOutput m = run("-B -r -@" + m_dir + "/abs.rsp -@missing.rsp");
    EXPECT_EQ(m.status, 2);
    EXPECT_EQ(m.out,
        "-- Can't open file " + m_bin
            + "missing.rsp to read: No such file or directory\n"
              "FATAL ERROR: can't open response file for reading\n");
    EXPECT_FALSE(exists("bin/lumetra.csv"));
}

TEST_F(SessionIo, ConfigurationFileBesideTheProgramAndInTheCurrentDirectory)
{
    write("bin/lumetra.cfg", "-v -z\n-B\n");
    ProgramOutput beside = run("");
    EXPECT_EQ(beside.status, 0);
    EXPECT_EQ(beside.out,
        "Command line options: read from " + m_bin
            + "lumetra.cfg file\n"
              "-v: type the version number of the Lumetra and exit\n"
              "-z: ignored: incorrect option key\n"
              "\nLumetra version " LUMETRA_VERSION "\n");

    write("lumetra.cfg", "-hv\n");
    ProgramOutput here = run("");
    EXPECT_EQ(here.out.rfind("Command line options: read from lumetra.cfg file\n"
                             "-hv: type extended help for -v key and exit\nEXTENDED KEY HELP\n",
                  0),
        0u)
        << here.out;
}

TEST_F(SessionIo, CommonSettingsAskedAtTheConsole)
{
    // Timing and alignment asked; a data item is not asked and a bad one
    // keeps its default.
    ProgramOutput r
        = run(std::string(kInfoTest) + " -ATM -dMutualVectorShift=-64", "Statistic\n5\n20000\nbyte\n3\nno\n");
    EXPECT_EQ(r.status, 0) << r.out;
    std::string expected = box("Specify timing method, please")
        + "\n Method {Auto|Manual|Statistic|Iterative} [Auto] =  Method = Statistic\n"
          "\n NumCalls [3] =  NumCalls = 5\n"
          "\n TotalCpuClocks [10000] =  TotalCpuClocks = 20000\n"
        + box("Specify vectors alignment, please")
        + "\n AlignVectorsBy {byte|element} [element] =  AlignVectorsBy = byte\n"
          "\n VectorAlign by Byte, 0..63 [0] =  VectorAlign = 3\n"
          "\n MisalignFirstVectorOnly {yes|no} [yes] =  MisalignFirstVectorOnly = no\n"
          "-Invalid value of MutualVectorShift = -64\n MutualVectorShift = 512\n"
        + box("End of common specifications");
    EXPECT_TRUE(contains(r.out, expected)) << r.out;
    EXPECT_FALSE(contains(r.out, "Accuracy")) << r.out;

    // Without -A the timing method is asked (the end of input answers with
    // the defaults) and the alignment is read without questions.
    ProgramOutput d = run(kInfoTest);
    EXPECT_EQ(d.status, 0) << d.out;
    expected = box("Specify timing method, please")
        + "\n Method {Auto|Manual|Statistic|Iterative} [Auto] =  Method = Auto\n"
          "\n Accuracy, % [5] =  Accuracy = 5\n"
          " AlignVectorsBy = element\n VectorAlign = 0\n MutualVectorShift = 512\n"
        + box("End of common specifications");
    EXPECT_TRUE(contains(d.out, expected)) << d.out;
    EXPECT_FALSE(contains(d.out, "Specify vectors alignment")) << d.out;
}

TEST_F(SessionIo, EndFileOnEveryWayTheRunEnds)
{
    const std::regex endFile("[0-9]{2}:[0-5][0-9]:[0-5][0-9]\n.{24}\n\n");
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"-gfailed -r/nonexistent_lumetra_dir/x.csv", 2},  // failed parse
        {"-B -gversion -v", 0}, {"-B -genum -e", 0},       // after the header and the list
    };
    for (const Case& c : cases) {
        ProgramOutput r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        std::string name = c.args.substr(c.args.find("-g") + 2);
        name = "bin/" + name.substr(0, name.find(' ')) + ".end";
        EXPECT_TRUE(std::regex_match(file(name), endFile)) << c.args << ": " << file(name);
    }
}

// -d values reach the INI file only once accepted, in their translated
// form.  A value that would change the file's structure (a section bracket,
// a line break) used to be written raw and change the next run's settings;
// a refused one used to overwrite a good value.
TEST_F(SessionIo, IniWriteBackTakesOnlyAcceptedValues)
{
    ProgramOutput w = run(std::string("-B ") + kInfoTest
        + " -I -dMethod=Iterative -dAlignVectorsBy=byte -dVectorAlign=3 -dStartNumLoops=0x10");
    ASSERT_EQ(w.status, 0) << w.out;
    const std::string written = file("bin/lumetra.ini");
    ProgramOutput h = run(std::string("-B ") + kInfoTest
        + " -I -dMethod=Bogus '-dVectorAlign=7[a]' \"-dAccuracy=$(printf '9\\n[Lumetra]\\nVectorAlign=0')\"");
    EXPECT_EQ(h.status, 0) << h.out;
    EXPECT_TRUE(contains(h.out, "-Invalid value of VectorAlign = 7[a]\n")) << h.out;
    EXPECT_TRUE(contains(h.out, "-Invalid value of Accuracy = 9\n[Lumetra]\nVectorAlign\n")) << h.out;
    EXPECT_TRUE(contains(h.out, "-Invalid value of Method = Bogus\n")) << h.out;

    // Refused values change nothing: the file stays as the first run wrote
    // it, its items in their place with their comments, and no backup.
    const std::string ini = file("bin/lumetra.ini");
    EXPECT_EQ(ini, written);
    EXPECT_TRUE(contains(
        ini, "\n[Lumetra]\nMethod=Iterative\t// Auto|Manual|Statistic|Iterative\nStartNumLoops=16\n"))
        << ini;
    EXPECT_TRUE(contains(ini, "\nAlignVectorsBy=byte\t// byte|element\nVectorAlign=3\n")) << ini;
    EXPECT_FALSE(exists("bin/lumetra.ini.bak"));
    EXPECT_FALSE(contains(h.out, "is kept as")) << h.out;
    EXPECT_EQ(std::count(ini.begin(), ini.end(), '['), std::count(ini.begin(), ini.end(), ']'));
    EXPECT_FALSE(contains(ini, "7[a]")) << ini;
    EXPECT_FALSE(contains(ini, "VectorAlign=0")) << ini;

    ProgramOutput r = run(std::string("-B ") + kInfoTest + " -i");
    EXPECT_TRUE(contains(r.out, " Method = Iterative\n StartNumLoops = 16\n")) << r.out;
    EXPECT_TRUE(contains(r.out, " VectorAlign = 3\n")) << r.out;
}

// An INI file that is not text is refused before any test, for reading and
// for writing, and never replaced (100,000 bytes of binary used to become
// an INI file); a text file that is no INI file is written back first, as
// it was.
TEST_F(SessionIo, IniFileThatIsNotTextStopsTheRun)
{
    std::string binary("[Lumetra]\nMethod=Manual\n");
    for (int i = 0; i < 100000; ++i)
        binary += static_cast<char>(i % 251);
    std::ofstream(m_dir + "/victim.bin", std::ios::binary) << binary;
    for (const char* key : {"-i", "-I"}) {
        ProgramOutput r = run(std::string("-B ") + kInfoTest + " " + key + m_dir + "/victim.bin");
        EXPECT_EQ(r.status, 2) << key << r.out;
        EXPECT_TRUE(contains(
            r.out, "-- ini-file " + m_dir + "/victim.bin is not a text file: it holds a zero byte\n"))
            << r.out;
        EXPECT_TRUE(contains(r.out, "FATAL ERROR: can't read ini-file " + m_dir + "/victim.bin\n")) << r.out;
        EXPECT_FALSE(contains(r.out, "Successes")) << r.out;
        EXPECT_TRUE(file("victim.bin") == binary) << key;
    }
    ProgramOutput z = run(std::string("-B ") + kInfoTest + " -i/dev/zero");
    EXPECT_EQ(z.status, 2) << z.out;

    write("victim.txt", "Dear diary,\ntoday nothing happened.\n");
    ProgramOutput t = run(std::string("-B ") + kInfoTest + " -I" + m_dir + "/victim.txt");
    EXPECT_EQ(t.status, 0) << t.out;
    EXPECT_EQ(file("victim.txt").rfind("Dear diary,\ntoday nothing happened.\n\n[Lumetra]\n", 0), 0u)
        << file("victim.txt");
    EXPECT_FALSE(exists("victim.txt.bak"));
}

// Response files: one that is not text is refused with a message instead of
// applying random keys; endless devices end at once; large ones (65,536
// data items, 20,000 exact-match conditions) are read, echoed and applied
// in linear time (the quadratic forms took minutes).
TEST_F(SessionIo, ResponseFilesOfAnySize)
{
    write("binary.rsp", std::string("-B -v\n\0-h\n", 11));
    ProgramOutput b = run("-@" + m_dir + "/binary.rsp");
    EXPECT_TRUE(contains(b.out,
        "-- response file " + m_dir
            + "/binary.rsp is not a text file: it holds a zero byte: no options read from it\n"))
        << b.out;
    EXPECT_FALSE(contains(b.out, "-B: batch mode")) << b.out;
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        ProgramOutput d = run(std::string("-B -e -@") + device);
        EXPECT_TRUE(contains(d.out, std::string("-- response file ") + device + " is not a text file"))
            << d.out;
    }

    std::string keys = "-B\n" + std::string(kInfoTest) + "\n";
    for (int i = 0; i < 65536; ++i)
        keys += "-dk" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < 20000; ++i)
        keys += "-f=tvkmNoSuch" + std::to_string(i) + "\n";
    keys += "-f=__bqKelvoCpu\n";
    write("many.rsp", keys);
    ProgramOutput m = run("-@" + m_dir + "/many.rsp");
    EXPECT_EQ(m.status, 0) << m.out.substr(0, 2000);
    EXPECT_TRUE(contains(m.out, "-dk65535=65535: ")) << m.out.substr(m.out.size() - 2000);
    EXPECT_TRUE(contains(m.out, "Successes       : 1 ")) << m.out.substr(m.out.size() - 2000);
}

// A write-back that fails part way (a file size limit) used to leave the INI
// file cut mid-line, 2,221 of 3,000 sections lost; now the old file stays
// whole and the run names it and exits 2.
TEST_F(SessionIo, FailedIniWriteBackLeavesTheOldFileAndFailsTheRun)
{
    std::string old;
    for (int i = 0; i < 3000; ++i)
        old += "\n[tvkmFunc" + std::to_string(i) + "]\nNumLoops=" + std::to_string(i) + "\n";
    write("bin/lumetra.ini", old);
    // A first run rewrites the file in full; the second runs under a limit
    // below the file's size.
    ProgramOutput f = run(std::string("-B ") + kInfoTest
        + " -I -dMethod=Manual -dNumLoops=8 -dVectorAlign=2; ulimit -f 50; '" + m_bin + "lumetra' -B "
        + kInfoTest + " -I -dMethod=Manual -dNumLoops=9 -dMutualVectorShift=64");
    EXPECT_EQ(f.status, 2) << f.out;
    EXPECT_TRUE(contains(f.out, "-- Can't write file " + m_bin + "lumetra.ini: File too large\n")) << f.out;
    const std::string kept = file("bin/lumetra.ini");
    EXPECT_TRUE(contains(kept, "\n[tvkmFunc2999]\nNumLoops=2999\n")) << kept.substr(kept.size() - 200);
    EXPECT_TRUE(contains(kept, "VectorAlign=2")) << "the first run's file, not a cut one";
    EXPECT_FALSE(contains(kept, "MutualVectorShift=64"));
}

TEST_F(SessionIo, SettingsThatWouldWrapOrMeasureNothingAreRefused)
{
    struct Case {
        std::string args;
        std::string input;
        std::string shown;
    };
    const std::string sizes = " widthHeight = 3; 4; 5; 6; 10; 20\n";
    const Case cases[] = {
        // An unsigned parameter neither wraps nor takes a negative number.
        {"-B -dMethod=Manual -dNumLoops=1 -dwidthHeight=99999999999", "",
            "-Invalid value of widthHeight = 99999999999\n" + sizes},
        {"-B -dMethod=Manual -dNumLoops=1 -dwidthHeight=-3", "",
            "-Invalid value of widthHeight = -3\n" + sizes},
        {"-AP -dMethod=Manual -dNumLoops=1", "-1\n", "-Invalid value of widthHeight = -1\n" + sizes},
        // The statistic method needs a call or a clock to wait for.
        {"-B -dMethod=Statistic -dNumCalls=0 -dTotalCpuClocks=0", "",
            " NumCalls = 0\n-Invalid value of TotalCpuClocks = 0\n TotalCpuClocks = 10000\n"},
        {"-B -dMethod=Statistic -dNumCalls=-1 -dTotalCpuClocks=0", "",
            "-Invalid value of NumCalls = -1\n NumCalls = 3\n TotalCpuClocks = 0\n"},
        {"-B -dMethod=Statistic -dNumCalls=0 -dTotalCpuClocks=-5", "",
            " NumCalls = 0\n-Invalid value of TotalCpuClocks = -5\n TotalCpuClocks = 10000\n"},
    };
    for (const Case& c : cases) {
        ProgramOutput r = run(c.args + " -f=tvkmIdentity_m4_32f", c.input);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, c.shown)) << c.args << "\n" << r.out;
    }
}

// A directory used to read as an empty file, and a FIFO without a writer
// held the run in open until it was killed.
TEST_F(SessionIo, InputsThatAreNotRegularFilesEndTheRunBeforeAnyTest)
{
    ASSERT_EQ(mkdir((m_dir + "/dir").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((m_dir + "/fifo").c_str(), 0600), 0);
    struct Case {
        std::string key;
        std::string name;
        std::string reason;
        std::string fatal;
    };
    const Case cases[] = {
        {"-i", "dir", "to read: Is a directory", "can't open ini-file for reading"},
        {"-@", "dir", "to read: Is a directory", "can't open response file for reading"},
        {"-i", "fifo", "to read: not a regular file", "can't open ini-file for reading"},
        {"-@", "fifo", "to read: not a regular file", "can't open response file for reading"},
        {"-I", "fifo", "to write: not a regular file", "can't open ini-file for writing"},
    };
    for (const Case& c : cases) {
        const std::string path = m_dir + "/" + c.name;
        // A run held in open is ended by timeout (status 124).
        const ProgramOutput r
            = runLinked("-B -f=tvkmIdentity_m4_32f '" + c.key + path + "'", {.timeout = 60});
        EXPECT_EQ(r.status, 2) << c.key << c.name << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, "-- Can't open file " + path + " " + c.reason + "\n")) << r.out;
        EXPECT_TRUE(contains(r.out, "FATAL ERROR: " + c.fatal + "\n")) << r.out;
        EXPECT_FALSE(contains(r.out, "Function  :")) << r.out;
    }
}

// The words are split as before; the user is told where a quote was left open.
TEST_F(SessionIo, UnclosedQuoteInAResponseFileIsNamedWithItsLine)
{
    write("q.rsp", "-B\n-dMethod=Manual\n-f=\"tvkmIdentity_m4_32f\n-dNumLoops=1\n");
    ProgramOutput r = run("-e -@" + m_dir + "/q.rsp");
    EXPECT_TRUE(contains(r.out,
        "-- response file " + m_dir
            + "/q.rsp line 3: unclosed quote, the rest of the file reads as one word\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "test function equal to 'tvkmIdentity_m4_32f -dNumLoops=1 '")) << r.out;
    write("closed.rsp", "-B\n-f=\"tvkmIdentity_m4_32f\" -t\"\"\"x\"\n");
    ProgramOutput c = run("-e -@" + m_dir + "/closed.rsp");
    EXPECT_FALSE(contains(c.out, "unclosed quote")) << c.out;
}

// -I through a symbolic link rewrites the file the link names and keeps the
// link; a link to nothing is refused instead of creating a file elsewhere.
TEST_F(SessionIo, IniWriteBackThroughASymbolicLink)
{
    ASSERT_EQ(mkdir((m_dir + "/real").c_str(), 0700), 0);
    write("real/run.ini", "[Lumetra]\nAccuracy=7\n");
    ASSERT_EQ(symlink((m_dir + "/real/run.ini").c_str(), (m_dir + "/link.ini").c_str()), 0);
    ProgramOutput r = run(std::string("-B ") + kInfoTest + " -I" + m_dir + "/link.ini");
    EXPECT_EQ(r.status, 0) << r.out;
    struct stat link;
    ASSERT_EQ(lstat((m_dir + "/link.ini").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_TRUE(contains(file("real/run.ini"), "\n[Lumetra]\nAccuracy=7\n")) << file("real/run.ini");
    EXPECT_TRUE(contains(file("real/run.ini"), "\n[__bqKelvoCpu]\n")) << file("real/run.ini");

    ASSERT_EQ(symlink((m_dir + "/nowhere/run.ini").c_str(), (m_dir + "/dangling.ini").c_str()), 0);
    ProgramOutput d = run(std::string("-B ") + kInfoTest + " -I" + m_dir + "/dangling.ini");
    EXPECT_EQ(d.status, 2) << d.out;
    EXPECT_TRUE(contains(
        d.out, "-- Can't open file " + m_dir + "/dangling.ini to write: a symbolic link to a missing file\n"))
        << d.out;
    EXPECT_FALSE(exists("nowhere"));
}

// A number with anything after it, or a size, count or loop count that
// cannot serve, used to be taken in part or measured as something else (or
// end each test in a memory error); now it gets the error line and the
// parameter keeps its value, in the run and in the INI file written back.
TEST_F(SessionIo, NumbersAreTakenAsWrittenOrRefused)
{
    struct Case {
        std::string args;
        std::string shown;
    };
    const std::string lengths = " length = 3; 4; 5; 6; 10; 20; 80; 160\n";
    const Case cases[] = {
        {"-dMethod=Manual -dNumLoops=1e3 -f=tvkmAdd_vv_32f",
            "-Invalid value of NumLoops = 1e3\n NumLoops = 10\n"},
        {"-dMethod=Manual -dNumLoops=1 -dlength=0 -f=tvkmAdd_vv_32f",
            "-Invalid value of length = 0\n" + lengths},
        {"-dMethod=Manual -dNumLoops=1 -dlength=5abc -f=tvkmAdd_vv_32f",
            "-Invalid value of length = 5abc\n" + lengths},
        {"-dMethod=Manual -dNumLoops=1 -dcount=0 -f=tvkmAdd_vava_32f",
            "-Invalid value of count = 0\n for (count = 2; count <= 250; count *= 5)\n"},
    };
    for (const Case& c : cases) {
        ProgramOutput r = run("-B " + c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, c.shown)) << c.args << "\n" << r.out;
        EXPECT_FALSE(contains(r.out, "Memory error")) << c.args << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, "| .Successes       : 1 ")) << c.args << "\n" << r.out;
    }

    ProgramOutput w = run("-B -I -dMethod=Manual -dNumLoops=5.9 -dlength=0 -f=tvkmAdd_vv_32f");
    EXPECT_EQ(w.status, 0) << w.out;
    const std::string ini = file("bin/lumetra.ini");
    EXPECT_TRUE(contains(ini, "\nNumLoops=10\n")) << ini;
    EXPECT_TRUE(contains(ini, "\nlength=3; 4; 5; 6; 10; 20; 80; 160\n")) << ini;
    EXPECT_FALSE(contains(ini, "NumLoops=5")) << ini;
    EXPECT_FALSE(contains(ini, "length=0")) << ini;
}

// A loop count below 1 is one loop, and the row says so.  Start and stop 0
// of the iterative method leave the first measurement alone (with no clock
// minimum it is one loop on any machine); as nothing confirms it, the
// missed accuracy is warned about and marks the row.  The count is kept as
// written, on the console and in the INI file written back.
TEST_F(SessionIo, LoopCountsBelowOneMeasureOneLoop)
{
    const std::string fn = "tvkmIdentity_m4_32f";
    write("one.ini", "[Lumetra]\nMethod=Iterative\nStartNumLoops=0\nStopNumLoops=0\nMinCpuClocks=0\n");
    struct Case {
        std::string args;
        std::string echo;
        std::string comment;
        std::string warning;  // "" for none
    };
    const Case cases[] = {
        {"-dMethod=Manual -dNumLoops=0", " NumLoops = 0\n", "nLps=1", ""},
        {"-dMethod=Manual -dNumLoops=-1", " NumLoops = -1\n", "nLps=1", ""},
        {"-i" + m_dir + "/one.ini -LWARN -dAccuracy=1", " StartNumLoops = 0\n StopNumLoops = 0\n",
            "nLps=1 acc=100.0%", "-- wrong measure accuracy on test parameters:\nwidthHeight=4 \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ProgramOutput r = run("-B -f=" + fn + " -r " + c.args);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(contains(r.out, c.echo)) << r.out;
        EXPECT_FALSE(contains(r.out, "Invalid value")) << r.out;
        const auto rows = functionRows(file("bin/lumetra.csv"), fn);
        ASSERT_EQ(rows.size(), 1u) << file("bin/lumetra.csv");
        ASSERT_GT(rows[0].size(), 9u);
        EXPECT_EQ(rows[0][9], c.comment);
        if (!c.warning.empty()) {
            EXPECT_TRUE(contains(testBlock(r.out, fn), c.warning)) << r.out;
            EXPECT_EQ(resultWord(r.out, fn), "ACCURWRN") << r.out;
        }
    }

    ProgramOutput w = run("-B -I -dMethod=Iterative -dStartNumLoops=0 -dStopNumLoops=-3 -f=" + fn);
    EXPECT_EQ(w.status, 0) << w.out;
    EXPECT_TRUE(contains(file("bin/lumetra.ini"), "\nStartNumLoops=0\nStopNumLoops=-3\n"))
        << file("bin/lumetra.ini");
    ProgramOutput m = run("-B -I -dMethod=Manual -dNumLoops=-1 -f=" + fn);
    EXPECT_EQ(m.status, 0) << m.out;
    EXPECT_TRUE(contains(file("bin/lumetra.ini"), "\nNumLoops=-1\n")) << file("bin/lumetra.ini");
}

TEST_F(SessionIo, UnreadableIniFileEndsTheRunBeforeAnyTest)
{
    ProgramOutput r = run("-B -f=tvkmIdentity_m4_32f -i" + m_dir + "/missing.ini -r");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_TRUE(
        contains(r.out, "-- Can't open file " + m_dir + "/missing.ini to read: No such file or directory\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "FATAL ERROR: can't open ini-file for reading\n")) << r.out;
    EXPECT_FALSE(contains(r.out, "Function  :")) << r.out;
}
