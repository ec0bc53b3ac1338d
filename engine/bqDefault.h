// Single-valued parameters: a typed current value on top of bqParameter.
//
//   bqDefault_NSC<T>  the value and its deprecated values, no text form
//   bqDefault<T>      adds the decimal text form (int)
//   bqMapDefault<T>   adds a table of named values ("Auto", "Manual", ...)
//
// This header also holds the text forms of the value types that the
// parameters use (int, unsigned int, TvkiSize).
#pragma once
#include "support/bqString.h"
#include "support/bqList.h"
#include "support/bqException.h"
#include "engine/bqParameter.h"
#include "tvkcore.h"

// ---- text forms of the value types -------------------------------------

// Appends the size as "<width>x<height>".
bqString& operator<<(bqString& text, TvkiSize const& size);
// Reads a size from "10x20", "10 20", "(10,20)", "{10, 20}"; sets the text's
// error flag unless the text holds two positive numbers and no more.
// Returns the size.
TvkiSize& operator<<(TvkiSize& size, bqString& text);

// Text written for a value.
bqString bqValueText(int value);
bqString bqValueText(unsigned int value);
bqString bqValueText(TvkiSize const& size);

// Reads a value from text; the text's error flag is set unless the text,
// blanks around it aside, is one number and nothing more.  int: decimal or
// "0x" hexadecimal.  unsigned int: the same, and a negative number or one
// above 4294967295 sets the error flag.  A size is two such numbers.
void bqReadValue(int& value, bqString& text);
void bqReadValue(unsigned int& value, bqString& text);
void bqReadValue(TvkiSize& size, bqString& text);

// Refuses a parameter's text: throws "Invalid value of <name> = <text>",
// which fromIStream reports while the parameter keeps its value.
[[noreturn]] void bqRefuseValue(bqString const& name, bqString const& text);

// ---- bqDefault_NSC ------------------------------------------------------

template <class T> class bqDefault_NSC : public bqParameter {
public:
    explicit bqDefault_NSC(T value = T(), bqString name = bqString(), bqString description = bqString())
            : bqParameter(name, description), m_value(value)
    {
    }

    virtual T value() const { return m_value; }
    // Text form of a value; this class has none.
    virtual bqString valueToString(T const& v) const
    {
        (void)v;
        return bqString();
    }
    // Value of a text; this class converts nothing and leaves the error flag.
    virtual T stringToValue(bqString& text) const
    {
        (void)text;
        return T();
    }
    // Converts one item or throws "Invalid value of <name> = <text>".
    virtual T validItem(bqString text);

    void reset() override
    {
        m_hasValue = false;
        m_value = T();
    }
    bqString valueString() const override { return valueToString(value()); }
    bool isDeprecatedParm() override { return !m_deprecatedValues.isEmpty(); }
    bool setDeprecatedFlag(bool on) override;
    // The value changes only after the whole text has converted.
    void translate(bqString text) override { m_value = validItem(text); }

    T m_value;
    bqList<T> m_deprecatedValues;     // still accepted, reported under another text
    bqList<bqString> m_replacements;  // table text of each deprecated value
};

template <class T> T bqDefault_NSC<T>::validItem(bqString text)
{
    text.setError(false);
    T v = stringToValue(text);
    if (text.isError())
        bqRefuseValue(m_name, text);
    return v;
}

template <class T> bool bqDefault_NSC<T>::setDeprecatedFlag(bool on)
{
    m_deprecatedInUse = false;
    if (!on)
        return false;
    bqString current = valueToString(m_value);
    typename bqList<bqString>::iterator repl = m_replacements.head();
    for (typename bqList<T>::iterator it = m_deprecatedValues.head();
         it != m_deprecatedValues.endMarker() && repl != m_replacements.endMarker();
         it = it->next, repl = repl->next) {
        if (valueToString(it->value) == current) {
            m_deprecatedInUse = true;
            m_replacement = repl->value;
            return true;
        }
    }
    return false;
}

// ---- bqDefault ----------------------------------------------------------

template <class T> class bqDefault : public bqDefault_NSC<T> {
public:
    explicit bqDefault(T value = T(), bqString name = bqString(), bqString description = bqString())
            : bqDefault_NSC<T>(value, name, description)
    {
    }

    bqString valueToString(T const& v) const override { return bqValueText(v); }
    T stringToValue(bqString& text) const override
    {
        T v = T();
        bqReadValue(v, text);
        return v;
    }
};

// ---- bqMapDefault -------------------------------------------------------

template <class T> class bqMapDefault : public bqDefault_NSC<T> {
public:
    explicit bqMapDefault(T value = T(), bqString name = bqString(), bqString description = bqString())
            : bqDefault_NSC<T>(value, name, description)
    {
    }

    // Assignable name of v; v is added to the table (with an empty name)
    // when it is not there yet.
    bqString& operator[](T v);

    // Names in table order joined by "|".
    bqString validString() const override;
    // Name of the first entry holding v; "" when v is not in the table.
    bqString valueToString(T const& v) const override;
    // Value of the first name that begins with the text, compared without
    // case; sets the error flag when no name does.
    T stringToValue(bqString& text) const override;

    bqList<T> m_mapValues;        // the named values, in table order
    bqList<bqString> m_mapNames;  // name of each value, parallel to m_mapValues
};

template <class T> bqString& bqMapDefault<T>::operator[](T v)
{
    typename bqList<bqString>::iterator name = m_mapNames.head();
    for (typename bqList<T>::iterator it = m_mapValues.head(); it != m_mapValues.endMarker();
         it = it->next, name = name->next) {
        if (it->value == v)
            return name->value;
    }
    m_mapValues.append(v);
    return m_mapNames.append(bqString())->value;
}

template <class T> bqString bqMapDefault<T>::validString() const
{
    bqString text;
    for (typename bqList<bqString>::iterator it = m_mapNames.head(); it != m_mapNames.endMarker();
         it = it->next) {
        if (it != m_mapNames.head())
            text += "|";
        text += it->value;
    }
    return text;
}

template <class T> bqString bqMapDefault<T>::valueToString(T const& v) const
{
    typename bqList<bqString>::iterator name = m_mapNames.head();
    for (typename bqList<T>::iterator it = m_mapValues.head();
         it != m_mapValues.endMarker() && name != m_mapNames.endMarker(); it = it->next, name = name->next) {
        if (it->value == v)
            return name->value;
    }
    return bqString();
}

template <class T> T bqMapDefault<T>::stringToValue(bqString& text) const
{
    bqString wanted = text.toLower();
    typename bqList<T>::iterator value = m_mapValues.head();
    for (typename bqList<bqString>::iterator it = m_mapNames.head();
         it != m_mapNames.endMarker() && value != m_mapValues.endMarker();
         it = it->next, value = value->next) {
        if (it->value.toLower().find(wanted, 0) == 0)
            return value->value;
    }
    text.setError(true);
    return T();
}
