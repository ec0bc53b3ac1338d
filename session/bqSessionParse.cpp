// Where the options come from and how they are applied.

#include <cstdio>
#include <cstring>

#include "session/bqSession.h"

#include "session/bqCommandList.h"
#include "session/bqReg.h"
#include "support/bqIStream.h"
#include "support/bqFileId.h"
#include "support/bqFileReplace.h"
#include "support/bqIniFile.h"
#include "support/bqOutputFile.h"
#include "support/bqRunInputs.h"

namespace {

// The first line, at most 1023 characters (its line end kept when it fits).
bool readFirstLine(i_stream& file, bqString& line)
{
    char buffer[1024] = {0};
    if (!fgets(buffer, sizeof buffer, file.getFile()))
        buffer[0] = 0;
    line = buffer;
    return true;
}

// The keys whose argument names a file that the run reads or writes.
bool namesFile(char key)
{
    return std::strchr("iIoOrRquUg", key) != nullptr;
}

}  // namespace

bool bqSession::readCfgFile(bqString& line, bqString& path)
{
    // Looked for in the current directory, then beside the program; the
    // input directory plays no part.  A missing file is no error.
    bqString const role = m_exePath.getFileTitle() + ".cfg";
    path = role;
    i_stream first(path, IO_READ | IO_PATH_AS_GIVEN, false);
    if (first.isOpen()) {
        bqNoteRunInput(first.getFile(), role);
        return readFirstLine(first, line);
    }
    path = m_exePath.getFileDir() + role;
    i_stream second(path, IO_READ | IO_PATH_AS_GIVEN, false);
    if (second.isOpen()) {
        bqNoteRunInput(second.getFile(), role);
        return readFirstLine(second, line);
    }
    return false;
}

bool bqSession::noteIniInput()
{
    char key = 0;
    bqString arg;
    for (bqCommandKey const& entry : *pCmdList) {
        if (entry.m_key == 'i' || entry.m_key == 'I') {
            key = entry.m_key;
            arg = entry.m_arg;
        }
    }
    if (key == 0)
        return true;
    bqString const path = genInPath(arg, ".ini");
    // Checked before any output is opened: the write-back replaces its own
    // input on purpose, and no other.
    if (key == 'I' && !bqOutputAdmitted(path, 'I'))
        return false;
    // A missing file of -i is still what the run would read (and is refused
    // as unreadable later); a missing one of -I is made by the write-back.
    bool const exists = bqFileIdOf(path).exists;
    if (key == 'i' || exists)
        bqNoteRunInput(path, key == 'i' ? "-i" : "-I");
    // The backup that the write-back may keep of an old file is this run's
    // from now on, before any output takes its name.
    return key == 'i' || !exists || bqReserveBackupFile(bqBackupPath(path), path);
}

bool bqSession::takeEndFile()
{
    if (m_sglName.isEmpty() || bqReserveEndFile(m_sglName))
        return true;
    // A refused one is not written at all.
    m_sglName = "";
    return false;
}

