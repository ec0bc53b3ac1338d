#pragma once
// Reading what a run of the program wrote, for the black-box tests of every
// folder: the console text of one test, counts of a text, and the rows and
// cells of its tables.

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Places where part begins in text, overlapping ones included.
inline int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

inline std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// The cells of a table line.
inline std::vector<std::string> cellsOf(const std::string& line)
{
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    return cells;
}

// The cells of every table line whose first cell begins with prefix.
inline std::vector<std::vector<std::string>> tableRows(const std::string& table, const std::string& prefix)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : linesStartingWith(table, prefix))
        rows.push_back(cellsOf(line));
    return rows;
}

// The function name of a performance-table row: base, type and layout
// cells joined as the library spells it.
inline std::string rowFunction(const std::vector<std::string>& cells)
{
    if (cells.size() < 3)
        return "";
    return cells[0] + "_" + cells[1] + (cells[2] == "-" ? "" : "_" + cells[2]);
}

// The first cells of a function's performance-table rows: the name up to
// the type, the type and the layout ("-" for none), each with its comma.
inline std::string rowPrefix(const std::string& fn)
{
    const size_t cut = fn.find("_32f") != std::string::npos ? fn.find("_32f") : fn.find("_64f");
    const std::string rest = fn.substr(cut + 1);
    return fn.substr(0, cut) + "," + rest.substr(0, 3) + "," + (rest.size() > 4 ? rest.substr(4) : "-") + ",";
}

// The performance-table rows of one function, as cells.
inline std::vector<std::vector<std::string>> functionRows(const std::string& table, const std::string& fn)
{
    return tableRows(table, rowPrefix(fn));
}

inline int tableRowCount(const std::string& table, const std::string& fn)
{
    return int(linesStartingWith(table, rowPrefix(fn)).size());
}

// The functions whose test title boxes the console shows, in run order,
// those whose names begin with prefix; never the built-in information
// tests.
inline std::vector<std::string> titledFunctions(const std::string& out, const std::string& prefix = "")
{
    static const std::string title = "| Function  : ";
    std::vector<std::string> names;
    for (const std::string& line : linesStartingWith(out, title)) {
        const size_t end = line.find(' ', title.size());
        if (end == std::string::npos)
            continue;
        const std::string name = line.substr(title.size(), end - title.size());
        if (!name.empty() && line.back() == '|' && name.rfind("__bq", 0) != 0 && name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    return names;
}

// Where the result line of fn begins ("| -OK         <fn> ..."), from
// position from on; npos for none.  word takes its result word.
inline size_t resultLine(
    const std::string& out, const std::string& fn, size_t from, std::string* word = nullptr)
{
    for (size_t at = out.find("| -", from); at != std::string::npos; at = out.find("| -", at + 1)) {
        size_t p = at + 3;
        while (p < out.size() && std::isupper(static_cast<unsigned char>(out[p])))
            ++p;
        if (p == at + 3 || p == out.size() || out[p] != ' ')
            continue;
        const size_t wordEnd = p;
        while (p < out.size() && out[p] == ' ')
            ++p;
        if (out.compare(p, fn.size() + 1, fn + " ") != 0)
            continue;
        if (word)
            *word = out.substr(at + 3, wordEnd - at - 3);
        return at;
    }
    return std::string::npos;
}

// The console text of one test: from its title line to the end of its
// result line ("| -OK         <fn> ..."); to the end of the text when it
// has none.
inline std::string testBlock(const std::string& out, const std::string& fn)
{
    const size_t start = out.find("| Function  : " + fn + " ");
    if (start == std::string::npos)
        return "";
    const size_t result = resultLine(out, fn, start);
    if (result == std::string::npos)
        return out.substr(start);
    const size_t end = out.find('\n', result);
    return out.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// The word of a test's result line: "OK", "FUNCFAIL", ...; "" for none.
inline std::string resultWord(const std::string& out, const std::string& fn)
{
    std::string word;
    resultLine(out, fn, 0, &word);
    return word;
}
