// Help texts and extended descriptions of every command-line option.
#include "session/bqOptionTexts.h"

// Every non-empty help text ends in a newline and pads its key column so that '=' is the 18th
// character: "-B" plus fifteen spaces is seventeen characters. Keys with a long argument list,
// such as -A and -L, run past that column instead.
const char* const B_help = "-B               = batch mode (no console input)\n";
// The descr texts expand the one-line help. This one states that -B wins over -A, and A_descr
// states the same rule from the other side.
const char* const B_descr = "If both -B and -A key present in command line then -B key is performed\n";
// The angle brackets list the accepted modes. The modes can combine, so "-ATimingParams" in
// A_descr names two of them at once.
const char* const A_help = "-A<Timing|Params|Misalign|All> = set detail level of the console input\n";
// By this text, the default when neither -A nor -B is given is Timing plus Params, and a bare -A
// means All. Console prompts cover only parameters that -d or the ini-file left unset.
const char* const A_descr = "Timing  : adjust timing method at the very beginning\n"
                            "Params  : adjust common parameters for all tests at the very beginning\n"
                            "Misalign: adjust memory misalignment at the very beginning\n"
                            "All     : adjust all above-listed and adjust test parameters\n"
                            "          before each test running\n"
                            "Certain parameter may be adjusted from console only if it is not defined\n"
                            "    by -d key or in ini-file\n"
                            "If -A has no mode then -AAll mode is implemented\n"
                            "If several -A keys present in command line then all modes are combined\n"
                            "If both -A and -B key present in command line then -B key is performed\n"
                            "If neither of -A and -B key present in command line then\n"
                            "    -ATimingParams is performed\n";
// The name and value follow the key directly, joined by '=', in a single argument.
const char* const d_help = "-d<name>=<value> = set BQ parameter value\n";
// Together with i_descr, this sets the order a parameter's value is taken from: -d first, then the
// ini-file, then the console. A parameter found at an earlier step is not asked for at a later
// one.
const char* const d_descr = "Any parameter asked from console or written in ini-file may be set by -d key\n"
                            "Data set by -d option has the highest priority\n"
                            "-d key may be used several times in command line\n";
// Square brackets mark an optional argument, so -i alone falls back to the default path spelled
// out in i_descr.
const char* const i_help = "-i[<file-name>]  = read BQ parameters from ini-file\n";
const char* const i_descr
    = "Ini-file section [Lumetra] contains common parameters for all tests\n"
      "Ini-file section [<func-name>] contains parameters for measurement of this function\n"
      "A parameter is read from ini-file only if it is not defined by -d key\n"
      "At the same time this parameter will not be asked from console\n"
      "If file-name is empty then default file path will be used:\n"
      "    <default-dir>/<default-name>.ini\n"
      "    <default-dir> : <exe-file-dir> or -p key argument if any\n"
      "    <default-name>: <exe-file-name-without-extention> or -n key argument if any\n"
      "If several -i or -I keys present in command line then only the last key is valid\n";
// Unlike -i, this key writes the file and ends the run. Existing entries are kept, so repeated -I
// runs only add parameters that are missing.
const char* const I_help = "-I[<file-name>]  = write BQ parameters to ini-file and exit\n";
const char* const I_descr
    = "This key opens ini-file and put test parameters with default values\n"
      "If the parameter is already present in ini-file then BQ doesn't overwrite it\n"
      "Ini-file section [Lumetra] will contain common parameters for all tests\n"
      "Ini-file section [<func-name>] will contain parameters for measurement of this function\n"
      "If file-name is empty then default file path will be used:\n"
      "    <default-dir>/<default-name>.ini\n"
      "    <default-dir> : <exe-file-dir> or -p key argument if any\n"
      "    <default-name>: <exe-file-name-without-extention> or -n key argument if any\n"
      "If several -i or -I keys present in command line then only the last key is valid\n";
// Takes no argument. Per P_descr, it limits the run to functions named as ini-file sections and
// has no effect without -i.
const char* const P_help = "-P               = read tested function names from ini-file\n";
const char* const P_descr = "This key affects only if -i key is present in command line\n"
                            "All functions present in ini-file as section names will be measured\n"
                            "Other functions will not be measured\n";
// The lowercase keys o, r and u create their file, while the uppercase O, R and U add to it. Each
// of these keys may be repeated, giving one file per occurrence.
const char* const o_help = "-o[<file-name>]  = create txt-file and write console output\n";
// Output-file keys take their default directory from -l, not from -p: with -lout and -nrun, a bare
// -o writes out/run.txt.
const char* const o_descr
    = "If file-name is empty then default file path will be used:\n"
      "    <default-dir>/<default-name>.txt\n"
      "    <default-dir> : <exe-file-dir> or -l key argument if any\n"
      "    <default-name>: <exe-file-name-without-extention> or -n key argument if any\n"
      "If several -o keys present in command line then all these files will be created\n"
      "    and filled\n";
