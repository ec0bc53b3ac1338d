#include "session/bqDefaultAlign.h"

#include "support/bqMalloc.h"

int DefaultAlign::validItem(bqString text)
{
    int value = bqDefault<int>::validItem(text);
    if (value < 0)
        bqRefuseValue(m_name, text);
    return value % BQ_ALIGN_MAX;
}

int DefaultShift::validItem(bqString text)
{
    int value = bqDefault<int>::validItem(text);
    if (value < 0 || value > kMaxShift)
        bqRefuseValue(m_name, text);
    return value & ~(BQ_ALIGN_MAX - 1);
}

int DefaultAtLeast::validItem(bqString text)
{
    int value = bqDefault<int>::validItem(text);
    if (value < m_minimum)
        bqRefuseValue(m_name, text);
    return value;
}
