#pragma once
// The one exception type of the system: invalid parameter values and caught
// signals both end up here.

#include <exception>

class bqString;

class bqException : public std::exception {
public:
    static constexpr int TextSize = 256;  // both fields, terminator included

    // A parameter error: info holds the text, the message carries the prefix.
    explicit bqException(const bqString& text);
    // A caught signal: the message carries the signal text, info stays empty.
    explicit bqException(const char* text);
    ~bqException() override;

    const char* msg() const noexcept { return m_message; }
    const char* info() const noexcept { return m_info; }

private:
    char m_message[TextSize];
    char m_info[TextSize];
};
