// Runs of a program of the build directory as a user runs it (batch mode,
// stdin from /dev/null, output files in a scratch directory) and the
// pieces of its console text and tables that the end-to-end tests read.
#pragma once

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/shellRun.h"

struct ProgramRun {
    std::string out;   // console, stdout and stderr
    int status = -1;   // exit status, -1 when the program did not exit normally
    std::string txt;   // <title>.txt
    std::string csv;   // <title>.csv
    std::string sum;   // <title>_sum.csv
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs program (a file of the build directory) in a fresh scratch directory
// that also receives its output files, and collects what it wrote.  A
// non-empty iniText is written to an INI file there that the run reads (-i).
inline ProgramRun runProgram(const std::string& program, const std::string& args, const std::string& iniText = "")
{
    ProgramRun run;
    char dir[] = "/tmp/lumetra_suiteXXXXXX";
    if (!mkdtemp(dir))
        return run;
    std::string iniArg;
    if (!iniText.empty()) {
        const std::string ini = std::string(dir) + "/params.ini";
        std::ofstream(ini) << iniText;
        iniArg = " '-i" + ini + "'";
    }
    const std::string path = std::string(LUMETRA_BINARY_DIR) + "/" + program;
    const std::string cmd = "cd '" + std::string(dir) + "' && '" + path + "' -B -o -r -u '-l" + dir + "' " +
                            args + iniArg + " </dev/null 2>&1";
    const ShellRun shell = runShell(cmd);
    run.out = shell.out;
    run.status = shell.status;
    const std::string base = std::string(dir) + "/" + program;
    run.txt = readFile(base + ".txt");
    run.csv = readFile(base + ".csv");
    run.sum = readFile(base + "_sum.csv");
    (void)!system(("rm -rf '" + std::string(dir) + "'").c_str());
    return run;
}

inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The functions whose test title boxes the console shows, in run order,
// without the built-in information tests.
inline std::vector<std::string> titledFunctions(const std::string& out)
{
    static const std::regex title(R"(^\| Function  : (\S+) +.*\|$)");
    std::vector<std::string> names;
    std::smatch m;
    for (const std::string& line : lines(out))
        if (std::regex_match(line, m, title) && m[1].str().rfind("__bq", 0) != 0)
            names.push_back(m[1]);
    return names;
}

// The console text of one test: from its title line to its result line.
inline std::string testBlock(const std::string& out, const std::string& fn)
{
    const size_t start = out.find("| Function  : " + fn + " ");
    if (start == std::string::npos)
        return "";
    const std::regex result("\\| -[A-Z]+ +" + fn + " ");
    std::smatch m;
    const std::string rest = out.substr(start);
    if (!std::regex_search(rest, m, result))
        return rest;
    const size_t end = rest.find('\n', m.position(0));
    return rest.substr(0, end == std::string::npos ? rest.size() : end + 1);
}

// The result word of the test's result line ("OK", "FUNCFAIL", ...).
inline std::string resultWord(const std::string& out, const std::string& fn)
{
    const std::regex result("\\| -([A-Z]+) +" + fn + " +.*\\|");
    std::smatch m;
    return std::regex_search(out, m, result) ? m[1].str() : "";
}

// Rows of a table whose first cell begins with prefix.
inline std::vector<std::string> rowsStartingWith(const std::string& table, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : lines(table))
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

inline int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size()))
        ++n;
    return n;
}
