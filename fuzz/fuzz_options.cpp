// The option parser of the session on a whole command line: the process
// arguments (one a line), or, when there are none, the ".cfg" file; a
// response file "r.rsp" is there for "-@r.rsp".  The input holds the
// arguments, then, after a line "@@", the text of the file.
//
// The parser opens and writes the files the keys name, so the target runs
// inside a scratch directory of its own and keeps every path in it: '/'
// and '\' become '_' and ".." becomes "._" before parsing.
//
// Invariants: no crash and no leak; and parsing is a function of the
// command line: a second parse of it in a fresh session gives the same
// result, modes, paths and option list.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/fuzzCheck.h"
#include "session/bqCommandList.h"
#include "session/bqSession.h"
#include "support/bqCStream.h"
#include "support/bqIStream.h"
#include "support/bqOStream.h"

namespace {

std::string g_scratch;

std::string keptInside(std::string text)
{
    for (char& c : text)
        if (c == '/' || c == '\\')
            c = '_';
    for (size_t at = text.find(".."); at != std::string::npos; at = text.find("..", at))
        text[at + 1] = '_';
    return text;
}

struct Outcome {
    bool ok;
    int askMode, levelMode, enumMode, exitLevel;
    bool batMode, quickMode, iniWrite;
    std::string iniPath, sglName, inDir, outDir, defName, keys;

    bool operator==(const Outcome&) const = default;
};

// Everything a parse set up, undone so that the next parse starts afresh.
void releaseRunState()
{
    g_ostrm.close();
    g_ostrm.clear();
    g_cstrm.close();
    g_cstrm.clear();
    g_qstrm.close();
    g_qstrm.clear();
    g_ustrm.close();
    g_ustrm.clear();
    g_istrm.deleteIniFile();
    g_istrm.dataList().clear();
    // The program keeps the list of its one parse to the end; here each
    // parse is a run of its own.
    delete bqSession::pCmdList;
    bqSession::pCmdList = nullptr;
}

Outcome parseOnce(std::vector<std::string> args)
{
    args.insert(args.begin(), "lumetra");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());

    Outcome out{};
    {
        bqSession session;
        session.initSession();
        out.ok = session.parseCommandLine(static_cast<int>(argv.size()), argv.data());
        out.askMode = session.getAskMode();
        out.levelMode = session.getLevelMode();
        out.enumMode = session.getEnumMode();
        out.exitLevel = bqSession::m_exitLevel;
        out.batMode = session.getBatMode();
        out.quickMode = session.getQuickMode();
        out.iniWrite = session.getIniWrite();
        out.iniPath = fuzz::str(session.getIniPath());
        out.sglName = fuzz::str(session.getSglName());
        out.inDir = fuzz::str(bqSession::m_inDir);
        out.outDir = fuzz::str(bqSession::m_outDir);
        out.defName = fuzz::str(bqSession::m_defName);
        if (bqSession::pCmdList) {
            FUZZ_CHECK(fuzz::listIsSound(*bqSession::pCmdList));
            for (const bqCommandKey& entry : *bqSession::pCmdList)
                out.keys += std::string(1, entry.m_key) + fuzz::str(entry.m_arg) + '\n';
        }
    }
    releaseRunState();
    return out;
}

void emptyScratch()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(g_scratch, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/lumetra_fuzz_options_XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    g_scratch = pattern;
    FUZZ_CHECK(chdir(g_scratch.c_str()) == 0);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_scratch, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048)
        return 0;
    const std::string input = keptInside(fuzz::cString(fuzz::bytes(data, size)));
    std::vector<std::string> args;
    std::string file;
    bool inFile = false;
    for (const std::string& line : fuzz::split(input, '\n')) {
        if (inFile)
            file += line + "\n";
        else if (line == "@@")
            inFile = true;
        else if (args.size() < 64)
            args.push_back(line);
    }
    if (args.size() == 1 && args[0].empty())
        args.clear();

    // The keys may name the file itself for output ("-rr.rsp"), so each
    // parse starts from the same directory contents.
    auto prepare = [&] {
        emptyScratch();
        if (!inFile)
            return;
        FILE* rsp = std::fopen(args.empty() ? "lumetra.cfg" : "r.rsp", "wb");
        FUZZ_CHECK(rsp != nullptr);
        std::fwrite(file.data(), 1, file.size(), rsp);
        std::fclose(rsp);
    };
    prepare();
    const Outcome first = parseOnce(args);
    prepare();
    const Outcome second = parseOnce(args);
    FUZZ_CHECK(first == second);
    emptyScratch();
    return 0;
}
