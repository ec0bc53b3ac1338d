#pragma once
// Run conditions: which registered tests take part in a run, chosen by
// patterns on the function name (-f), the test class name (-t) and the
// source file name (-m), composed by AND or OR (-k).

#include "support/bqString.h"
#include "support/bqList.h"

class bqTest;

// The kinds of a condition.
enum { RC_REQUIRE = 0, RC_ALTERNATIVE = 1, RC_EQUAL = 2 };
// The texts of a test that a condition looks at.
enum { RC_FUNCTION = 0, RC_TESTCLASS = 1, RC_SOURCE = 2 };

class RunCondition {
public:
    RunCondition(int kind, int target, bqString pattern) : m_kind(kind), m_target(target), m_pattern(pattern)
    {
    }
    // The run keeps its conditions to the end; the destructor is virtual
    // only so that a condition can be deleted safely through the base.
    virtual ~RunCondition() { }
    virtual bool tobeRun(const bqTest* test) = 0;

    int m_kind;          // 0 requirement/exclusion, 1 alternative, 2 exact match
    int m_target;        // 0 function name, 1 test class name, 2 source file name
    bqString m_pattern;  // without its prefix

protected:
    // The text of the test that m_target names.
    bqString targetText(const bqTest* test) const;
    bool contains(const bqTest* test) const { return targetText(test).find(m_pattern) != bqString::npos; }
    bool equals(const bqTest* test) const { return targetText(test) == m_pattern; }
};

// The twelve concrete conditions: <target letter><prefix form>.
#define BQ_RUN_CONDITION(Name, kind, target, expr)                                \
    class Name : public RunCondition {                                            \
    public:                                                                       \
        explicit Name(bqString pattern) : RunCondition(kind, target, pattern) { } \
        bool tobeRun(const bqTest* test) override { return expr; }                \
    };

BQ_RUN_CONDITION(RunCondition_f, RC_ALTERNATIVE, RC_FUNCTION, contains(test))
BQ_RUN_CONDITION(RunCondition_fAnd, RC_REQUIRE, RC_FUNCTION, contains(test))
BQ_RUN_CONDITION(RunCondition_fNot, RC_REQUIRE, RC_FUNCTION, !contains(test))
BQ_RUN_CONDITION(RunCondition_fEqual, RC_EQUAL, RC_FUNCTION, equals(test))
BQ_RUN_CONDITION(RunCondition_t, RC_ALTERNATIVE, RC_TESTCLASS, contains(test))
BQ_RUN_CONDITION(RunCondition_tAnd, RC_REQUIRE, RC_TESTCLASS, contains(test))
BQ_RUN_CONDITION(RunCondition_tNot, RC_REQUIRE, RC_TESTCLASS, !contains(test))
BQ_RUN_CONDITION(RunCondition_tEqual, RC_EQUAL, RC_TESTCLASS, equals(test))
BQ_RUN_CONDITION(RunCondition_s, RC_ALTERNATIVE, RC_SOURCE, contains(test))
BQ_RUN_CONDITION(RunCondition_sAnd, RC_REQUIRE, RC_SOURCE, contains(test))
BQ_RUN_CONDITION(RunCondition_sNot, RC_REQUIRE, RC_SOURCE, !contains(test))
BQ_RUN_CONDITION(RunCondition_sEqual, RC_EQUAL, RC_SOURCE, equals(test))

#undef BQ_RUN_CONDITION

// Makes the condition of option key ('f', 't' or 'm') for its argument with
// the optional '+', '-' or '=' prefix; null when the pattern is empty.
RunCondition* bqMakeCondition(char key, bqString arg);

class bqConditions : public bqList<RunCondition*> {
public:
    bqConditions() : m_logic(0) { }
    virtual ~bqConditions() { }

    bool tobeRun(const bqTest* test);
    bool tobeRun(const bqTest* test, int target);
    bool tobeRun_or(const bqTest* test, int target, int kind);
    bool tobeRun_and(const bqTest* test, int target);
    int count(int target) const;
    int count(int target, int kind) const;
    using bqList<RunCondition*>::count;

    int m_logic;  // 0 AND, 1 OR
};
