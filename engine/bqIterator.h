// List-valued parameters that the parameter loop steps through.
//
//   bqIterator_NSC<T>   a typed value plus the list of values to step over
//   bqIterator<T>       adds the text form of T ("3; 4; 5", "3x3; 10x20")
//   bqStepIterator<T>   also accepts first, last and step ("2; 250; *5")
#pragma once
#include <limits>

#include "support/bqString.h"
#include "support/bqList.h"
#include "support/bqException.h"
#include "engine/bqDefault.h"

// ---- bqIterator_NSC -----------------------------------------------------

template <class T> class bqIterator_NSC : public bqDefault_NSC<T>, public bqList<T> {
public:
    typedef typename bqList<T>::iterator Position;

    bqIterator_NSC() : m_current(kNoPosition) { }
    // A copy is the whole state, values and position: it goes on from
    // where its source was, over its own list.
    bqIterator_NSC(bqIterator_NSC const& other) = default;
    bqIterator_NSC& operator=(bqIterator_NSC const& other) = default;
    ~bqIterator_NSC() override { }

    static constexpr int kNoPosition = -1;

    virtual void add(T v) { this->append(v); }

    // Re-declares the parameter in place under a new name, with no values.
    void init(bqString name);

    void reset() override;
    bqString defaultString() const override;
    bool nextValue() override;
    void translate(bqString text) override;

    // Index in the value list of the current value while m_hasValue;
    // kNoPosition before the first step.
    int m_current;
};

template <class T> void bqIterator_NSC<T>::init(bqString name)
{
    reset();
    this->m_name = name;
    this->m_description = name;
    this->m_hasValue = false;
    this->m_input = true;
    this->m_deprecatedInUse = false;
    this->m_flags = 0;
    this->m_value = T();
}

template <class T> void bqIterator_NSC<T>::reset()
{
    m_current = kNoPosition;
    this->m_hasValue = false;
    this->m_value = T();
    this->clear();
}

template <class T> bqString bqIterator_NSC<T>::defaultString() const
{
    bqString text;
    for (Position it = this->head(); it != this->endMarker(); it = it->next) {
        if (it != this->head())
            text += "; ";
        text += this->valueToString(it->value);
    }
    return text;
}

template <class T> bool bqIterator_NSC<T>::nextValue()
{
    m_current = this->m_hasValue && m_current >= 0 ? m_current + 1 : 0;
    Position node = this->head();
    for (int i = 0; i < m_current && node != this->endMarker(); ++i)
        node = node->next;
    this->m_value = node->value;  // the end marker holds T()
    this->m_hasValue = (node != this->endMarker());
    return this->m_hasValue;
}

template <class T> void bqIterator_NSC<T>::translate(bqString text)
{
    bqStringList items;
    text.parse(items, ";");
    if (items.isEmpty())
        throw bqException(bqString("Empty iterator definition"));
    bqList<T> values;
    for (bqString const& raw : items) {
        bqString one = raw;
        one.trim();
        values.append(this->validItem(one));
    }
    bqList<T>::operator=(values);
    // A new list: the iteration starts again with firstValue().
    m_current = kNoPosition;
    this->m_hasValue = false;
}

// ---- bqIterator ---------------------------------------------------------

template <class T> class bqIterator : public bqIterator_NSC<T> {
public:
    bqIterator() { }

    bqString valueToString(T const& v) const override { return bqValueText(v); }
    T stringToValue(bqString& text) const override
    {
        T v = T();
        bqReadValue(v, text);
        return v;
    }
};

// ---- bqStepIterator -----------------------------------------------------

// Operation of the step form, held as its character.
enum StepOprtn : char {
    STEP_ADD = '+',
    STEP_SUB = '-',
    STEP_MUL = '*',
    STEP_NONE = '?',  // no step form: the value list is used
};

template <class T> class bqStepIterator : public bqIterator<T> {
public:
    bqStepIterator() : m_first(), m_last(), m_step(), m_operation(STEP_NONE), m_descending(false) { }

    bqString defaultString() const override;
    bqString description() const override;
    bqString prompt() const override;
    bool nextValue() override;
    void translate(bqString text) override;

    // Checks a step form and sets descending (first > last); throws
    // "Conflict between iterator limits and operation" when the limit
    // cannot be reached.
    void validate(T first, T last, T step, StepOprtn operation, bool& descending);
    // Reads "first; last; <op><step>" (";" or blanks between); false when
    // the text is no step form, throws when it is one with a bad piece or
    // with a limit that validItem refuses.
    bool translateStep(bqString text);

    bool isStepForm() const { return m_operation != STEP_NONE; }

    T m_first;
    T m_last;  // the iteration ends at the first value beyond it
    T m_step;
    StepOprtn m_operation;
    bool m_descending;
};

