#include "engine/bqParameter.h"

#include <cstdio>

#include "support/bqCStream.h"
#include "support/bqException.h"
#include "support/bqIStream.h"
#include "support/bqOStream.h"
#include "support/tsSignal.h"

bqParameter::bqParameter(bqString name, bqString description)
        : m_name(name), m_description(description.isEmpty() ? name : description), m_hasValue(false),
          m_input(true), m_flags(0), m_deprecatedInUse(false)
{
}

bqParameter::~bqParameter() { }

void bqParameter::reset()
{
    m_hasValue = false;
}

bqString bqParameter::valueString() const
{
    return bqString();
}

bqString bqParameter::defaultString() const
{
    return valueString();
}

bqString bqParameter::validString() const
{
    return bqString();
}

bqString bqParameter::description() const
{
    return m_name + " = " + defaultString();
}

bqString bqParameter::prompt() const
{
    bqString valid = validString();
    if (valid.isEmpty())
        return m_description;
    return m_description + " {" + valid + "}";
}

void bqParameter::resetIterator()
{
    m_hasValue = false;
}

bool bqParameter::firstValue()
{
    resetIterator();
    return nextValue();
}

bool bqParameter::nextValue()
{
    m_hasValue = !m_hasValue;
    return m_hasValue;
}

bool bqParameter::isDeprecatedParm()
{
    return false;
}

bool bqParameter::isDeprecatedValue()
{
    return false;
}

bool bqParameter::setDeprecatedFlag(bool on)
{
    (void)on;
    return false;
}

bqOStream& bqParameter::toOStream(bqOStream& out) const
{
    if (!m_name.isEmpty())
        out << (m_name + "=" + valueString() + " ");
    return out;
}

int bqParameter::colmIndex() const
{
    return -1;
}

void bqParameter::placeInCStream(bqCStream& csv, bqString const& text) const
{
    int const index = colmIndex();
    if (index < 0)
        csv.setNextColm(text);
    else
        csv.setColm(index, text);
}

bqCStream& bqParameter::toCStream(bqCStream& csv) const
{
    bqString text;
    if (m_name.isEmpty())
        text = "";
    else if (m_deprecatedInUse)
        text = m_replacement;
    else if (m_flags & FLAG_QUOTED)
        text = bqString(" \"") + valueString() + "\"";
    else
        text = valueString();
    placeInCStream(csv, text);
    return csv;
}

bqCStream& bqParameter::nameToCStream(bqCStream& csv) const
{
    placeInCStream(csv, m_name);
    return csv;
}

namespace {

// The information text of a parameter error; a caught signal carries its
// text only in the message, after the signal prefix.
bqString reportedText(bqException const& e)
{
    if (e.info()[0] != '\0')
        return bqString(e.info());
    bqString message(e.msg());
    char const* const signalPrefix = "--TVK. Signal: ";
    if (message.find(signalPrefix, 0) == 0)
        return message.substr(bqString(signalPrefix).length());
    return message;
}

}  // namespace

void bqParameter::lookUpGuarded(bqIStream& in, bqString& text)
{
    // The guard gives the jump point back to the enclosing activity (the
    // running test) when this lookup ends, however it ends.  The text lives
    // in the caller's frame so that a caught signal does not leave it behind.
    TS_SIGNAL_GUARD(guard);
    text = in.getItemValue(m_name, defaultString(), prompt(), validString());
    translate(text);
    in.recordValue(m_name, defaultString(), validString(), true);
}

bqIStream& bqParameter::fromIStream(bqIStream& in)
{
    if (m_name.isEmpty())
        return in;
    if (!m_input) {
        g_ostrm << (" " + description() + "\n");
        return in;
    }
    OutputLevel const savedLevel = g_ostrm.getOutLevel();
    if (in.getIStream() != nullptr)
        g_ostrm.setOutLevel(msgError | msgWarning | msgPerformance);
    bqString text;
    try {
        lookUpGuarded(in, text);
    } catch (bqException const& e) {
        g_ostrm << (bqString("-") + reportedText(e) + "\n");
        // The value kept is recorded only where the file has none.
        in.recordValue(m_name, defaultString(), validString(), false);
    }
    g_ostrm << (" " + description() + "\n");
    if (in.valueSource() == bqIStream::FromConsole)
        std::fflush(stdout);
    g_ostrm.setOutLevel(savedLevel);
    return in;
}

void bqParameter::translate(bqString text)
{
    (void)text;
}
