// x87 and SSE control/status: thin access objects over the registers and
// the two watchers that keep sticky copies of the status across measured
// runs.  A status is bad when invalid, denormal, zero-divide, overflow or
// underflow was raised; inexact alone is harmless.
#pragma once

#include "support/bqString.h"

class ts87Base {
public:
    static unsigned Precision;  // 53-bit precision control
    static unsigned Exception;  // all masked but zero-divide
    static unsigned Rounding;   // round to nearest

    ts87Base();

    static void setDefault();
    void clear();
    void set(unsigned value, unsigned mask);
    unsigned getCW() const;
    unsigned getSW() const;
    void disableExceptions();
    void enableExceptions();
    void disableInexactException();

    static bqString strCW(unsigned cw);
    static bqString strSW(unsigned sw);
};

class tsSSXBase {
public:
    static unsigned FlushZero;
    static unsigned Exception;  // all six masked
    static unsigned Rounding;   // round to nearest

    tsSSXBase();

    bool hasSSE() const { return m_hasSSE; }
    void setDefault();
    void clear();
    void set(unsigned value, unsigned mask);
    unsigned get() const;
    void disableExceptions();
    void enableExceptions();
    void disableInexactException();
    void destroy();

    bqString strCW(unsigned mxcsr) const;
    bqString strExceptionState(unsigned mxcsr) const;

private:
    bool m_hasSSE;
};

extern const char* const notssx;

class bq87 {
public:
    bq87();
    ~bq87();
    bq87(bq87 const&) = delete;
    bq87& operator=(bq87 const&) = delete;

    void init();
    void clear();
    void start();
    void stop();

    unsigned getCW() const { return m_cw; }
    unsigned getSW() const { return m_sw; }
    bqString strCW() const;
    bqString strSW() const;
    bool badStatus() const;

private:
    ts87Base* m_base;
    unsigned m_cw;
    unsigned m_sw;
};

class bqSSX {
public:
    bqSSX();
    ~bqSSX();
    bqSSX(bqSSX const&) = delete;
    bqSSX& operator=(bqSSX const&) = delete;

    void init();
    void clear();
    void start();
    void stop();

    unsigned get() const { return m_mxcsr; }
    bqString strCW() const;
    bqString strExceptionState() const;
    bool badStatus() const;

private:
    tsSSXBase* m_base;
    unsigned m_mxcsr;
};

extern bq87 g_ctrl87;
extern bqSSX g_ssx;
