// Host and operating-system texts, processor count, priority switch.
#include "support/bqHost.h"

#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

bqOS::bqOS()
{
    // Stays empty when uname fails, so text() then gives an empty string.
    m_text[0] = 0;
    struct utsname u;
    if (uname(&u) == 0)
        std::snprintf(m_text, sizeof m_text, "%s (%s, %s)", u.sysname, u.release, u.machine);
}

bqHost::bqHost()
{
    std::memset(m_text, 0, sizeof m_text);
    // gethostname need not terminate a truncated name; keep the last byte 0.
    if (gethostname(m_text, sizeof m_text - 1) != 0)
        m_text[0] = 0;
}

int bqGetNumOfProcessors()
{
    // sysconf gives -1 when the count is unknown; the result is never below 1, so callers always
    // get a usable count.
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

namespace {

bool _bSavedPrio = false;
int _prio = 0;

}  // namespace

void bqSetPriority(int p)
{
    // A p of 0 cancels any pending restore; any other value arms bqResetPriority, and only for
    // root is the current priority saved before values 1 to 3 change it.
    if (p == 0) {
        _bSavedPrio = false;
        return;
    }
    _bSavedPrio = true;
    if (getuid() != 0)
        return;
    _prio = getpriority(PRIO_PROCESS, 0);
    switch (p) {
    case 1:
        setpriority(PRIO_PROCESS, 0, -20);
        break;
    case 2:
        setpriority(PRIO_PROCESS, 0, 0);
        break;
    case 3:
        setpriority(PRIO_PROCESS, 0, 10);
        break;
    default:
        break;
    }
}

void bqResetPriority()
{
    // Restores at most once per bqSetPriority, since the flag is cleared first.
    if (!_bSavedPrio)
        return;
    _bSavedPrio = false;
    if (getuid() == 0)
        setpriority(PRIO_PROCESS, 0, _prio);
}