bool bqSession::parseCommandLine(int argc, char** argv)
{
    m_exePath = argc > 0 ? argv[0] : "";
    m_batMode = false;
    m_askMode = 0;
    m_quickMode = false;
    m_enumMode = 100;
    m_nameExit = false;
    m_unopenedFile = false;
    m_nameMode = 0;
    m_iniPath = "";
    m_iniWrite = false;
    m_sglName = "";
    m_cmdEcho = "Command line options: ";
    // The requests of -h, -?, -v, -T and -N belong to this parse only.
    s_hintArg = 0;
    s_hintHide = true;
    s_version = false;
    s_cpuType = -1;
    s_numThreads = 0;

    // The list of an earlier parse is nobody's any more.
    delete pCmdList;
    pCmdList = new bqCommandList;
    bqForgetRunInputs();
    bqForgetEndFile();
    bqNoteProgramFiles();

    bqString line;
    bqString path;
    if (argc > 1) {
        pCmdList->setArgs(argc - 1, argv + 1);
        m_cmdEcho << "\n";
    } else if (readCfgFile(line, path)) {
        pCmdList->setArgs(line.c_str());
        m_cmdEcho << "read from " << path << " file\n";
    } else if (pCmdLine) {
        pCmdList->setArgs(pCmdLine->c_str());
        m_cmdEcho << "set by _FORCE_CMDLINE preprocessor definition\n";
    } else {
        m_cmdEcho = "";
    }

    if (pCmdList->isKey('?') || pCmdList->isKey('h'))
        m_exitLevel = 2;
    else if (pCmdList->isKey('e'))
        m_exitLevel = 1;
    else if (pCmdList->isKey('v'))
        m_exitLevel = 3;
    else
        m_exitLevel = 0;

    // Directories and the title apply to every file key, wherever it stands.
    bqString arg;
    setInDir("");
    if (pCmdList->getArg('p', arg))
        setInDir(arg);
    setOutDir("");
    if (pCmdList->getArg('l', arg))
        setOutDir(arg);
    setDefName("");
    if (pCmdList->getArg('n', arg))
        setDefName(arg);

    g_ostrm.setOutLevel(7);

    // Keys that came from a response file are not expanded again.
    bool responsesRead = true;
    for (auto it = pCmdList->head(); it != pCmdList->endMarker();) {
        if (it->value.m_key != '@') {
            it = it->next;
            continue;
        }
        bqString file = it->value.m_arg;
        auto next = pCmdList->erase(it);
        responsesRead = pCmdList->insertFromFile(file, next) && responsesRead;
        it = next;
    }
    // Help and the banner read no INI file: -i and -I are ignored then.
    bool const iniNoted = isExit(2) || noteIniInput();
    // A run without the options its user named would measure something
    // else; nothing is applied, so no output file is touched but the
    // end-of-run file, which is written however the run ends from here on.
    if (!responsesRead || !iniNoted) {
        if (!responsesRead)
            g_ostrm << msgPerformance << "FATAL ERROR: can't open response file for reading\n" << msgEnd;
        for (bqCommandKey const& entry : *pCmdList)
            if (entry.m_key == 'g')
                setSglName(entry.m_arg);
        takeEndFile();
        return false;
    }

    for (auto it = pCmdList->head(); it != pCmdList->endMarker(); it = it->next)
        applyOption(it->value.m_key, it->value.m_arg);

    g_ostrm << msgPerformance << m_cmdEcho << msgEnd;
    m_cmdEcho = "";

    // The end-of-run file is written however the run ends from here on, so
    // it is taken first.
    bool const endFree = takeEndFile();
    if (m_unopenedFile || !endFree) {
        g_ostrm << msgPerformance << "FATAL ERROR: can't open output file for writing\n" << msgEnd;
        return false;
    }
    if (!m_iniPath.isEmpty()) {
        // Opening for the write-back makes a missing file: not under a name
        // that is taken.
        if (m_iniWrite && !bqReserveOutputFile(m_iniPath, 'I')) {
            g_ostrm << msgPerformance << "FATAL ERROR: can't open output file for writing\n" << msgEnd;
            return false;
        }
        const bool opened = g_istrm.setIniFile(m_iniPath, m_iniWrite);
        // Settings from a file that is not text (or endless) are no settings.
        if (!opened && g_istrm.getIniFile()->refused()) {
            g_ostrm << msgPerformance << "FATAL ERROR: can't read ini-file " << g_istrm.getIniFile()->path()
                    << "\n"
                    << msgEnd;
            return false;
        }
        if (!opened) {
            // Settings named but not read would measure something else.
            g_ostrm << msgPerformance
                    << (m_iniWrite ? "FATAL ERROR: can't open ini-file for writing\n"
                                   : "FATAL ERROR: can't open ini-file for reading\n")
                    << msgEnd;
            return false;
        }
    }
    // The write-back is held from now on, before any test, so that no other
    // run takes the file: the very file that was read.  The file, and its
    // backup when it may keep one, must be names that a rename can take.
    bqIniFile* const ini = g_istrm.getIniFile();
    if (m_iniWrite && ini != nullptr
        && (!bqHoldOpenedFile(ini->readFd(), ini->path(), 'I')
            || !bqRenameCanTake(bqRewrittenPath(ini->path()))
            || (ini->mayKeepBackup() && !bqRenameCanTake(bqBackupPath(ini->path()))))) {
        ini->dropWriteMode();
        g_ostrm << msgPerformance << "FATAL ERROR: can't open output file for writing\n" << msgEnd;
        return false;
    }
    updateOptions();
    return true;
}

void bqSession::applyOption(char key, bqString arg)
{
    m_cmdEcho << "-" << key << arg << ": ";
    bqOption* option = getOption(key);
    if (!option) {
        m_cmdEcho << "ignored: incorrect option key\n";
        return;
    }
    // Only a response file can bring an '@' this far; it is not read again.
    if (!option->m_info || !option->m_apply) {
        m_cmdEcho << "ignored: nested response file\n";
        return;
    }
    bqString const info = option->m_info(arg);
    m_cmdEcho << info << "\n";
    // Help and the banner open no file that they make the run ignore.
    if (isExit(2) && namesFile(key) && info == getExitInfo())
        return;
    option->m_apply(arg, this);
}
