// Helpers shared by the parameter tests: capture of g_ostrm and -d items.
#pragma once

#include <cstdio>
#include <string>

#include "support/bqIStream.h"
#include "support/bqOStream.h"

// Attaches a temporary file to g_ostrm with every message kind enabled and
// gives back what was written; restores the stream when destroyed.
class OstrmCapture {
public:
    OstrmCapture()
        : m_file(std::tmpfile()), m_out(m_file), m_savedLevel(g_ostrm.getOutLevel())
    {
        g_ostrm.append(&m_out);
        g_ostrm.setOutLevel(127);
    }
    ~OstrmCapture()
    {
        // Found again by value: code under test may rebuild the target list.
        for (bqList<o_stream*>::iterator it = g_ostrm.head(); it != g_ostrm.endMarker(); it = it->next) {
            if (it->value == &m_out) {
                g_ostrm.erase(it);
                break;
            }
        }
        g_ostrm.setOutLevel(m_savedLevel);
    }
    OstrmCapture(OstrmCapture const&) = delete;
    OstrmCapture& operator=(OstrmCapture const&) = delete;

    std::string text()
    {
        std::fflush(m_file);
        std::rewind(m_file);
        std::string all;
        int c;
        while ((c = std::fgetc(m_file)) != EOF)
            all += static_cast<char>(c);
        return all;
    }

private:
    FILE* m_file;
    o_stream m_out;     // closes the file
    OutputLevel m_savedLevel;
};

// -d items on g_istrm for the duration of a test; no console, no INI file.
class DataItems {
public:
    DataItems() { g_istrm.setIStream(nullptr); }
    ~DataItems() { g_istrm.dataList().clear(); }
    void set(char const* name, char const* value) { g_istrm.dataList().set(name, value); }
};