// Uses the same default path rules as o_descr; only the open mode differs.
const char* const O_help = "-O[<file-name>]  = add console output to txt-file\n";
const char* const O_descr
    = "If file-name is empty then default file path will be used:\n"
      "    <default-dir>/<default-name>.txt\n"
      "    <default-dir> : <exe-file-dir> or -l key argument if any\n"
      "    <default-name>: <exe-file-name-without-extention> or -n key argument if any\n"
      "If several -O keys present in command line then all these files will be opened\n"
      "    and filled\n";
// Per L_descr, levels from repeated -L keys combine, so -LERR -LPERF asks for both.
const char* const L_help = "-L<ERR|WARN|PERF|INFO|TRACE|DATA> = set detail level of the console output\n";
// Each level from PERF down adds one item on top of errors, warnings and performance. In this
// text, TRACE and DATA do not include the INFO item.
const char* const L_descr = "ERR  : output errors\n"
                            "WARN : output errors & warnings\n"
                            "PERF : output errors & warnings & performance for each parameter set\n"
                            "INFO : output errors & warnings & performance for each parameter set &\n"
                            "       detailed course of performance measurement\n"
                            "TRACE: output errors & warnings & performance for each parameter set &\n"
                            "       BQ function call tracing\n"
                            "DATA : output errors & warnings & performance for each parameter set &\n"
                            "       vectors data before and after tvk function call\n"
                            "If several -L keys present in command line then all modes are combined\n";
// The results table file; its default name ends in .csv, where -o and -O use .txt.
const char* const r_help = "-r[<file-name>]  = create csv-file and write BQ results\n";
const char* const r_descr
    = "This key creates table file for performance results\n"
      "If file-name is empty then default file path will be used:\n"
      "    <default-dir>/<default-name>.csv\n"
      "    <default-dir> : <exe-file-dir> or -l key argument if any\n"
      "    <default-name>: <exe-file-name-without-extention> or -n key argument if any\n"
      "If several -r keys present in command line then all these files will be created\n"
      "    and filled\n";
const char* const R_help = "-R[<file-name>]  = add BQ results to csv-file\n";
// The append form of -r, with the same default path.
const char* const R_descr
    = "This key adds for performance results to table file\n"
      "If file-name is empty then default file path will be used:\n"
      "    <default-dir>/<default-name>.csv\n"
      "    <default-dir> : <exe-file-dir> or -l key argument if any\n"
      "    <default-name>: <exe-file-name-without-extention> or -n key argument if any\n"
      "If several -R keys present in command line then all these files will be opened\n"
      "    and filled\n";
// Holds two help lines because -q has two forms. One takes a file name; the other, "+", puts the
// parameter-name lines into the -r/-R results table instead.
const char* const q_help
    = "-q[<file-name>]  = create csv-file (*_name.csv is default) and write function parameter name lines\n"
      "-q+              = add function parameter name lines to BQ results table file\n";
// Worked example: with -lout and -nrun, a bare -q writes out/run_name.csv. By the last line, -q+
// does nothing unless -r or -R is given.
const char* const q_descr
    = "If file-name is empty then default file path will be used:\n"
      "    <default-dir>/<default-name>_name.csv\n"
      "    <default-dir> : <exe-file-dir> or -l key argument if any\n"
      "    <default-name>: <exe-file-name-without-extention> or -n key argument if any\n"
      "If several -q[<file-name>] keys present in command line then all these files\n"
      "    will be created and filled\n"
      "-q+ key affects only if -r or -R keys are present in command line\n";
// Q_descr ties this key to -q or -q+, so on its own it has no effect by that text.
const char* const Q_help = "-Q               = exit after function parameter name table creation\n";
const char* const Q_descr = "This key affects only if -q or -q+ keys are present in command line\n";
// The summary file's default name gets "_sum" added: with -nrun, a bare -u gives run_sum.csv in
// the -l directory.
const char* const u_help
    = "-u[<file-name>]  = create csv-file and write summary table ('_sum' is added to default title name)\n";
const char* const u_descr
    = "If file-name is empty then default file path will be used:\n"
      "    <default-dir>/<default-name>_sum.csv\n"
      "    <default-dir> : <exe-file-dir> or -l key argument if any\n"
      "    <default-name>: <exe-file-name-without-extention> or -n key argument if any\n"
      "If several -u keys present in command line then all these files will be created\n"
      "    and filled\n";
const char* const U_help
    = "-U[<file-name>]  = add summary table to csv-file ('_sum' is added to default title name)\n";
