// File wrappers: io_stream, i_stream, o_stream and createOStream.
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

}  // namespace

io_stream::io_stream(bqString path, int flags, bool report) : m_file(nullptr), m_failed(false)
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
    // Without read or write there is no mode, and so no file.
    if (!mode.isEmpty())
        m_file = std::fopen(path.c_str(), mode.c_str());

    if (!m_file && report)
        reportOpenFailure(path, read);
}

void reportOpenFailure(bqString const& path, bool read)
{
    g_ostrm << msgError << "-- Can't open file " << path << (read ? " to read" : " to write") << ": "
            << getLastErrorMessage() << "\n"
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
        m_failed = true;
    m_file = nullptr;
}

void io_stream::flushFile()
{
    if (!m_file)
        return;
    // The error indicator also catches a failed write that went unchecked.
    if (std::fflush(m_file) != 0 || std::ferror(m_file))
        m_failed = true;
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
            out.setFailed();
    } else
        std::printf("%s", text.c_str());
    return out;
}

bqString getLastErrorMessage()
{
    return bqString();
}

o_stream* createOStream(bqString path, bool append)
{
    FILE* file = bqOpenOutputFile(path, append);
    return file ? new o_stream(file, path) : nullptr;
}

void reportWriteFailure(bqString const& path)
{
    g_ostrm << msgError << "-- Can't write file " << path << "\n" << msgEnd;
}

bool checkWrittenFiles(bqList<o_stream*> const& files)
{
    bool allWritten = true;
    for (o_stream* file : files) {
        file->flushFile();
        if (file->hasFailed()) {
            reportWriteFailure(file->getPath());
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
