/*
 * Keeps a current message level and a stack of earlier ones: a level marker pushes, msgEnd or
 * msgEndFlush pops, and write sends text to every target only while the output level and the
 * current level share a bit. bqTargetList holds the targets in attachment order and owns only
 * those that addStream made, which it lists in m_created.
 */
#include "support/bqOStream.h"

// Output level msgError (1) and current level msgPerformance (4) give 1 & 4 = 0, so text sent
// before any level marker is dropped.
bqOStream::bqOStream() : bqOStream(msgError, msgPerformance) { }

bqOStream::bqOStream(OutputLevel outLevel, MessageLevel msgLevel) : m_outLevel(outLevel), m_msgLevel(msgLevel)
{
}

bqTargetList::~bqTargetList()
{
    // Every target's file is closed, caller's included, before the list's own streams are deleted.
    close();
    clear();
    for (o_stream* out : m_created)
        delete out;
    m_created.clear();
}

bqOStream::~bqOStream()
{
    m_levelStack.clear();
}

void bqOStream::setMsgLevel(MessageLevel level)
{
    // The stack's front is its top.
    m_levelStack.prepend(m_msgLevel);
    m_msgLevel = level;
}

void bqOStream::restoreMsgLevel()
{
    if (m_levelStack.isEmpty()) {
        m_msgLevel = msgError;
        return;
    }
    m_msgLevel = m_levelStack.front();
    m_levelStack.popFront();
}

bool bqOStream::beginMessage(MessageLevel level)
{
    // With an output level of 3 (error and warning), level 4 is refused because 3 < 4, while level
    // 2 is pushed.
    if (m_outLevel < level)
        return false;
    setMsgLevel(level);
    return true;
}

void bqOStream::endMessage()
{
    restoreMsgLevel();
}

void bqOStream::endMessageFlush()
{
    endMessage();
    flush();
}

void bqOStream::write(bqString const& text)
{
    if (!isWriting())
        return;
    for (o_stream* target : *this)
        *target << text;
}

void bqTargetList::flush()
{
    for (o_stream* target : *this)
        target->flushFile();
}

void bqTargetList::close()
{
    for (o_stream* target : *this)
        target->closeFile();
}

bool bqTargetList::addStream(bqString path, bool append, char key)
{
    o_stream* out = createOStream(path, append, key);
    if (!out)
        return false;
    this->append(out);
    m_created.append(out);
    return true;
}

bqOStream& operator<<(bqOStream& out, MessageLevel level)
{
    // The level is popped first, then every target is flushed.
    if (level == msgEnd) {
        out.restoreMsgLevel();
    } else if (level == msgEndFlush) {
        out.restoreMsgLevel();
        out.flush();
    } else {
        out.setMsgLevel(level);
    }
    return out;
}

bqOStream& operator<<(bqOStream& out, bqString text)
{
    out.write(text);
    return out;
}
