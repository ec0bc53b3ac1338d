// Base of every named test parameter and common setting.
#pragma once
#include "support/bqString.h"

class bqOStream;
class bqCStream;
class bqIStream;

// The base knows its value only as text; the typed templates (bqDefault.h,
// bqIterator.h) override the text operations.  Fields are public: the test
// list, the matrix-test base and the cache iterator work on them directly.
class bqParameter {
public:
    // Bit of m_flags: write the table value in quotes.
    static constexpr int FLAG_QUOTED = 2;

    explicit bqParameter(bqString name = bqString(), bqString description = bqString());
    virtual ~bqParameter();

    virtual void reset();
    virtual bqString valueString() const;
    virtual bqString defaultString() const;
    virtual bqString validString() const;
    virtual bqString description() const;
    virtual bqString prompt() const;
    virtual void resetIterator();
    virtual bool firstValue();
    virtual bool nextValue();
    virtual bool isDeprecatedParm();
    virtual bool isDeprecatedValue();
    virtual bool setDeprecatedFlag(bool on);
    virtual bqOStream& toOStream(bqOStream& out) const;
    virtual int colmIndex() const;
    virtual bqCStream& toCStream(bqCStream& csv) const;
    virtual bqCStream& nameToCStream(bqCStream& csv) const;
    virtual bqIStream& fromIStream(bqIStream& in);
    virtual void translate(bqString text);

    bqString m_name;         // key of -d items and INI keys, column title
    bqString m_description;  // console prompt text
    bool m_hasValue;         // standing on a value of the iteration
    bool m_input;            // looked up by fromIStream (else only echoed)
    int m_flags;             // FLAG_QUOTED
    bool m_deprecatedInUse;  // the table shows m_replacement
    bqString m_replacement;  // table text of the deprecated value in use

protected:
    // Puts a text into this parameter's table column (next or fixed one).
    void placeInCStream(bqCStream& csv, bqString const& text) const;

private:
    // Looks the value up and applies it under a signal guard of its own.
    void lookUpGuarded(bqIStream& in, bqString& text);
};
