// File wrappers and the leveled message stream.
//
// Every file of the program is opened through io_stream.  Human-readable
// output goes through g_ostrm: a message pushes its MessageLevel, writes its
// pieces and pops the level with msgEnd (-10) or msgEndFlush (-11):
//
//     g_ostrm << msgWarning << "text " << 42 << "\n" << msgEnd;
//
// A MessageLevel operand is always a level marker; any other value is text.
#pragma once

#include <cstdio>
#include <concepts>
#include <type_traits>

#include "support/bqList.h"
#include "support/bqString.h"

// Kind of a message, one bit each; the two negative values are markers.
enum MessageLevel : int {
    msgError = 1,
    msgWarning = 2,
    msgPerformance = 4,
    msgMeasure = 8,
    msgTrace = 16,
    msgMemory = 32,
    msgData = 64,
    msgEnd = -10,       // ends a message: pops the level
    msgEndFlush = -11,  // ends a message and flushes every target
};

// Set of message kinds a stream writes: a mask of MessageLevel bits.
typedef int OutputLevel;

// Open flags of io_stream.
enum : int {
    IO_READ = 0x1,
    IO_WRITE = 0x2,
    IO_APPEND = 0x4,  // with IO_WRITE
    IO_BINARY = 0x8,
    IO_PATH_AS_GIVEN = 0x100,  // skip resolving through the session's directories
};

// Holds one C library file handle (null when opening failed) and remembers
// whether a write, flush or close of it failed, so that a run can tell its
// caller that an output file is incomplete.
class io_stream {
public:
    // Opens path with the IO_ flags; without IO_PATH_AS_GIVEN the path is
    // first resolved through bqResolveInPath/bqResolveOutPath.  When the open
    // fails and report is set, "-- Can't open file ..." goes to g_ostrm at
    // level 1.
    io_stream(bqString path, int flags, bool report);
    // Wraps an already open handle (standard input or output); not owned
    // when it is stdin or stdout.
    explicit io_stream(FILE* file) : m_file(file), m_failed(false), m_error(0) { }
    // Takes over a file opened elsewhere, under its path.
    io_stream(FILE* file, bqString path) : m_file(file), m_path(path), m_failed(false), m_error(0) { }
    io_stream(io_stream const&) = delete;
    io_stream& operator=(io_stream const&) = delete;
    // Closes the file unless it is null, stdin or stdout.
    virtual ~io_stream();

    FILE* getFile() const { return m_file; }
    bool isOpen() const { return m_file != nullptr; }
    // Closes the file (stdout and stdin are only flushed) and forgets it.
    void closeFile();
    // Flushes the file, if any, and notes a failure.
    void flushFile();

    // The path the file was opened with (empty for a wrapped handle).
    bqString const& getPath() const { return m_path; }
    // True once a write, flush or close of the file has failed.
    bool hasFailed() const { return m_failed; }
    // Notes a failure with the C library's error number of it (0: unknown);
    // the first one known is kept for the message.
    void setFailed(int error = 0)
    {
        m_failed = true;
        if (m_error == 0)
            m_error = error;
    }
    int error() const { return m_error; }

protected:
    FILE* m_file;
    bqString m_path;
    bool m_failed;
    int m_error;
};

class i_stream : public io_stream {
public:
    i_stream(bqString path, int flags = IO_READ, bool report = true) : io_stream(path, flags, report) { }
    explicit i_stream(FILE* file) : io_stream(file) { }

    // Reads one line of any length, without its line feed (carriage returns
    // are kept).  False only at end of file before any character.
    bool getline(bqString& line);
};

class o_stream : public io_stream {
public:
    o_stream(bqString path, int flags = IO_WRITE, bool report = true) : io_stream(path, flags, report) { }
    explicit o_stream(FILE* file) : io_stream(file) { }
    o_stream(FILE* file, bqString path) : io_stream(file, path) { }
};

// Writes the text as it stands; a stream without file writes to stdout, one
// whose writing failed writes nothing.
o_stream& operator<<(o_stream& out, bqString text);

