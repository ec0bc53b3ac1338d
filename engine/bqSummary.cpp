#include "engine/bqSummary.h"

#include <ctime>

#include "support/bqCStream.h"
#include "support/bqOStream.h"
#include "engine/bqReportFormat.h"
#include "engine/bqTestList.h"

namespace {

void addPair(bqList<bqString>& list, char const* label, int count)
{
    bqString value;
    value << count;
    list.append(label);
    list.append(value);
}

// Walks the label, value pairs.
template <class F> void forEachPair(bqReportEnd& summary, F&& use)
{
    bqList<bqString>::iterator it = summary.head();
    while (it != summary.endMarker()) {
        bqString const& label = it->value;
        it = it->next;
        bqString value;
        if (it != summary.endMarker()) {
            value = it->value;
            it = it->next;
        }
        use(label, value);
    }
}

}  // namespace

bqReportEnd::bqReportEnd(const bqTestList& tests)
{
    int const* c = tests.m_resultCount;
    int const total = tests.m_numTests;
    int const fails = c[7] + c[8] + c[9] + c[10];
    int const warnings = c[2] + c[3] + c[4] + c[5];

    // Each label is 16 characters; the dots show its depth: Failures are
    // Fails plus Warnings, and so on down.  Results 0, 6 and 11 of a test
    // count as undefined.
    addPair(*this, ".Number of tests", total);
    addPair(*this, ".Successes      ", c[1]);
    addPair(*this, ".Failures       ", warnings + fails);
    addPair(*this, "...Fails        ", fails);
    addPair(*this, ".....-FAIL      ", c[7] + c[8] + c[9]);
    addPair(*this, ".....-EXCPTFAIL ", c[10]);
    addPair(*this, "...Warnings     ", warnings);
    addPair(*this, ".....-WARNING   ", c[2] + c[4] + c[5]);
    addPair(*this, ".....-BADSTSWRN ", c[3]);
    addPair(*this, "...Undefined    ", total - c[1] - warnings - fails);

    int const seconds = static_cast<int>(difftime(tests.m_endTime, tests.m_startTime));
    append(".Total time     ");
    append(bqReportFormat::getTimeStr(seconds));
}

bqReportEnd::~bqReportEnd() { }

bqOStream& operator<<(bqOStream& out, bqReportEnd& summary)
{
    out << msgError;
    bqReportFormat format(false, 1, 33, 34, -79);
    out << format.firstLine();
    out << format.getLine("BQ Summary");
    forEachPair(summary,
        [&](bqString const& label, bqString const& value) { out << format.getLine(label + " : " + value); });
    out << format.lastLine();
    out << msgEndFlush;
    return out;
}

bqUStream& operator<<(bqUStream& out, bqReportEnd& summary)
{
    out << "END_DATA"
        << "\n";
    forEachPair(
        summary, [&](bqString const& label, bqString const& value) { out << label << "," << value << "\n"; });
    out.flush();
    return out;
}

bqCStream& operator<<(bqCStream& out, bqReportEnd& summary)
{
    out.setNextColm("END_DATA");
    out.lineOut(0);
    forEachPair(summary, [&](bqString const& label, bqString const& value) {
        out.setNextColm(label);
        out.setNextColm(value);
        out.lineOut(0);
    });
    return out;
}