template <class T> bqString bqStepIterator<T>::defaultString() const
{
    if (!isStepForm())
        return bqIterator<T>::defaultString();
    bqString text;
    text << m_first << "; " << m_last << "; " << static_cast<char>(m_operation) << m_step;
    return text;
}

template <class T> bqString bqStepIterator<T>::description() const
{
    if (!isStepForm())
        return bqIterator<T>::description();
    bqString const& name = this->m_name;
    bqString text("for (");
    text << name << " = " << m_first << "; " << name << (m_descending ? " >= " : " <= ") << m_last << "; "
         << name << " " << static_cast<char>(m_operation) << "= " << m_step << ")";
    return text;
}

template <class T> bqString bqStepIterator<T>::prompt() const
{
    if (!isStepForm())
        return this->m_name;
    return bqString("for ") + this->m_name;
}

template <class T> bool bqStepIterator<T>::nextValue()
{
    if (!isStepForm())
        return bqIterator_NSC<T>::nextValue();
    // Computed in a wider type: a step that leaves T's range ends the
    // iteration instead of wrapping around.
    long long next = m_first;
    if (this->m_hasValue) {
        long long v = this->m_value;
        switch (m_operation) {
        case STEP_ADD:
            next = v + m_step;
            break;
        case STEP_SUB:
            next = v - m_step;
            break;
        default:
            next = v * m_step;
            break;
        }
    }
    long long const lo = std::numeric_limits<T>::min();
    long long const hi = std::numeric_limits<T>::max();
    if (next < lo || next > hi) {
        this->m_value = static_cast<T>(next < lo ? lo : hi);
        this->m_hasValue = false;
        return false;
    }
    this->m_value = static_cast<T>(next);
    this->m_hasValue
        = m_descending ? next >= static_cast<long long>(m_last) : next <= static_cast<long long>(m_last);
    return this->m_hasValue;
}

template <class T> void bqStepIterator<T>::translate(bqString text)
{
    if (!translateStep(text)) {
        bqIterator_NSC<T>::translate(text);
        m_operation = STEP_NONE;
    }
    this->m_current = bqIterator_NSC<T>::kNoPosition;
    this->m_hasValue = false;
}

template <class T>
void bqStepIterator<T>::validate(T first, T last, T step, StepOprtn operation, bool& descending)
{
    descending = first > last;
    bool ok = true;
    switch (operation) {
    case STEP_ADD:
        ok = (step >= 1 && first <= last) || (step < 0 && first > last);
        break;
    case STEP_SUB:
        ok = (step >= 1 && first > last) || (step < 0 && first <= last);
        break;
    case STEP_MUL:
        ok = step >= 2
            && ((first > 0 && last > 0 && first <= last) || (first < 0 && last < 0 && first > last));
        break;
    default:
        break;
    }
    if (!ok)
        throw bqException(bqString("Conflict between iterator limits and operation"));
}

template <class T> bool bqStepIterator<T>::translateStep(bqString text)
{
    bqString firstText, lastText, opText;
    if (text.parse(firstText, lastText, opText, "; ") != 3)
        return false;
    char const op = opText[0];
    if (op != STEP_ADD && op != STEP_SUB && op != STEP_MUL)
        return false;
    bqString stepText = opText.substr(1);

    int first = 0, last = 0, step = 0;
    bqReadValue(first, firstText);
    if (firstText.isError())
        throw bqException(bqString("Invalid first value = ") + firstText);
    bqReadValue(last, lastText);
    if (lastText.isError())
        throw bqException(bqString("Invalid last value = ") + lastText);
    bqReadValue(step, stepText);
    if (stepText.isError())
        throw bqException(bqString("Invalid step = ") + stepText);
    // Every value of the form lies between its limits, so a parameter that
    // bounds its items bounds the form through them.
    this->validItem(firstText);
    this->validItem(lastText);

    bool descending = false;
    StepOprtn const operation = static_cast<StepOprtn>(op);
    validate(static_cast<T>(first), static_cast<T>(last), static_cast<T>(step), operation, descending);
    m_first = static_cast<T>(first);
    m_last = static_cast<T>(last);
    m_step = static_cast<T>(step);
    m_operation = operation;
    m_descending = descending;
    return true;
}
