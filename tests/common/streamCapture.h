// Captures of what a message stream (bqOStream, bqUStream) or a table stream
// (bqCStream) writes, for the tests of every folder.
#pragma once

#include <cstdio>
#include <string>

#include "support/bqCStream.h"
#include "support/bqOStream.h"

// Everything written to file so far, leaving its position where it was.
inline std::string capturedText(FILE* file)
{
    std::fflush(file);
    const long pos = std::ftell(file);
    std::rewind(file);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0)
        out.append(buf, n);
    std::fseek(file, pos, SEEK_SET);
    return out;
}

// What happens to a stream's own targets while it is captured.
enum class CaptureMode {
    alongside,  // they go on receiving everything as well
    instead,    // they are set aside and given back afterwards
};

// Attaches a temporary file to a stream for the lifetime of the object and
// gives back what reached it.
template <class Stream> class StreamCapture {
public:
    explicit StreamCapture(Stream& stream, CaptureMode mode = CaptureMode::alongside)
            : m_stream(stream), m_mode(mode), m_file(std::tmpfile()), m_target(m_file)
    {
        if (m_mode == CaptureMode::instead) {
            m_saved = m_stream;
            m_stream.clear();
        }
        m_stream.append(&m_target);
    }
    ~StreamCapture()
    {
        if (m_mode == CaptureMode::instead) {
            m_stream.clear();
            for (o_stream* s : m_saved)
                m_stream.append(s);
            return;
        }
        // Found again by value: code under test may rebuild the target list.
        for (auto it = m_stream.head(); it != m_stream.endMarker(); it = it->next)
            if (it->value == &m_target) {
                m_stream.erase(it);
                break;
            }
        // The o_stream closes the temporary file.
    }
    StreamCapture(StreamCapture const&) = delete;
    StreamCapture& operator=(StreamCapture const&) = delete;

    // Everything written so far; capturing goes on.
    std::string text() { return capturedText(m_file); }

private:
    Stream& m_stream;
    CaptureMode m_mode;
    bqList<o_stream*> m_saved;
    FILE* m_file;
    o_stream m_target;
};

// Sends everything g_ostrm writes at the given output level to a temporary
// file instead of its targets, for the lifetime of the object.
class OstrmCapture : public StreamCapture<bqOStream> {
public:
    explicit OstrmCapture(OutputLevel level)
            : StreamCapture(g_ostrm, CaptureMode::instead), m_outLevel(g_ostrm.getOutLevel())
    {
        g_ostrm.setOutLevel(level);
    }
    ~OstrmCapture() { g_ostrm.setOutLevel(m_outLevel); }

private:
    OutputLevel m_outLevel;
};

// Same for the performance table g_cstrm; rows pending before and after
// the capture go to the table's own targets, rows made meanwhile to the
// capture.
class CstrmCapture : public StreamCapture<bqCStream> {
public:
    CstrmCapture() : StreamCapture(flushed(g_cstrm), CaptureMode::instead) { }
    ~CstrmCapture() { g_cstrm.tableFlush(); }

private:
    static bqCStream& flushed(bqCStream& table)
    {
        table.tableFlush();
        return table;
    }
};
