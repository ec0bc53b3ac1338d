// x87 and SSE control/status access objects and their watchers.
#include "support/bqFloatCtrl.h"

#include "support/bqCpu.h"

namespace {

struct BitName {
    unsigned value;
    const char* name;
};

const BitName roundingBits87[] = {{0xC00, "Zero "}, {0x800, "Up "}, {0x400, "Down "}, {0, "Near "}};
const BitName precisionBits87[] = {{0, "24 "}, {0x200, "53 "}, {0x300, "64 "}};
const BitName exceptionControlBits87[] = {{0x1, "Invalid "}, {0x2, "Denormal "}, {0x4, "Zerodivide "},
    {0x8, "Overflow "}, {0x10, "Underflow "}, {0x20, "Inexact "}};
const BitName exceptionStatusBits87[] = {{0x1, "?Invalid "}, {0x2, "?Denormal "}, {0x4, "?Zerodivide "},
    {0x8, "?Overflow "}, {0x10, "?Underflow "}, {0x20, "_Inexact "}};
const BitName roundingBitsSSX[] = {{0x6000, "Zero "}, {0x4000, "Up "}, {0x2000, "Down "}, {0, "Near "}};
const BitName exceptionControlBitsSSX[] = {{0x80, "Invalid "}, {0x100, "Denormal "}, {0x200, "Zerodivide "},
    {0x400, "Overflow "}, {0x800, "Underflow "}, {0x1000, "Inexact "}};
const BitName flushZeroBitSSX[] = {{0x8000, "FlushToZero "}, {0, "NoFlushToZero "}};
const BitName* const exceptionStatusBitsSSX = exceptionStatusBits87;

template <int N> void appendEqual(bqString& s, unsigned field, const BitName (&table)[N])
{
    for (BitName const& row : table)
        if (row.value == field) {
            s << row.name;
            return;
        }
}

void appendSet(bqString& s, unsigned word, const BitName* table, int n)
{
    for (int i = 0; i < n; ++i)
        if (word & table[i].value)
            s << table[i].name;
}

const unsigned kDefaultMask87 = 0xF3F;
const unsigned kDefaultMaskSSX = 0xFFBF;  // every bit but denormals-are-zero

}  // namespace

const char* const notssx = "cpu has not SSX extension";

// ---- x87 ---------------------------------------------------------------------

unsigned ts87Base::Precision = 0x200;
unsigned ts87Base::Exception = 0x3B;
unsigned ts87Base::Rounding = 0;

ts87Base::ts87Base()
{
    setDefault();
}

void ts87Base::setDefault()
{
    bq_clear_fpu();
    bq_set_cw_fpu(Exception | Precision | Rounding, kDefaultMask87);
}

void ts87Base::clear()
{
    bq_clear_fpu();
}

void ts87Base::set(unsigned value, unsigned mask)
{
    // Clear first: unmasking an exception whose flag is pending would fire it.
    bq_clear_fpu();
    bq_set_cw_fpu(value, mask);
}

unsigned ts87Base::getCW() const
{
    return bq_get_cw_fpu();
}

unsigned ts87Base::getSW() const
{
    return bq_get_sw_fpu();
}

void ts87Base::disableExceptions()
{
    set(0x3F, 0x3F);
}

void ts87Base::enableExceptions()
{
    set(0, 0x3F);
}

void ts87Base::disableInexactException()
{
    // Keeps the current masks and adds the precision mask.
    set((bq_get_cw_fpu() & 0x3F) | 0x20, 0x3F);
}

bqString ts87Base::strCW(unsigned cw)
{
    bqString s;
    appendEqual(s, cw & 0xC00, roundingBits87);
    appendEqual(s, cw & 0x300, precisionBits87);
    appendSet(s, cw, exceptionControlBits87, 6);
    return s;
}

bqString ts87Base::strSW(unsigned sw)
{
    bqString s;
    appendSet(s, sw, exceptionStatusBits87, 6);
    if (s.isEmpty())
        s = "Ok";
    return s;
}

