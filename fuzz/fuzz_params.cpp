// Every text form of the test parameters: decimal and hexadecimal numbers
// (int, and unsigned read through 64 bits), sizes ("10x20", "(10,20)"),
// named values (prefix match without case), value lists ("3; 4; 5") and
// step forms ("2; 250; *5").
//
// First input byte: the parameter kind; the rest: texts, one a line, handed
// to translate() in turn, each followed by a few steps of the iteration.
// Invariants:
//   - translate either takes the text or throws bqException, and a refused
//     text leaves the value, the list, the step form and the iteration
//     position exactly as they were;
//   - a value that was taken reads back to itself from its own text form;
//   - a list iterates over exactly its values in order; a step form
//     iterates monotonically from its first value and never beyond its
//     last one;
//   - a plain decimal number in range, blanks around it aside, reads as
//     that number, and with anything else after it is refused.

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/bqDefault.h"
#include "engine/bqIterator.h"
#include "engine/bqTool.h"
#include "fuzz/fuzzCheck.h"

namespace {

constexpr size_t maxSteps = 300;

bool same(int a, int b)
{
    return a == b;
}
bool same(unsigned a, unsigned b)
{
    return a == b;
}
bool same(bool a, bool b)
{
    return a == b;
}
bool same(TvkiSize const& a, TvkiSize const& b)
{
    return a.width == b.width && a.height == b.height;
}

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Whether the text is a plain decimal that an int holds, blanks around it
// aside, and its value.
bool plainDecimal(const std::string& text, long& value)
{
    size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    size_t digits = i + (i < text.size() && (text[i] == '-' || text[i] == '+'));
    if (digits >= text.size() || text[digits] < '0' || text[digits] > '9')
        return false;
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0)
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str() + i, &end, 10);
    while (blank(*end))
        ++end;
    return *end == '\0' && errno == 0 && value >= INT_MIN && value <= INT_MAX;
}

// ---- single values ----------------------------------------------------

template <class P> void singleValue(P& parm, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        auto before = parm.value();
        bqString beforeText = parm.valueString();
        try {
            parm.translate(bqString(text.c_str()));
        } catch (const bqException&) {
            FUZZ_CHECK(same(parm.value(), before));
            FUZZ_CHECK(parm.valueString() == beforeText);
            continue;
        }
        auto taken = parm.value();
        bqString own = parm.valueString();
        parm.translate(own);  // must not throw
        FUZZ_CHECK(same(parm.value(), taken));
        (void)parm.description();
        (void)parm.prompt();
    }
}

void intValue(const std::vector<std::string>& texts)
{
    bqDefault<int> parm(7, "NumLoops");
    singleValue(parm, texts);
    for (const std::string& text : texts) {
        long want = 0;
        if (!plainDecimal(text, want))
            continue;
        parm.translate(bqString(text.c_str()));
        FUZZ_CHECK(parm.value() == want);
        // Nothing may follow the number: "5abc", "5.9" and "1e3" are no
        // numbers, and the value stays.
        bool refused = false;
        try {
            parm.translate(bqString((text + ".5").c_str()));
        } catch (const bqException&) {
            refused = true;
        }
        FUZZ_CHECK(refused && parm.value() == want);
    }
}

void methodValue(const std::vector<std::string>& texts)
{
    bqMapDefault<int> parm(BQ_TIMING_AUTO, "Method");
    parm[BQ_TIMING_AUTO] = "Auto";
    parm[BQ_TIMING_MANUAL] = "Manual";
    parm[BQ_TIMING_STATISTIC] = "Statistic";
    parm[BQ_TIMING_ITERATIVE] = "Iterative";
    FUZZ_CHECK(parm.validString() == bqString("Auto|Manual|Statistic|Iterative"));
    singleValue(parm, texts);
    FUZZ_CHECK(parm.value() >= BQ_TIMING_AUTO && parm.value() <= BQ_TIMING_ITERATIVE);
}

void yesNoValue(const std::vector<std::string>& texts)
{
    bqMapDefault<bool> parm(true, "MisalignFirstVectorOnly");
    parm[false] = "No";
    parm[true] = "Yes";
    singleValue(parm, texts);
}

// ---- lists and step forms ---------------------------------------------

template <class T> struct Snapshot {
    std::vector<T> values;
    bqString defaults;
    bqString current;
    bool hasValue;
    int position;
};

template <class I> auto snapshot(I& parm)
{
    Snapshot<decltype(parm.value())> shot;
    FUZZ_CHECK(fuzz::listIsSound(parm));
    for (auto const& v : static_cast<bqList<decltype(parm.value())>&>(parm))
        shot.values.push_back(v);
    shot.defaults = parm.defaultString();
    shot.current = parm.valueString();
    shot.hasValue = parm.m_hasValue;
    shot.position = parm.m_current;
    return shot;
}

template <class T> bool sameShot(Snapshot<T> const& a, Snapshot<T> const& b)
{
    if (a.values.size() != b.values.size())
        return false;
    for (size_t i = 0; i < a.values.size(); ++i)
        if (!same(a.values[i], b.values[i]))
            return false;
    return a.defaults == b.defaults && a.current == b.current && a.hasValue == b.hasValue
        && a.position == b.position;
}