// The append form of -u, with the same _sum default path.
const char* const U_descr
    = "If file-name is empty then default file path will be used:\n"
      "    <default-dir>/<default-name>_sum.csv\n"
      "    <default-dir> : <exe-file-dir> or -l key argument if any\n"
      "    <default-name>: <exe-file-name-without-extention> or -n key argument if any\n"
      "If several -U keys present in command line then all these files will be opened\n"
      "    and filled\n";
// A single signal file: only the last -g counts, and its default extension is .end.
const char* const g_help = "-g[<file-name>]  = create signal file at the end of the whole testing\n";
const char* const g_descr
    = "If file-name is empty then default file path will be used:\n"
      "    <default-dir>/<default-name>.end\n"
      "    <default-dir> : <exe-file-dir> or -l key argument if any\n"
      "    <default-name>: <exe-file-name-without-extention> or -n key argument if any\n"
      "If several -g keys present in command line then only the last key is valid\n";
// Sets the default base name for every file key listed in n_descr. When -n is absent, the file
// keys use the executable's name without its extension.
const char* const n_help = "-n<title-name>   = default title name for ini-file and output files\n";
const char* const n_descr = "This key sets default file name for input and output files defined by \n"
                            "    -i, -I, -o, -O, -r, -R, -u, -U, -g, -q keys\n"
                            "If several -n keys present in command line then only the last key is valid\n";
// Per p_descr, this covers input files only: ini-files and the data files that tests read through
// i_stream.
const char* const p_help
    = "-p<dir-name>     = default directory for input files i.e. ini & test data files\n";
const char* const p_descr = "This key sets default file directory for input files defined by -i, -I keys\n"
                            "    and also for data files opened in a test by i_stream class\n"
                            "If several -p keys present in command line then only the last key is valid\n";
// Covers output files only; the texts give the two directory keys separate roles.
const char* const l_help = "-l<dir-name>     = default directory for output files (listings)\n";
const char* const l_descr = "This key sets default file directory for output files defined by \n"
                            "    -o, -O, -r, -R, -u, -U, -g, -q keys\n"
                            "If several -l keys present in command line then only the last key is valid\n";
// The four lines are padded to one width of sixteen characters. The spaces in "-f < or-pattern>"
// and "-f=< eq-pattern>" bring them level with "-f-<not-pattern>", so every '=' lines up.
const char* const f_help = "-f < or-pattern> = run tests for functions with pattern in name\n"
                           "-f-<not-pattern> = don't run tests for functions with pattern in name\n"
                           "-f+<and-pattern> = run only tests for functions with pattern in name\n"
                           "-f=< eq-pattern> = run tests for function with this full name\n";
// Worked example of the rule: with -ffoo -f+bar -f-baz -f=exact, "foobar" runs, "foo" does not (it
// lacks "bar"), and "foobarbaz" does not (it has "baz"). "exact" runs through the -f= branch
// whatever the other keys say.
const char* const f_descr = "Several -f keys may present in command line.\n"
                            "The test will be run if function name meets following conditions:\n"
                            "       it is equal to one of -f= arguments\n"
                            "    OR\n"
                            "       it contains one of -f arguments\n"
                            "       AND\n"
                            "       it contains all of -f+ arguments if any\n"
                            "       AND\n"
                            "       it doesn't contain any of -f- arguments\n";
// One help line covers all four prefixes of -t, unlike the four lines of -f. t_descr applies the
// same rule to test names.
const char* const t_help = "-t[-|+|=]<patrn> = run (don't run) tests with pattern in test name\n";
const char* const t_descr = "Several -t keys may present in command line.\n"
                            "The test will be run if its name meets following conditions:\n"
                            "       it equals to one of -t= arguments\n"
                            "    OR\n"
                            "       it contains one of -t arguments\n"
                            "       AND\n"
                            "       it contains all of -t+ arguments if any\n"
                            "       AND\n"
                            "       it doesn't contain any of -t- arguments\n";
// Uses the same prefix scheme, matched against the name of the source file that registered the
// test.
const char* const m_help
    = "-m[-|+|=]<patrn> = run (don't run) tests registered in file with pattern in file name\n";
const char* const m_descr = "Several -m keys may present in command line.\n"
                            "In order to run the test source file name has to meet following conditions:\n"
                            "    It must be equal to one of -m= arguments\n"
                            "    OR\n"
                            "       It must contain one of -m arguments\n"
                            "       AND\n"
                            "       it must contain all of -m+ arguments if any\n"
                            "       AND\n"
                            "       it mustn't contain one of -m- arguments if any\n";