// ---- SSE ---------------------------------------------------------------------

unsigned tsSSXBase::FlushZero = 0x8000;
unsigned tsSSXBase::Exception = 0x1F80;
unsigned tsSSXBase::Rounding = 0;

tsSSXBase::tsSSXBase() : m_hasSSE(tvk_is_ssx_extension() != 0)
{
    setDefault();
}

void tsSSXBase::setDefault()
{
    if (m_hasSSE)
        bq_set_ssx(Rounding | Exception | FlushZero, kDefaultMaskSSX);
}

void tsSSXBase::clear()
{
    if (m_hasSSE)
        bq_set_ssx(0, 0x3F);
}

void tsSSXBase::set(unsigned value, unsigned mask)
{
    if (m_hasSSE)
        bq_set_ssx(value, mask);
}

unsigned tsSSXBase::get() const
{
    return m_hasSSE ? bq_get_ssx() : 0;
}

void tsSSXBase::disableExceptions()
{
    set(0x1F80, 0x1F80);
}

void tsSSXBase::enableExceptions()
{
    set(0, 0x1F80);
}

void tsSSXBase::disableInexactException()
{
    if (m_hasSSE)
        set((bq_get_ssx() & 0x1F80) | 0x1000, 0x1F80);
}

void tsSSXBase::destroy()
{
    if (m_hasSSE)
        bq_destroy_ssx();
}

bqString tsSSXBase::strCW(unsigned mxcsr) const
{
    if (!m_hasSSE)
        return bqString(notssx);
    bqString s;
    appendEqual(s, mxcsr & 0x6000, roundingBitsSSX);
    appendSet(s, mxcsr, exceptionControlBitsSSX, 6);
    appendEqual(s, mxcsr & 0x8000, flushZeroBitSSX);
    return s;
}

bqString tsSSXBase::strExceptionState(unsigned mxcsr) const
{
    if (!m_hasSSE)
        return bqString(notssx);
    bqString s;
    appendSet(s, mxcsr, exceptionStatusBitsSSX, 6);
    if (s.isEmpty())
        s = "Ok";
    return s;
}

// ---- watchers ------------------------------------------------------------------

bq87::bq87() : m_base(new ts87Base), m_cw(0), m_sw(0)
{
    init();
}

bq87::~bq87()
{
    delete m_base;
}

void bq87::init()
{
    m_cw = m_sw = 0;
    ts87Base::setDefault();
}

void bq87::clear()
{
    m_cw = m_sw = 0;
    m_base->clear();
}

void bq87::start()
{
    m_base->clear();
}

void bq87::stop()
{
    m_sw |= m_base->getSW();
    m_cw |= m_base->getCW();
}

bqString bq87::strCW() const
{
    return ts87Base::strCW(m_cw);
}

bqString bq87::strSW() const
{
    return ts87Base::strSW(m_sw);
}

bool bq87::badStatus() const
{
    return strSW().find("?") != bqString::npos;
}

bqSSX::bqSSX() : m_base(new tsSSXBase), m_mxcsr(0)
{
    init();
}

bqSSX::~bqSSX()
{
    delete m_base;
}

void bqSSX::init()
{
    m_mxcsr = 0;
    m_base->destroy();
    m_base->setDefault();
}

void bqSSX::clear()
{
    m_mxcsr = 0;
    m_base->destroy();
    m_base->clear();
}

void bqSSX::start()
{
    m_base->destroy();
}

void bqSSX::stop()
{
    m_mxcsr |= m_base->get();
}

bqString bqSSX::strCW() const
{
    return m_base->strCW(m_mxcsr);
}

bqString bqSSX::strExceptionState() const
{
    return m_base->strExceptionState(m_mxcsr);
}

bool bqSSX::badStatus() const
{
    return strExceptionState().find("?") != bqString::npos;
}

bq87 g_ctrl87;
bqSSX g_ssx;