// Writes "-- Can't open file <path> to read: <reason>" (or " to write: ")
// to g_ostrm at level 1; the reason is the C library's text of errno.
void reportOpenFailure(bqString const& path, bool read);
void reportOpenFailure(bqString const& path, bool read, bqString const& reason);

// Text of the last C library error for the open-failure message.
bqString getLastErrorMessage();
// Text of a C library error number; empty for 0.
bqString errorText(int error);

// A new text file for writing (appending when append is set), locked for
// the whole run, or null when it did not open (the reason has been
// reported).  key is the option that names the file, for the messages of
// the output gate (bqOutputFile.h).
o_stream* createOStream(bqString path, bool append, char key = 0);

// Writes "-- Can't write file <path>: <reason>" to g_ostrm at level 1; no
// reason when the error number is 0.
void reportWriteFailure(bqString const& path, int error);
// Flushes each file and reports every one whose writing failed or that was
// deleted or replaced under the run; false when any was.
bool checkWrittenFiles(bqList<o_stream*> const& files);

// The output files of a message or table stream.  Targets attached by the
// caller (c_out) are not owned; their files are closed when the list is
// destroyed.  Targets made by addStream are the list's own.
class bqTargetList : public bqList<o_stream*> {
public:
    void flush();
    // Closes every target's file; standard output is flushed, never closed.
    void close();
    // Attaches a new text file, the path used as given; key as for
    // createOStream.
    bool addStream(bqString path, bool append, char key = 0);
    // Flushes the files made by addStream and reports each one whose writing
    // failed; false when any did.
    bool checkWrites() const { return checkWrittenFiles(m_created); }

protected:
    bqTargetList() = default;
    ~bqTargetList();

private:
    bqList<o_stream*> m_created;  // targets made by addStream, deleted with the list
};

// The leveled message stream: writes a text to every target, in attachment
// order, when the output level and the current message level share a bit.
class bqOStream : public bqTargetList {
public:
    bqOStream();
    bqOStream(OutputLevel outLevel, MessageLevel msgLevel);
    bqOStream(bqOStream const&) = delete;
    bqOStream& operator=(bqOStream const&) = delete;
    virtual ~bqOStream();

    void setOutLevel(OutputLevel level) { m_outLevel = level; }
    OutputLevel getOutLevel() const { return m_outLevel; }
    MessageLevel getMsgLevel() const { return m_msgLevel; }
    int levelDepth() const { return m_levelStack.count(); }

    // Pushes the current message level and makes level current.
    void setMsgLevel(MessageLevel level);
    // Pops the last pushed level; an empty stack leaves level 1 current.
    void restoreMsgLevel();
    // Numeric test (not a bit test): false, and nothing pushed, when the
    // output level is smaller than level.
    bool beginMessage(MessageLevel level);
    void endMessage();
    void endMessageFlush();

    // Whether a text written now would reach the targets.
    bool isWriting() const { return (m_outLevel & m_msgLevel) != 0; }
    virtual void write(bqString const& text);

private:
    OutputLevel m_outLevel;
    MessageLevel m_msgLevel;
    bqList<MessageLevel> m_levelStack;
};

bqOStream& operator<<(bqOStream& out, MessageLevel level);
bqOStream& operator<<(bqOStream& out, bqString text);

// Writes any value through its bqString text form.
template <class T> bqOStream& tsOutTpl(bqOStream& out, T value)
{
    bqString text;
    text << value;
    return out << text;
}

// Any value with a bqString text form (char const*, int, unsigned int, char,
// double, ...) is written as text; the stream's own type is kept so that
// chains on derived streams go on to their own operators.
template <class S, class T>
requires std::derived_from<S, bqOStream> &&(!std::is_same_v<std::decay_t<T const&>, MessageLevel>)&&requires(
    bqString& s, std::decay_t<T const&> v)
{
    s << v;
}
S& operator<<(S& out, T const& value)
{
    tsOutTpl<std::decay_t<T const&>>(out, value);
    return out;
}

// Process-wide streams (defined in support/bqGlobals.cpp).
extern o_stream c_out;     // standard output
extern i_stream c_in;      // standard input
extern bqOStream g_ostrm;  // the message stream
