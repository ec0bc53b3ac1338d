#pragma once
// bqSession: the one object that carries a whole run, from the raw command
// line to the exit status.  It owns the option table, the run conditions and
// the run-wide modes that the options set.

#include "support/bqString.h"
#include "support/bqList.h"
#include "support/bqOStream.h"
#include "session/bqOption.h"

class bqConditions;
class RunCondition;
class bqCommandList;

class bqSession {
public:
    bqSession();
    virtual ~bqSession();

    // ---- virtual operations, in slot order ----
    virtual void initSession();
    virtual int run(int argc, char** argv);
    virtual void funcTitleToCStream();
    virtual void parmsTitleToCStream();
    virtual void resultTitleToCStream();
    virtual void putTableTitle();
    virtual void putTableTitleLine();
    virtual bool startSession();
    virtual void updateOptions();
    virtual bool parseCommandLine(int argc, char** argv);
    virtual void listTests(int mode);
    virtual void hint(char key, bool hide);
    virtual void hint_quick(bool hide);
    virtual void hint_full(bool hide);
    virtual void hint_descr(char key);
    virtual void outputHeader();
    virtual void outputFooter();
    // False when the end-of-run file could not be written (reported).
    virtual bool outputSignal();
    virtual void readCommonData();

    // ---- option table ----
    void initOption(
        char key, bqString help, bqOptionInfo info, bqOptionApply apply, bqString descr, bool hidden);
    bqOption* getOption(char key);
    void applyOption(char key, bqString arg);
    // Prints help or the version banner when asked; true when it did.
    bool hintOutput();
    // The echo text of keys that only take effect without -e, -h, -? or -v.
    static bqString getExitInfo();
    static bool isExit(int n) { return m_exitLevel >= n; }
    bool readCfgFile(bqString& line, bqString& path);
    // Notes the INI file that the last -i or -I names as an input, before
    // any output file is opened, and reserves the backup that the
    // write-back of -I may keep; false (reported) when the output gate
    // refuses either.
    bool noteIniInput();
    // Reserves the end-of-run file of -g for the whole run (it is written
    // however the run ends from now on); false, reported, and no end-of-run
    // file at all, when the file is refused.
    bool takeEndFile();

    // ---- mode setters used by the options ----
    void addAskMode(int mode) { m_askMode |= mode; }
    void setBatMode(bool on) { m_batMode = on; }
    void setQuickMode(bool on) { m_quickMode = on; }
    void setEnumMode(int mode) { m_enumMode = mode; }
    void addLevelMode(OutputLevel level) { m_levelMode |= level; }
    void logicCondition(int logic);
    void unopenedFile() { m_unopenedFile = true; }
    void addCondition(RunCondition* condition);
    void setIniMode(bqString path, bool write);
    void setSglName(bqString name);

    // ---- paths of input and output files ----
    // (They only read the static directories and title, so the option
    // operations may call them without a session.)
    static bqString genDirName(bqString dir);
    static void setInDir(bqString dir) { m_inDir = genDirName(dir); }
    static void setOutDir(bqString dir) { m_outDir = genDirName(dir); }
    static void setDefName(bqString name);
    static bqString genPathName(bqString dir, bqString name, bqString ext);
    static bqString genOutPath(bqString name, bqString ext) { return genPathName(m_outDir, name, ext); }
    static bqString genInPath(bqString name, bqString ext) { return genPathName(m_inDir, name, ext); }
    static bqString getOutPath(bqString path);
    static bqString getInPath(bqString path);
    void bqFuncTitleToCStream();
    void bqParmsTitleToCStream();
    void zqFuncTitleToCStream();
    void zqParmsTitleToCStream();

    // ---- common settings ----
    int readTimingMethod();
    int readTestParameters();
    int readDataOffset();
    static bqString getEnterTitle(bqString text);

    // Writes an INI file opened with -I back and releases the INI model;
    // false when the file could not be written (already reported).
    bool closeIniFile();
    // Flushes the text logs and tables the options opened and reports each
    // one that could not be written; false when any could not.
    bool checkOutputFiles();
    // Closes every output file, for a run that ends by a signal.
    void closeOutputFiles();

    // ---- steps of the run ----
    bool enumOutput();
    void selectTestParameters();
    void beginCommonData();
    void endCommonData();

    // Read access for tests and the report code.
    int getAskMode() const { return m_askMode; }
    bool getBatMode() const { return m_batMode; }
    int getLevelMode() const { return m_levelMode; }
    bool getQuickMode() const { return m_quickMode; }
    int getEnumMode() const { return m_enumMode; }
    bqConditions* getConditions() const { return m_pConditions; }
    bqList<bqOption*>& getOptionList() { return m_optionList; }
    bqString getIniPath() const { return m_iniPath; }
    bool getIniWrite() const { return m_iniWrite; }
    bqString getSglName() const { return m_sglName; }

    // ---- statics ----
    static bqString m_exePath;
    static bqString m_defName;
    static bqString m_inDir;
    static bqString m_outDir;
    static bqCommandList* pCmdList;
    static int m_nameMode;
    static bool m_nameExit;
    static int m_exitLevel;

protected:
    // Core-library start-up: processor type and thread count.
    void initTvkLibrary();
    // Hands the registered library versions to the report.
    void registerLibVersions();
    void resetModes();
    // Frees the run conditions with every condition in them.
    void deleteConditions();

    bqConditions* m_pConditions;
    bqList<bqOption*> m_optionList;
    int m_askMode;
    bool m_batMode;
    int m_levelMode;
    bool m_quickMode;
    int m_enumMode;
    bool m_unopenedFile;
    bqString m_iniPath;
    bool m_iniWrite;
    bqString m_cmdEcho;
    bqString m_sglName;
};

// Extensions of the summary table (-u, -U) and of the end-of-run file (-g).
inline constexpr const char* extSum = "_sum.csv";
inline constexpr const char* extSgl = ".end";

// Option state read by the run (set by -h, -?, -v, -T, -N).
extern char s_hintArg;   // 0 none, 1 plain -h/-?, else the argument's first character
extern bool s_hintHide;  // true for -h, false for -?
extern bool s_version;
extern int s_cpuType;     // -1 none
extern int s_numThreads;  // 0 none

// Reads "Accuracy" into g_tool's accuracy target, except for the manual and
// statistic methods, which have none.
void readAccuracy(int method);

// The version text of the program, "X.Y.Z".
const char* bqProgramVersion();

// Fills the engine's hooks (run conditions, hot list, name modes, program
// path) and the path resolvers of the file streams with the session's own.
void bqInstallSessionLinks();