// Steps a value list: exactly its values, in order, then false.  With
// fewer steps than values it stops partway.
template <class I> void walkList(I& parm, size_t steps)
{
    std::vector<decltype(parm.value())> values;
    for (auto const& v : static_cast<bqList<decltype(parm.value())>&>(parm))
        values.push_back(v);
    FUZZ_CHECK(!values.empty());
    size_t at = 0;
    bool more = parm.firstValue();
    while (more && at < steps) {
        FUZZ_CHECK(at < values.size());
        FUZZ_CHECK(same(parm.value(), values[at]));
        ++at;
        more = parm.nextValue();
    }
    if (!more)
        FUZZ_CHECK(at == values.size() && !parm.m_hasValue);
}

template <class I> void valueList(I& parm, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        auto before = snapshot(parm);
        try {
            parm.translate(bqString(text.c_str()));
        } catch (const bqException&) {
            FUZZ_CHECK(sameShot(snapshot(parm), before));
            continue;
        }
        auto taken = snapshot(parm);
        FUZZ_CHECK(!taken.values.empty());
        parm.translate(parm.defaultString());  // must not throw
        auto again = snapshot(parm);
        FUZZ_CHECK(again.values.size() == taken.values.size());
        for (size_t i = 0; i < taken.values.size(); ++i)
            FUZZ_CHECK(same(again.values[i], taken.values[i]));
        (void)parm.description();
        (void)parm.prompt();
        walkList(parm, maxSteps);
        walkList(parm, text.size() % 7);
    }
}

struct StepShot {
    Snapshot<int> list;
    int first, last, step;
    StepOprtn operation;
    bool descending;
};

StepShot stepShot(bqStepIterator<int>& parm)
{
    return {snapshot(parm), parm.m_first, parm.m_last, parm.m_step, parm.m_operation, parm.m_descending};
}

bool sameStep(StepShot const& a, StepShot const& b)
{
    return sameShot(a.list, b.list) && a.first == b.first && a.last == b.last && a.step == b.step
        && a.operation == b.operation && a.descending == b.descending;
}

// Steps a step form: from the first value towards the last, monotonic,
// never past it.
void walkSteps(bqStepIterator<int>& parm, size_t steps)
{
    long long previous = 0;
    size_t seen = 0;
    for (bool more = parm.firstValue(); more && seen < steps; more = parm.nextValue(), ++seen) {
        long long v = parm.value();
        if (seen == 0)
            FUZZ_CHECK(v == parm.m_first);
        else if (parm.m_descending)
            FUZZ_CHECK(v < previous);
        else
            FUZZ_CHECK(v > previous);
        if (parm.m_descending)
            FUZZ_CHECK(v >= parm.m_last && v <= parm.m_first);
        else
            FUZZ_CHECK(v <= parm.m_last && v >= parm.m_first);
        previous = v;
    }
}

void stepList(const std::vector<std::string>& texts)
{
    bqStepIterator<int> parm;
    parm.init("count");
    for (const std::string& text : texts) {
        StepShot before = stepShot(parm);
        try {
            parm.translate(bqString(text.c_str()));
        } catch (const bqException&) {
            FUZZ_CHECK(sameStep(stepShot(parm), before));
            continue;
        }
        (void)parm.description();
        (void)parm.prompt();
        if (!parm.isStepForm()) {
            auto taken = snapshot(parm);
            // Three values whose last is negative read back as a step form
            // ("1; 5; -2"): the format cannot tell them apart.
            bool const looksStepped = taken.values.size() == 3 && taken.values[2] < 0;
            if (!looksStepped) {
                parm.translate(parm.defaultString());
                FUZZ_CHECK(!parm.isStepForm());
                FUZZ_CHECK(snapshot(parm).values == taken.values);
            }
            walkList(parm, maxSteps);
            walkList(parm, text.size() % 7);
            continue;
        }
        StepShot taken = stepShot(parm);
        parm.translate(parm.defaultString());  // must not throw
        StepShot again = stepShot(parm);
        FUZZ_CHECK(again.first == taken.first && again.last == taken.last && again.step == taken.step
            && again.operation == taken.operation && again.descending == taken.descending);
        walkSteps(parm, maxSteps);
        // Partway through, for the next text.
        walkSteps(parm, text.size() % 7);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    // Parameter texts come from INI values and -d options: one line each,
    // no zero bytes.
    std::vector<std::string> texts;
    for (const std::string& line : fuzz::split(fuzz::bytes(data + 1, size - 1), '\n'))
        texts.push_back(fuzz::cString(line));
    if (texts.size() > 8)
        texts.resize(8);

    switch (data[0] % 8) {
    case 0:
        intValue(texts);
        break;
    case 1:
        methodValue(texts);
        break;
    case 2:
        yesNoValue(texts);
        break;
    case 3: {
        bqIterator<int> parm;
        parm.init("length");
        valueList(parm, texts);
        break;
    }
    case 4: {
        bqIterator<unsigned> parm;
        parm.init("stride");
        valueList(parm, texts);
        break;
    }
    case 5: {
        bqIterator<TvkiSize> parm;
        parm.init("size");
        valueList(parm, texts);
        break;
    }
    case 6:
        stepList(texts);
        break;
    default: {
        bqDefault<int> parm(0, "Accuracy");
        singleValue(parm, texts);
        break;
    }
    }
    return 0;
}
