#include "support/bqTrace.h"

#include "support/bqOStream.h"

namespace {
// Five stars before the indent's own, so the outermost step shows six.
char const* const traceStars = "*****";
}  // namespace

void bqTrace::traceIn(bqString name)
{
    g_ostrm << msgTrace;
    m_indent << '*';
    bqString line = m_indent;
    line << traceStars << " trace into   " << name << "\n";
    g_ostrm << line;
    flush();
    g_ostrm << msgEnd;
    prepend(name);
}

void bqTrace::traceOut(bqString name)
{
    g_ostrm << msgTrace;
    bqString line = m_indent;
    line << traceStars << " trace out of " << name << "\n";
    g_ostrm << line;
    flush();
    g_ostrm << msgEnd;

    // Find the step first: a name that no open step carries closes nothing
    // and leaves the indent in step with the open steps.
    int depth = 0;
    iterator it = head();
    while (it != endMarker() && !(it->value == name)) {
        it = it->next;
        ++depth;
    }
    if (it == endMarker())
        return;
    for (int i = 0; i <= depth; ++i)
        popFront();
    m_indent.resize(m_indent.length() > depth ? m_indent.length() - depth - 1 : 0, '*');
}

bqString bqTrace::getCurName() const
{
    if (isEmpty())
        return bqString();
    return front();
}

void bqTrace::flush()
{
    if (g_ostrm.getOutLevel() < g_ostrm.getMsgLevel())
        return;
    g_ostrm.flush();
}
