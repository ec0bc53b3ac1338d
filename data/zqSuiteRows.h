// The record of every suite row: the tokens a row was written with, kept so
// that the tests can hold each row against what the name grammar makes of
// the function's name (the data the base builds and the arguments the
// wrappers pass come from the same name).
#pragma once

#include <vector>

struct zqSuiteRow {
    const char* function;
    const char* testClass;
    const char* recipe;
    const char* objects[3];  // as written; "" for an empty slot
    const char* type;
    const char* layout;  // S, P, L or a two-letter form
    bool anyArray;       // the frame passes gm_count
    bool allVector;      // the frame passes gm_length
    const char* source;
};

// Appends the row; returns true.
bool zqRecordSuiteRow(const zqSuiteRow& row);
// Every row recorded, in registration order.
const std::vector<zqSuiteRow>& zqSuiteRows();
