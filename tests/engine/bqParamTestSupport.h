// Helpers shared by the parameter tests: -d items.
#pragma once

#include <cstdio>
#include <string>

#include "support/bqException.h"
#include "support/bqIStream.h"
#include "tests/common/streamCapture.h"

// -d items on g_istrm for the duration of a test; no console, no INI file.
class DataItems {
public:
    DataItems() { g_istrm.setIStream(nullptr); }
    ~DataItems() { g_istrm.dataList().clear(); }
    void set(char const* name, char const* value) { g_istrm.dataList().set(name, value); }
};

// The text with which the parameter refuses a value; "" when it takes it.
template <class P> std::string translateError(P& parm, char const* text)
{
    try {
        parm.translate(text);
    } catch (bqException const& e) {
        return e.info();
    }
    return "";
}
