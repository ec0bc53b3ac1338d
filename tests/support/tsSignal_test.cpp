#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "support/tsSignal.h"

namespace {

// Restores the x87 unit whatever way the guarded region was left.
struct X87Restore {
    unsigned short saved = 0;
    X87Restore() { asm volatile("fnstcw %0" : "=m"(saved)); }
    ~X87Restore() { asm volatile("fninit\n\tfldcw %0" : : "m"(saved)); }
};

// 1.0 / 0.0 on the x87 unit with the zero-divide exception unmasked: the
// fault is delivered at the next waiting instruction.
void x87DivideByZero()
{
    unsigned short cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    cw = static_cast<unsigned short>(cw & ~0x4u);
    static const double zero = 0.0;
    double result = 0.0;
    asm volatile("fnclex\n\t"
                 "fldcw %1\n\t"
                 "fld1\n\t"
                 "fdivl %2\n\t"
                 "fwait\n\t"
                 "fstpl %0\n\t"
                 : "=m"(result)
                 : "m"(cw), "m"(zero));
}

void illegalInstruction()
{
    asm volatile("ud2");
}

// A store to the unmapped first page.
void badStore()
{
    asm volatile("movl $1, (%0)" : : "r"(16L) : "memory");
}

struct Fault {
    int sig;
    void (*raiseIt)();
    const char* text;
};
// The test's own name in listings, where gtest would print the bytes of
// the function pointer (a different address at every run).
void PrintTo(const Fault& f, std::ostream* os)
{
    *os << f.text;
}

const Fault kFaults[] = {
    {SIGFPE, x87DivideByZero, "FP error, such as overflow, division by zero, invalid operation."},
    {SIGILL, illegalInstruction, "Illegal instruction."},
    {SIGSEGV, badStore, "Illegal storage access."},
};

// Runs fault inside a guard of its own; returns the message of what came back.
std::string faultInGuard(const Fault& fault)
{
    X87Restore fpu;
    try {
        tsSignal::guarded([&] { fault.raiseIt(); });
    } catch (const bqException& e) {
        EXPECT_STREQ(e.info(), "");
        return e.msg();
    }
    return "no exception";
}

class SignalGuard : public ::testing::TestWithParam<Fault> { };

TEST_P(SignalGuard, SameSignalIsCaughtTwiceInOneProcess)
{
    const Fault& fault = GetParam();
    const std::string expected = std::string("--TVK. Signal: ") + fault.text;
    EXPECT_EQ(faultInGuard(fault), expected);
    EXPECT_EQ(tsSignal::code(), fault.sig);
    EXPECT_STREQ(tsSignal::getInfo(), fault.text);
    // A jump that left the signal blocked would let this one kill the process.
    EXPECT_EQ(faultInGuard(fault), expected);
    EXPECT_EQ(tsSignal::m_jmpbuf, nullptr);
}

TEST_P(SignalGuard, FaultAfterInnerGuardEndedReachesOuterGuard)
{
    const Fault& fault = GetParam();
    X87Restore fpu;
    std::string caughtAt;
    try {
        tsSignal::guarded([&] {
            sigjmp_buf* outer = tsSignal::m_jmpbuf;
            // Inner guard that ends normally (like a parameter read).
            tsSignal::guarded([] {});
            EXPECT_EQ(tsSignal::m_jmpbuf, outer);
            // Inner guard left by an ordinary exception.
            try {
                tsSignal::guarded([] { throw bqException("bad value"); });
            } catch (const bqException&) {
            }
            EXPECT_EQ(tsSignal::m_jmpbuf, outer);
            fault.raiseIt();
        });
    } catch (const bqException& e) {
        caughtAt = std::string("outer: ") + e.msg();
    }
    EXPECT_EQ(caughtAt, std::string("outer: --TVK. Signal: ") + fault.text);
    EXPECT_EQ(tsSignal::m_jmpbuf, nullptr);
}

TEST_P(SignalGuard, FaultInInnerGuardStaysThereAndOuterStaysArmed)
{
    const Fault& fault = GetParam();
    X87Restore fpu;
    int innerCaught = 0;
    int outerCaught = 0;
    try {
        tsSignal::guarded([&] {
            try {
                tsSignal::guarded([&] { fault.raiseIt(); });
            } catch (const bqException&) {
                ++innerCaught;
            }
            fault.raiseIt();
        });
    } catch (const bqException&) {
        ++outerCaught;
    }
    EXPECT_EQ(innerCaught, 1);
    EXPECT_EQ(outerCaught, 1);
}

// With no guard armed (never, or only one that has ended) the signal ends
// the process with its own default action.
TEST_P(SignalGuard, UnguardedSignalEndsTheProcessWithThatSignal)
{
    const Fault& fault = GetParam();
    for (bool hadGuard : {false, true}) {
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (hadGuard)
                tsSignal::guarded([] {});
            fault.raiseIt();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "hadGuard " << hadGuard;
        EXPECT_EQ(WTERMSIG(status), fault.sig) << "hadGuard " << hadGuard;
    }
}

// A fault on another thread (the library may start threads of its own) must
// not jump onto the guarded thread's stack: it ends the process.
TEST_P(SignalGuard, FaultOnAnotherThreadIsNotCaughtByTheGuard)
{
    const Fault& fault = GetParam();
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        try {
            tsSignal::guarded([&] {
                std::thread worker(fault.raiseIt);
                worker.join();
            });
        } catch (const bqException&) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), fault.sig);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SignalGuard, ::testing::ValuesIn(kFaults), [](const ::testing::TestParamInfo<Fault>& info) {
        switch (info.param.sig) {
        case SIGFPE:
            return std::string("SIGFPE");
        case SIGILL:
            return std::string("SIGILL");
        default:
            return std::string("SIGSEGV");
        }
    });

TEST(SignalInfo, OtherNumbersHaveTheUnknownText)
{
    const sig_atomic_t saved = tsSignal::m_code;
    tsSignal::m_code = SIGINT;
    EXPECT_STREQ(tsSignal::getInfo(), "Unknown exception");
    tsSignal::m_code = saved;
}

TEST(SignalGuardMacro, ArmsForItsScopeOnly)
{
    ASSERT_EQ(tsSignal::m_jmpbuf, nullptr);
    {
        TS_SIGNAL_GUARD(guard);
        EXPECT_EQ(tsSignal::m_jmpbuf, &guard.point());
    }
    EXPECT_EQ(tsSignal::m_jmpbuf, nullptr);
}

}  // namespace
