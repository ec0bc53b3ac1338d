// File wrappers: io_stream, i_stream, o_stream and createOStream.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "support/bqOStream.h"
#include "support/bqOutputFile.h"
#include "support/bqPaths.h"

namespace {

// Handles the program did not open itself: flushed, never closed.
bool isStandardFile(FILE* file)
{
    return file == stdin || file == stdout || file == stderr;
}

constexpr int lineBufSize = 512;

// Why a path cannot be read as a file, or empty when it can be tried: a
// directory reads as nothing, and opening a FIFO waits for a writer.
// Devices are read as they come (the text checks end endless ones).
bqString notAFileToRead(bqString const& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return bqString();
    if (S_ISDIR(info.st_mode))
        return bqString(std::strerror(EISDIR));
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        return bqString("not a regular file");
    return bqString();
}

}  // namespace

io_stream::io_stream(bqString path, int flags, bool report) : m_file(nullptr), m_failed(false), m_error(0)
{
    bool read = (flags & IO_READ) != 0;
    bool write = !read && (flags & IO_WRITE) != 0;
    if (!(flags & IO_PATH_AS_GIVEN)) {
        if (read)
            path = bqResolveInPath(path);
        else if (write)
            path = bqResolveOutPath(path);
    }

    bqString mode;
    if (read)
        mode = "r";
    else if (write)
        mode = (flags & IO_APPEND) ? "a" : "w";
    if (!mode.isEmpty() && (flags & IO_BINARY))
        mode << 'b';

    m_path = path;
    bqString const refusal = read ? notAFileToRead(path) : bqString();
    if (!refusal.isEmpty()) {
        if (report)
            reportOpenFailure(path, read, refusal);
        return;
    }
    // Without read or write there is no mode, and so no file.
    errno = 0;
    if (!mode.isEmpty())
        m_file = std::fopen(path.c_str(), mode.c_str());

    if (!m_file && report)
        reportOpenFailure(path, read);
}

void reportOpenFailure(bqString const& path, bool read)
{
    // Taken first: writing the message may change errno.
    bqString const reason = getLastErrorMessage();
    reportOpenFailure(path, read, reason);
}

void reportOpenFailure(bqString const& path, bool read, bqString const& reason)
{
    g_ostrm << msgError << "-- Can't open file " << path << (read ? " to read" : " to write") << ": "
            << reason << "\n"
            << msgEnd;
}

io_stream::~io_stream()
{
    if (m_file && !isStandardFile(m_file)) {
        bqReleaseOutputFile(m_file);
        std::fclose(m_file);
    }
}

void io_stream::closeFile()
{
    if (!m_file)
        return;
    if (isStandardFile(m_file)) {
        if (m_file != stdin)
            flushFile();
        return;
    }
    bqReleaseOutputFile(m_file);
    // Data still buffered is written by fclose, so its failure counts too.
    if (std::fclose(m_file) != 0)
        setFailed(errno);
    m_file = nullptr;
}

void io_stream::flushFile()
{
    if (!m_file)
        return;
    // The error indicator also catches a failed write that went unchecked.
    if (std::fflush(m_file) != 0 || std::ferror(m_file))
        setFailed(errno);
}

bool i_stream::getline(bqString& line)
{
    line = "";
    if (!m_file)
        return false;
    char buf[lineBufSize];
    bool readAny = false;
    while (std::fgets(buf, sizeof buf, m_file)) {
        readAny = true;
        std::size_t n = std::strlen(buf);
        if (n > 0 && buf[n - 1] == '\n') {
            buf[n - 1] = '\0';
            line << buf;
            break;
        }
        line << buf;
        if (n < sizeof buf - 1)
            break;  // a short piece without line feed: end of file
    }
    return readAny;
}

o_stream& operator<<(o_stream& out, bqString text)
{
    // A target that failed once is written no more: a closed console must
    // not hold up the files, and a full file gets nothing further anyway.
    if (out.hasFailed())
        return out;
    if (out.getFile()) {
        if (std::fputs(text.c_str(), out.getFile()) < 0)
            out.setFailed(errno);
    } else
        std::printf("%s", text.c_str());
    return out;
}

bqString getLastErrorMessage()
{
    return errorText(errno);
}

bqString errorText(int error)
{
    return error == 0 ? bqString() : bqString(std::strerror(error));
}

o_stream* createOStream(bqString path, bool append, char key)
{
    FILE* file = bqOpenOutputFile(path, append, key);
    return file ? new o_stream(file, path) : nullptr;
}

void reportWriteFailure(bqString const& path, int error)
{
    bqString const reason = errorText(error);
    g_ostrm << msgError << "-- Can't write file " << path << (reason.isEmpty() ? "" : ": ") << reason << "\n"
            << msgEnd;
}

bool checkWrittenFiles(bqList<o_stream*> const& files)
{
    bool allWritten = true;
    for (o_stream* file : files) {
        file->flushFile();
        if (file->hasFailed()) {
            reportWriteFailure(file->getPath(), file->error());
            allWritten = false;
        } else if (bqOutputFileLost(file->getFile(), file->getPath())) {
            g_ostrm << msgError << "-- Lost file " << file->getPath()
                    << ": deleted or replaced during the run\n"
                    << msgEnd;
            allWritten = false;
        }
    }
    return allWritten;
}