// Chooses how the -f, -t and -m results combine into one decision per test.
const char* const k_help = "-k<and|or>       = compose different keys (-f,-t,-m) by logical operation\n";
// Worked example: with -ffoo -tbig, -kand runs only tests whose function name has "foo" and whose
// test name has "big". -kor runs a test that meets either condition. Without -k, the text says
// "and" applies.
const char* const k_descr = "This key sets composition operation for -f, -t, -m conditions\n"
                            "-kand key runs the test if\n"
                            "                    function name meets -f conditions\n"
                            "                AND test name meets -t conditions\n"
                            "                AND source file name meets -m conditions\n"
                            "-kor key runs the test if\n"
                            "                    function name meets -f conditions\n"
                            "                 OR test name meets -t conditions\n"
                            "                 OR source file name meets -m conditions\n"
                            "If no -k keys present in command line then -kand key is realized\n"
                            "If several -k keys present in command line then only the last key is valid\n";
// Takes a full function name, not a pattern as -f does.
const char* const F_help = "-F<func-name>    = start testing from function with func-name full name\n";
const char* const F_descr = "If several -F keys present in command line then only the last key is valid\n";
// The capital Y in "prioritY" marks where the key letter comes from.
const char* const Y_help = "-Y<HIGH|NORMAL>  = set high or normal process prioritY (normal is default)\n";
const char* const Y_descr = "If several -Y keys present in command line then only the last key is valid\n";
// "ONLY" is optional; H_descr shortens it to -HO.
const char* const H_help
    = "-H[ONLY]         = add 'Interest' column to table file [and run only hot tests]\n";
const char* const H_descr = "If both -H & -HO keys present in command line then only the last key is valid\n";
// The help for -T and -N names the core-library call each key makes, and their descr texts tie
// both keys to linking that library.
const char* const T_help = "-T[<cpu-name>]   = call tvkInitStaticCpu( tvkCpu<cpu-name> )\n";
const char* const T_descr = "This key works only if you link tvk*merged libraries\n"
                            "    and include <tvkcore.h> before <zq.h> in your test file.\n"
                            "To run TVK code optimized for specific processor enter following {cpu-name}:\n"
                            "\tIf several -T keys present in command line then only the last key is valid\n";
// Square brackets make the thread count optional.
const char* const N_help = "-N[<num-threads>]= call tvkSetNumThreads( <num-threads> )\n";
const char* const N_descr = "This key works only if you link tvk* libraries\n"
                            "    and include <tvkcore.h> before <zq.h> in your test file.\n"
                            "If several -N keys present in command line then only the last key is valid\n";
// The key is written together with its letter U, as -SU.
const char* const S_help = "-SU              = measure functions with data set & use\n";
const char* const S_descr = "This option should be used to prove parallelize function advantage\n"
                            "Test does not show clear function performance\n";
// Takes no argument, and C_descr warns that not every test honours it.
const char* const C_help
    = "-C               = run tests with data in cache and out of cache (if that is supported by test)\n";
const char* const C_descr
    = "This option should be used to clarify performance difference between in-cache and out-of-cache data\n"
      "Not all tests support this option\n";
// "-s-" turns sorting off, and the last of -s and -s- wins.
const char* const s_help = "-s[-]            = sort or don't sort functions (sort mode is default)\n";
const char* const s_descr = "If both -s & -s- keys present in command line then only the last key is valid\n";
// -e and -v have no extended description: their descr texts are empty strings.
const char* const e_help = "-e               = enumerate tests and exit\n";
const char* const e_descr = "";
const char* const v_help = "-v               = type the version number of the Lumetra and exit\n";
const char* const v_descr = "";
// Named ha because the key is '@', which cannot appear in an identifier; the bqOption fields note
// that '@' has no info or apply operation.
const char* const ha_help = "-@<file-name>    = read command line options from specified file\n";
// The key may be repeated, and each file's lines are joined with spaces into the command line.
const char* const ha_descr = "This key works as if command line is extended by the file content\n"
                             "    where <new line> symbol is converted to <space symbol>.\n"
                             "Several -@ keys may present in command line.\n";
// Three forms share one help text: bare, doubled, and followed by another key letter.
const char* const h_help = "-h               = type short help and exit\n"
                           "-hh              = type extended help and exit\n"
                           "-h<key>          = type extended help for the key and exit\n";
const char* const h_descr = "If several -h present in command line then only the last key is valid\n";
// For the '?' key, the key-column lines sit here in the descr text, not in the help text. They add
// hidden keys to what -h shows.
const char* const hq_descr = "-?               = type short help with hidden keys and exit\n"
                             "-??              = type extended help with hidden keys and exit\n"
                             "-?<key>          = type extended help for the key and exit\n"
                             "If several -? keys present in command line then only the last key is valid\n";
// An empty help text, which bqOption allows for m_help; all of the '?' lines are in hq_descr.
const char* const hq_help = "";
