// Input and output directories, file names, the performance table's title
// line and the end-of-run file.

#include <ctime>

#include "session/bqSession.h"

#include "session/bqReg.h"
#include "support/bqCStream.h"
#include "engine/bqReportFormat.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "support/bqOutputFile.h"

namespace {

// Only the shape of the text decides: a leading slash or backslash, or a colon as the second
// character, so "/tmp", "\\share" and "C:data" are absolute while "data/x" is not. An empty path
// counts as relative.
bool isAbsolutePath(const bqString& path)
{
    if (path.isEmpty())
        return false;
    return path[0] == '/' || path[0] == '\\' || (path.length() > 1 && path[1] == ':');
}

// Accepts either separator, so "out/" and "out\\" both pass; an empty path returns false before
// any indexing.
bool endsInSeparator(const bqString& path)
{
    return !path.isEmpty() && (path[path.length() - 1] == '/' || path[path.length() - 1] == '\\');
}

bqString programDir()
{
    return bqSession::m_exePath.getFileDir();
}

// An absolute path is kept. With no directory set, the path goes under the program's directory.
// Otherwise dir is prefixed unless the path already starts with it: with dir "out/", "a.txt"
// becomes "out/a.txt" and "out/a.txt" stays as it is.
bqString getDirPath(bqString path, bqString dir)
{
    if (isAbsolutePath(path))
        return path;
    if (dir.isEmpty())
        return programDir() + path;
    if (path.find(dir) != 0)
        return dir + path;
    return path;
}

}  // namespace

// An empty dir means the program's directory. Otherwise a "/" is added when no separator ends it,
// and a relative result is put under the program's directory: "res" becomes programDir() + "res/".
bqString bqSession::genDirName(bqString dir)
{
    if (dir.isEmpty())
        return programDir();
    if (!endsInSeparator(dir))
        dir << "/";
    return isAbsolutePath(dir) ? dir : programDir() + dir;
}

void bqSession::setDefName(bqString name)
{
    m_defName = name.isEmpty() ? m_exePath.getFileTitle() : name;
}

// An absolute name ignores both dir and ext. An empty name becomes m_defName + ext, and a name
// without any dot gets ext appended: with ext ".csv", "perf" gives dir + "perf.csv" but "perf.txt"
// is kept. A dot anywhere counts, so "v1.2/perf" gets no extension.
bqString bqSession::genPathName(bqString dir, bqString name, bqString ext)
{
    if (isAbsolutePath(name))
        return name;
    if (name.isEmpty())
        name = m_defName + ext;
    else if (name.find(".") == bqString::npos)
        name << ext;
    return dir + name;
}

bqString bqSession::getOutPath(bqString path)
{
    return getDirPath(path, m_outDir);
}

bqString bqSession::getInPath(bqString path)
{
    return getDirPath(path, m_inDir);
}

void bqSession::putTableTitle()
{
    putTableTitleLine();
    // With bit value 2 of m_nameMode set, the list of streams in g_cstrm is swapped for g_qstrm's,
    // the line is written again, and the list is restored. Skipping the restore would send later
    // performance rows to the name tables.
    if (m_nameMode & 2) {
        // The parameter-name tables get the same title line.
        bqList<o_stream*> performance = g_cstrm;
        static_cast<bqList<o_stream*>&>(g_cstrm) = g_qstrm;
        putTableTitleLine();
        static_cast<bqList<o_stream*>&>(g_cstrm) = performance;
    }
}

void bqSession::putTableTitleLine()
{
    funcTitleToCStream();
    parmsTitleToCStream();
    // Taken after the function and parameter titles, so it counts both: 1 + 8 = 9 for the bq
    // titles. The five result titles (six with Interest) then give m_numResultColm 5 or 6.
    bqTest::m_numParmsColm = g_cstrm.getColmCount();
    resultTitleToCStream();
    bqTest::m_numResultColm = g_cstrm.getColmCount() - bqTest::m_numParmsColm;
    g_cstrm.lineOut(0);
}

void bqSession::funcTitleToCStream()
{
    bqFuncTitleToCStream();
}

void bqSession::parmsTitleToCStream()
{
    bqParmsTitleToCStream();
}

void bqSession::resultTitleToCStream()
{
    g_cstrm << "Comment"
            << "Clocks"
            << "per"
            << "Time (usec)"
            << "MFlops";
    if (bqTest::m_hot != 0)
        g_cstrm << "Interest";
}

void bqSession::bqFuncTitleToCStream()
{
    g_cstrm << "function";
}

void bqSession::bqParmsTitleToCStream()
{
    g_cstrm << "Parm1"
            << "Parm2"
            << "Parm3"
            << "Parm4"
            << "Parm5"
            << "Parm6"
            << "Parm7"
            << "Parm8";
}

void bqSession::zqFuncTitleToCStream()
{
    g_cstrm << "funcBase"
            << "funcDataType"
            << "funcDescriptor";
}

void bqSession::zqParmsTitleToCStream()
{
    g_cstrm << "Len/Size"
            << "Parm1"
            << "Parm2"
            << "Parm3"
            << "Parm4"
            << "scaleFactor";
}

bool bqSession::outputSignal()
{
    // With no signal name set or no test list there is nothing to write, and that counts as
    // success.
    if (m_sglName.isEmpty() || !pTestList)
        return true;
    // Reserved since the start; a file that appeared at the name or changed
    // meanwhile is not ours to replace.
    FILE* const opened = bqOpenEndFile(m_sglName);
    if (!opened)
        return false;
    o_stream file(opened, m_sglName);
    // The elapsed time is truncated to whole seconds.
    int seconds = int(difftime(pTestList->m_endTime, pTestList->m_startTime));
    file << bqReportFormat::getTimeStr(seconds) << "\n";
    // ctime needs the address of a time_t, hence the local copy. Its text already ends in a
    // newline, so the extra "\n" leaves an empty last line.
    time_t end = pTestList->m_endTime;
    file << bqString(ctime(&end)) << "\n";
    // A watcher takes the file for the sign that the run is over, so one
    // that did not reach the disk is a failure like any other output file.
    file.closeFile();
    if (file.hasFailed()) {
        reportWriteFailure(m_sglName, file.error());
        return false;
    }
    return true;
}
