// Helpers of the suite tests.
#pragma once

#include <cstdio>
#include <string>

#include "support/bqOStream.h"

// Sends what g_ostrm writes at the given output level to a temporary file,
// for the lifetime of the object, and restores its targets afterwards.
class SuiteOstrmCapture {
public:
    explicit SuiteOstrmCapture(OutputLevel level)
        : m_saved(g_ostrm), m_file(std::tmpfile()), m_target(m_file), m_level(g_ostrm.getOutLevel())
    {
        g_ostrm.clear();
        g_ostrm.append(&m_target);
        g_ostrm.setOutLevel(level);
    }
    ~SuiteOstrmCapture()
    {
        g_ostrm.clear();
        for (o_stream* s : m_saved)
            g_ostrm.append(s);
        g_ostrm.setOutLevel(m_level);
    }
    SuiteOstrmCapture(const SuiteOstrmCapture&) = delete;
    SuiteOstrmCapture& operator=(const SuiteOstrmCapture&) = delete;

    std::string text()
    {
        std::fflush(m_file);
        long pos = std::ftell(m_file);
        std::rewind(m_file);
        std::string out;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0)
            out.append(buf, n);
        std::fseek(m_file, pos, SEEK_SET);
        return out;
    }

private:
    bqList<o_stream*> m_saved;
    FILE* m_file;
    o_stream m_target;  // closes the file
    OutputLevel m_level;
};
