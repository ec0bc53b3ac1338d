// The settings that hold for the whole run: timing method, common test
// parameters and data alignment.

#include "session/bqSession.h"
#include "session/bqReg.h"
#include "support/bqIStream.h"

bqString bqSession::getEnterTitle(bqString text)
{
    int n = text.length();
    int h = (80 - n) / 2;
    bqString rule(" ");
    for (int i = 0; i < 78; ++i)
        rule << '*';
    rule << "\n";
    bqString middle(" *");
    for (int i = 0; i < h - 2; ++i)
        middle << ' ';
    middle << text;
    for (int i = 0; i < 78 - n - h; ++i)
        middle << ' ';
    middle << "*\n";
    return rule + middle + rule;
}

void bqSession::readCommonData()
{
    int asked = readTimingMethod() + readTestParameters() + readDataOffset();
    if (asked != 0)
        g_ostrm << msgError << getEnterTitle("End of common specifications") << msgEnd;
}

// The readers below keep the defaults of the timing tool and the allocator
// for now; each returns the console-ask bit it used (0: nothing asked).
int bqSession::readTimingMethod()
{
    g_istrm.setIStream(nullptr);
    return 0;
}

int bqSession::readTestParameters()
{
    return 0;
}

int bqSession::readDataOffset()
{
    return 0;
}
