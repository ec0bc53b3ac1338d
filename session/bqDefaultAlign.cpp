#include "session/bqDefaultAlign.h"

#include "support/bqException.h"
#include "support/bqMalloc.h"

namespace {

[[noreturn]] void refuse(const bqString& name, const bqString& text)
{
    throw bqException(bqString("Invalid value of ") + name + " = " + text);
}

}  // namespace

int DefaultAlign::validItem(bqString text)
{
    int value = bqDefault<int>::validItem(text);
    if (value < 0)
        refuse(m_name, text);
    return value % BQ_ALIGN_MAX;
}

int DefaultShift::validItem(bqString text)
{
    int value = bqDefault<int>::validItem(text);
    if (value < 0 || value > kMaxShift)
        refuse(m_name, text);
    return value & ~(BQ_ALIGN_MAX - 1);
}

int DefaultAtLeast::validItem(bqString text)
{
    int value = bqDefault<int>::validItem(text);
    if (value < m_minimum)
        refuse(m_name, text);
    return value;
}
