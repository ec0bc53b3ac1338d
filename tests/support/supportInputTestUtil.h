#pragma once
// Helpers shared by the INI and parameter-input tests: a scratch directory
// and a capture of what reaches the message stream's targets.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "support/bqOStream.h"

namespace inputtest {

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A fresh directory under /tmp, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir() {
        char name[] = "/tmp/lumetra-input-XXXXXX";
        m_path = mkdtemp(name) ? name : "";
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Attaches a log file to g_ostrm for its lifetime, like a text log of a run.
class MessageLog {
public:
    explicit MessageLog(const std::string& path) : m_path(path) {
        m_target = createOStream(path.c_str(), false);
        if (m_target)
            g_ostrm.append(m_target);
    }
    ~MessageLog() { detach(); }

    std::string text() {
        g_ostrm.flush();
        return readWholeFile(m_path);
    }

private:
    void detach() {
        if (!m_target)
            return;
        for (auto it = g_ostrm.head(); it != g_ostrm.endMarker(); it = it->next) {
            if (it->value == m_target) {
                g_ostrm.erase(it);
                break;
            }
        }
        delete m_target;
        m_target = nullptr;
    }

    std::string m_path;
    o_stream* m_target;
};

}  // namespace inputtest
