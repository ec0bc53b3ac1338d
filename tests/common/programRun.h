#pragma once
// Runs a program of the build directory as a user runs it (batch mode,
// stdin from /dev/null, the text log and both tables in a fresh scratch
// directory) and collects what it wrote; shared by the suites' black-box
// runs.

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/shellRun.h"
#include "tests/common/fileText.h"

struct ProgramOutput {
    std::string out;  // console, stdout and stderr
    int status = -1;  // exit status, -1 when the program did not exit normally
    std::string txt;  // <title>.txt
    std::string csv;  // <title>.csv
    std::string sum;  // <title>_sum.csv
};

inline ProgramOutput runBuiltProgram(const std::string& program, const std::string& args)
{
    ProgramOutput run;
    char dir[] = "/tmp/lumetra_suiteXXXXXX";
    if (!mkdtemp(dir))
        return run;
    const std::string path = std::string(LUMETRA_BINARY_DIR) + "/" + program;
    const ShellRun shell = runShell("cd '" + std::string(dir) + "' && '" + path + "' -B -o -r -u '-l" + dir
        + "' " + args + " </dev/null 2>&1");
    run.out = shell.out;
    run.status = shell.status;
    const std::string base = std::string(dir) + "/" + program;
    run.txt = readWholeFile(base + ".txt");
    run.csv = readWholeFile(base + ".csv");
    run.sum = readWholeFile(base + "_sum.csv");
    (void)!system(("rm -rf '" + std::string(dir) + "'").c_str());
    return run;
}

// The cells of every table line whose first cell begins with prefix.
inline std::vector<std::vector<std::string>> tableRows(const std::string& table, const std::string& prefix)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::stringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// The function name of a performance-table row: base, type and layout
// cells joined as the library spells it.
inline std::string rowFunction(const std::vector<std::string>& cells)
{
    if (cells.size() < 3)
        return "";
    return cells[0] + "_" + cells[1] + (cells[2] == "-" ? "" : "_" + cells[2]);
}
