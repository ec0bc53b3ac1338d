// bqTrace: nested "trace into" / "trace out of" lines of the framework's
// steps, written to g_ostrm at the tracing level (16).  Each line carries five
// stars plus one per open step; a traceOut of an outer step also closes the
// inner steps that an exception left open.
#pragma once

#include "support/bqList.h"
#include "support/bqString.h"

class bqTrace : public bqList<bqString> {
public:
    bqTrace() = default;
    bqTrace(bqTrace const&) = delete;
    bqTrace& operator=(bqTrace const&) = delete;

    void traceIn(bqString name);
    void traceOut(bqString name);
    // Innermost open step; empty when none is open.
    bqString getCurName() const;
    // Flushes g_ostrm unless its output level is below its message level.
    void flush();

    bqString const& getIndent() const { return m_indent; }
    // The engine starts every test with an empty indent.
    void setIndent(bqString indent) { m_indent = indent; }

private:
    bqString m_indent;  // one '*' per open step
};

extern bqTrace g_trace;  // defined in support/bqGlobals.cpp
