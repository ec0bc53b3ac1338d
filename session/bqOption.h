#pragma once
// One record of the session's option table: the key, its help texts and the
// two operations that echo and apply its argument.

#include "support/bqString.h"

class bqSession;

// Echo text of an option for its argument.
typedef bqString (*bqOptionInfo)(bqString arg);
// Makes the option take effect.
typedef void (*bqOptionApply)(bqString arg, bqSession* session);

class bqOption {
public:
    bqOption(char key, bqString help, bqOptionInfo info, bqOptionApply apply, bqString descr, bool hidden)
            : m_key(key), m_hidden(hidden), m_help(help), m_info(info), m_apply(apply), m_descr(descr)
    {
    }

    char m_key;
    bool m_hidden;          // shown only by -? and -??
    bqString m_help;        // may be empty
    bqOptionInfo m_info;    // null for '@'
    bqOptionApply m_apply;  // null for '@'
    bqString m_descr;       // may be empty
};

// The operations of every key, named after it ("?" is hq_).
#define BQ_OPTION_OPS(k)             \
    bqString k##_info(bqString arg); \
    void k##_apply(bqString arg, bqSession* session);
BQ_OPTION_OPS(B)
BQ_OPTION_OPS(A) BQ_OPTION_OPS(d) BQ_OPTION_OPS(i) BQ_OPTION_OPS(I) BQ_OPTION_OPS(P) BQ_OPTION_OPS(o)
    BQ_OPTION_OPS(O) BQ_OPTION_OPS(L) BQ_OPTION_OPS(r) BQ_OPTION_OPS(R) BQ_OPTION_OPS(q) BQ_OPTION_OPS(Q)
        BQ_OPTION_OPS(u) BQ_OPTION_OPS(U) BQ_OPTION_OPS(g) BQ_OPTION_OPS(n) BQ_OPTION_OPS(p) BQ_OPTION_OPS(l)
            BQ_OPTION_OPS(f) BQ_OPTION_OPS(t) BQ_OPTION_OPS(m) BQ_OPTION_OPS(k) BQ_OPTION_OPS(F)
                BQ_OPTION_OPS(Y) BQ_OPTION_OPS(H) BQ_OPTION_OPS(T) BQ_OPTION_OPS(N) BQ_OPTION_OPS(S)
                    BQ_OPTION_OPS(C) BQ_OPTION_OPS(s) BQ_OPTION_OPS(e) BQ_OPTION_OPS(v) BQ_OPTION_OPS(h)
                        BQ_OPTION_OPS(hq)
#undef BQ_OPTION_OPS
