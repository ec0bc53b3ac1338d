#pragma once
// Helpers shared by the session tests.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/bqOStream.h"

// Collects what the message stream writes while it lives, at output level 7.
class OStreamCapture
{
public:
    OStreamCapture() : m_path(tmpPath()), m_savedLevel(g_ostrm.getOutLevel())
    {
        for (o_stream* target : g_ostrm)
            m_saved.push_back(target);
        g_ostrm.clear();
        g_ostrm.setOutLevel(7);
        g_ostrm.addStream(m_path.c_str(), false);
    }
    ~OStreamCapture()
    {
        restore();
        remove(m_path.c_str());
    }
    OStreamCapture(const OStreamCapture&) = delete;
    OStreamCapture& operator=(const OStreamCapture&) = delete;

    std::string text()
    {
        restore();
        std::ifstream in(m_path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    static std::string tmpPath()
    {
        char path[] = "/tmp/lumetra_capXXXXXX";
        int fd = mkstemp(path);
        if (fd >= 0)
            close(fd);
        return path;
    }
    void restore()
    {
        if (m_restored)
            return;
        m_restored = true;
        // The stream owns the file target it created; detaching is enough.
        g_ostrm.flush();
        g_ostrm.clear();
        for (o_stream* target : m_saved)
            g_ostrm.append(target);
        g_ostrm.setOutLevel(m_savedLevel);
    }

    std::string m_path;
    OutputLevel m_savedLevel;
    std::vector<o_stream*> m_saved;
    bool m_restored = false;
};

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
