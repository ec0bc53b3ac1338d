/*
 * Turns option arguments into run conditions and decides whether a test takes part in a run.
 * bqMakeCondition maps an option letter and its prefix to one of the twelve condition classes, and
 * the list then judges each test. Conditions are grouped by the test text they look at. Within one
 * group, an exact match runs the test at once; otherwise the alternatives are OR-ed and the
 * requirements AND-ed. m_logic then joins the groups by AND or OR.
 */
#include "session/bqConditions.h"

#include "engine/bqTest.h"

bqString RunCondition::targetText(const bqTest* test) const
{
    switch (m_target) {
    case RC_FUNCTION:
        return test->m_funcName;
    case RC_TESTCLASS:
        return test->m_testInfo.m_testClass;
    default:
        return test->m_fileName;
    }
}

// The caller owns the returned condition. With key 'f', arg "+conv" gives prefix '+' and pattern
// "conv", which makes a RunCondition_fAnd. Arg "conv" keeps prefix 0 and makes a RunCondition_f.
// Arg "=" leaves an empty pattern and gives null, as does any key other than 'f', 't' or 'm'.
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
        if (prefix == '+')
            return new RunCondition_fAnd(pattern);
        if (prefix == '-')
            return new RunCondition_fNot(pattern);
        if (prefix == '=')
            return new RunCondition_fEqual(pattern);
        return new RunCondition_f(pattern);
    case 't':
        if (prefix == '+')
            return new RunCondition_tAnd(pattern);
        if (prefix == '-')
            return new RunCondition_tNot(pattern);
        if (prefix == '=')
            return new RunCondition_tEqual(pattern);
        return new RunCondition_t(pattern);
    case 'm':
        if (prefix == '+')
            return new RunCondition_sAnd(pattern);
        if (prefix == '-')
            return new RunCondition_sNot(pattern);
        if (prefix == '=')
            return new RunCondition_sEqual(pattern);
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

// Example with -f conv and -f+8u: for function conv_8u the alternative and the requirement both
// accept, so the test runs. conv_16s fails the requirement and does not run. A test matched by an
// '=' condition runs even when a requirement would reject it.
bool bqConditions::tobeRun(const bqTest* test, int target)
{
    // One pass over the conditions per test and target: an exact match
    // wins at once; otherwise the alternatives (when there are any) and
    // every requirement must accept the test.
    bool onlyExact = true;
    bool hasAlternative = false;
    bool alternativeAccepts = false;
    bool requirementsAccept = true;
    for (RunCondition* c : *this) {
        if (c->m_target != target)
            continue;
        switch (c->m_kind) {
        case RC_EQUAL:
            if (c->tobeRun(test))
                return true;
            break;
        case RC_ALTERNATIVE:
            onlyExact = false;
            hasAlternative = true;
            alternativeAccepts = alternativeAccepts || c->tobeRun(test);
            break;
        default:
            onlyExact = false;
            requirementsAccept = requirementsAccept && c->tobeRun(test);
            break;
        }
    }
    // Only exact-match conditions were seen and none matched, so the test does not run.
    if (onlyExact)
        return false;
    if (hasAlternative && !alternativeAccepts)
        return false;
    return requirementsAccept;
}

bool bqConditions::tobeRun(const bqTest* test)
{
    if (isEmpty())
        return true;
    bool hasConditions[RC_SOURCE + 1] = {false, false, false};
    for (RunCondition* c : *this)
        if (c->m_target >= RC_FUNCTION && c->m_target <= RC_SOURCE)
            hasConditions[c->m_target] = true;
    // Only targets that carry conditions are asked. With AND logic the first rejecting target
    // stops the test; with OR the first accepting target runs it.
    for (int target = RC_FUNCTION; target <= RC_SOURCE; ++target) {
        if (!hasConditions[target])
            continue;
        bool accepted = tobeRun(test, target);
        if (m_logic == 0 && !accepted)
            return false;
        if (m_logic != 0 && accepted)
            return true;
    }
    return m_logic == 0;
}
