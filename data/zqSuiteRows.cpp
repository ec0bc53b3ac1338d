#include "data/zqSuiteRows.h"

namespace {
// Created on first use: suite files record their rows during static
// initialisation, in whatever order the files are initialised.
std::vector<zqSuiteRow>& rows()
{
    static std::vector<zqSuiteRow> all;
    return all;
}
}  // namespace

bool zqRecordSuiteRow(const zqSuiteRow& row)
{
    rows().push_back(row);
    return true;
}

const std::vector<zqSuiteRow>& zqSuiteRows()
{
    return rows();
}
