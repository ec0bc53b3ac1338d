// Captures of what the message stream g_ostrm and the performance table
// g_cstrm write, for the tests of every folder.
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

// Sends everything g_ostrm writes (at the given output level) to a
// temporary file instead of its targets, for the lifetime of the object.
class OstrmCapture {
public:
    explicit OstrmCapture(OutputLevel level) : m_saved(g_ostrm), m_file(std::tmpfile()), m_target(m_file)
    {
        m_outLevel = g_ostrm.getOutLevel();
        g_ostrm.clear();
        g_ostrm.append(&m_target);
        g_ostrm.setOutLevel(level);
    }
    ~OstrmCapture()
    {
        g_ostrm.clear();
        for (o_stream* s : m_saved)
            g_ostrm.append(s);
        g_ostrm.setOutLevel(m_outLevel);
        // The o_stream closes the temporary file.
    }
    std::string text() { return capturedText(m_file); }

private:
    bqList<o_stream*> m_saved;
    FILE* m_file;
    o_stream m_target;
    OutputLevel m_outLevel;
};

// Same for the performance table g_cstrm.
class CstrmCapture {
public:
    CstrmCapture() : m_saved(g_cstrm), m_file(std::tmpfile()), m_target(m_file)
    {
        g_cstrm.tableFlush();
        g_cstrm.clear();
        g_cstrm.append(&m_target);
    }
    ~CstrmCapture()
    {
        g_cstrm.tableFlush();
        g_cstrm.clear();
        for (o_stream* s : m_saved)
            g_cstrm.append(s);
    }
    std::string text() { return capturedText(m_file); }

private:
    bqList<o_stream*> m_saved;
    FILE* m_file;
    o_stream m_target;
};
