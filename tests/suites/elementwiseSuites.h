// What the two element-wise suite files must register, generated from the
// family rule: each file's shapes in five blocks (matrix shapes in 32f, in
// 64f; vector shapes in 32f, in 64f; constant shapes layout by layout, 32f
// before 64f), a shape with an array operand in the standard, _P and _L
// layouts, one without in the standard and _P layouts.
#pragma once

#include <string>
#include <vector>

struct ElementwiseSuite {
    const char* file;        // source file name the tests carry
    const char* sourcePath;  // as given to every test
    const char* testClass;
    const char* op;  // Add or Sub
    std::vector<std::string> matrixShapes, vectorShapes, constantShapes;
};

inline const ElementwiseSuite& addSuite()
{
    static const ElementwiseSuite s{"p_madd_qx", "sources/tvkm/perf/p_madd_qx", "TimmAdd", "Add",
        {"mm", "tm", "tt", "mam", "tam", "mat", "tat", "mama", "tama", "tata"}, {"vv", "vav", "vava"},
        {"vc", "vac", "vaca", "vca"}};
    return s;
}

inline const ElementwiseSuite& subSuite()
{
    static const ElementwiseSuite s{"p_msub_qx", "sources/tvkm/perf/p_msub_qx", "TimmSub", "Sub",
        {"mm", "tm", "mt", "tt", "mma", "tma", "mta", "tta", "mam", "tam", "mat", "tat", "mama", "tama",
            "mata", "tata"},
        {"vv", "vva", "vav", "vava"}, {"vc", "vac", "vaca", "vca", "cv", "cva", "cava", "cav"}};
    return s;
}

// Operand kinds are m, t, v, c; an "a" after one makes it an array.
inline bool shapeHasArray(const std::string& shape)
{
    return shape.find('a') != std::string::npos;
}
inline bool shapeIsConstantFirst(const std::string& shape)
{
    return shape[0] == 'c';
}

inline std::vector<std::string> layoutSuffixes(const std::string& shape)
{
    if (shapeHasArray(shape))
        return {"", "_P", "_L"};
    return {"", "_P"};
}

inline std::vector<std::string> expectedFunctions(const ElementwiseSuite& s)
{
    std::vector<std::string> names;
    const std::string prefix = std::string("tvkm") + s.op + "_";
    for (const std::vector<std::string>* shapes : {&s.matrixShapes, &s.vectorShapes})
        for (const char* type : {"32f", "64f"})
            for (const std::string& shape : *shapes)
                for (const std::string& sfx : layoutSuffixes(shape))
                    names.push_back(prefix + shape + "_" + type + sfx);
    for (const std::string& shape : s.constantShapes)
        for (const std::string& sfx : layoutSuffixes(shape))
            for (const char* type : {"32f", "64f"})
                names.push_back(prefix + shape + "_" + type + sfx);
    return names;
}
