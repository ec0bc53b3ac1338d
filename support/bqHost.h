// Host and operating-system facts and the process-priority switch used
// around measured runs.
#pragma once

class bqOS {
public:
    bqOS();
    const char* text() const { return m_text; }

    char m_text[1024];  // "<sysname> (<release>, <machine>)"
};

class bqHost {
public:
    bqHost();
    const char* text() const { return m_text; }

    char m_text[1024];  // host name
};

int bqGetNumOfProcessors();

// p: 0 keep, 1 high, 2 normal, 3 low.  Only root changes anything.
void bqSetPriority(int p);
void bqResetPriority();
