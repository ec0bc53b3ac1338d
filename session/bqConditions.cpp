#include "session/bqConditions.h"

#include "engine/bqTest.h"

bqString RunCondition::targetText(const bqTest* test) const
{
    switch (m_target) {
    case RC_FUNCTION:  return test->m_funcName;
    case RC_TESTCLASS: return test->m_testInfo.m_testClass;
    default:           return test->m_fileName;
    }
}

RunCondition* bqMakeCondition(char key, bqString arg)
{
    char prefix = arg.isEmpty() ? 0 : arg[0];
    bqString pattern = arg;
    if (prefix == '+' || prefix == '-' || prefix == '=')
        pattern = arg.substr(1);
    else
        prefix = 0;
    if (pattern.isEmpty())
        return nullptr;

    switch (key) {
    case 'f':
        if (prefix == '+') return new RunCondition_fAnd(pattern);
        if (prefix == '-') return new RunCondition_fNot(pattern);
        if (prefix == '=') return new RunCondition_fEqual(pattern);
        return new RunCondition_f(pattern);
    case 't':
        if (prefix == '+') return new RunCondition_tAnd(pattern);
        if (prefix == '-') return new RunCondition_tNot(pattern);
        if (prefix == '=') return new RunCondition_tEqual(pattern);
        return new RunCondition_t(pattern);
    case 'm':
        if (prefix == '+') return new RunCondition_sAnd(pattern);
        if (prefix == '-') return new RunCondition_sNot(pattern);
        if (prefix == '=') return new RunCondition_sEqual(pattern);
        return new RunCondition_s(pattern);
    default:
        return nullptr;
    }
}

bool bqConditions::tobeRun_or(const bqTest* test, int target, int kind)
{
    for (RunCondition* c : *this)
        if (c->m_target == target && c->m_kind == kind && c->tobeRun(test))
            return true;
    return false;
}

bool bqConditions::tobeRun_and(const bqTest* test, int target)
{
    for (RunCondition* c : *this)
        if (c->m_target == target && c->m_kind == RC_REQUIRE && !c->tobeRun(test))
            return false;
    return true;
}

int bqConditions::count(int target) const
{
    int n = 0;
    for (RunCondition* c : *this)
        if (c->m_target == target)
            ++n;
    return n;
}

int bqConditions::count(int target, int kind) const
{
    int n = 0;
    for (RunCondition* c : *this)
        if (c->m_target == target && c->m_kind == kind)
            ++n;
    return n;
}

bool bqConditions::tobeRun(const bqTest* test, int target)
{
    if (tobeRun_or(test, target, RC_EQUAL))
        return true;
    if (count(target) == count(target, RC_EQUAL))
        return false;
    if (count(target, RC_ALTERNATIVE) > 0 && !tobeRun_or(test, target, RC_ALTERNATIVE))
        return false;
    return tobeRun_and(test, target);
}

bool bqConditions::tobeRun(const bqTest* test)
{
    if (isEmpty())
        return true;
    for (int target = RC_FUNCTION; target <= RC_SOURCE; ++target) {
        if (count(target) == 0)
            continue;
        bool accepted = tobeRun(test, target);
        if (m_logic == 0 && !accepted)
            return false;
        if (m_logic != 0 && accepted)
            return true;
    }
    return m_logic == 0;
}
