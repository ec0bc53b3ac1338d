// The operand-group vocabulary of the suite frame, decoded argument by
// argument: every matrix global gets a distinct sentinel, a recording fake
// receives what a group expands to and names each argument back.  A wrong
// object, stride, field type or order fails here.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/zqOperands_test"
#include "suites/zqSuite.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Sentinels {
    std::map<const void*, std::string> pointers;
    std::map<long long, std::string> integers;
    std::map<double, std::string> values;
};
Sentinels g_names;

std::string decode(const void* p, const char* type)
{
    auto it = g_names.pointers.find(p);
    return (it == g_names.pointers.end() ? std::string("?pointer") : it->second) + type;
}
std::string decodeArg(Tvk32f* p)
{
    return decode(p, ":32f*");
}
std::string decodeArg(Tvk64f* p)
{
    return decode(p, ":64f*");
}
std::string decodeArg(Tvk32f** p)
{
    return decode(p, ":32f**");
}
std::string decodeArg(Tvk64f** p)
{
    return decode(p, ":64f**");
}
std::string decodeInteger(long long v)
{
    if (v == 0)
        return "0";
    auto it = g_names.integers.find(v);
    return it == g_names.integers.end() ? "?" + std::to_string(v) : it->second;
}
std::string decodeArg(int v)
{
    return decodeInteger(v) + ":int";
}
std::string decodeArg(unsigned v)
{
    return decodeInteger(v) + ":unsigned";
}
std::string decodeArg(float v)
{
    auto it = g_names.values.find(v);
    return (it == g_names.values.end() ? std::string("?value") : it->second) + ":32f";
}
std::string decodeArg(double v)
{
    auto it = g_names.values.find(v);
    return (it == g_names.values.end() ? std::string("?value") : it->second) + ":64f";
}

// The recording fake: the decoded arguments, space-separated.
template <class... A> std::string record(A... args)
{
    std::string out;
    ((out += (out.empty() ? "" : " ") + decodeArg(args)), ...);
    return out;
}

struct Saved {
    zqmMatrice* object;
    Tvk32f *data32, *p32;
    Tvk64f *data64, *p64;
    Tvk32f** ptrs32;
    Tvk64f** ptrs64;
};

// Distinct sentinels in every field a group may read; the objects get their
// (empty) fields back afterwards, so nothing fake is ever freed.
class OperandGroups : public ::testing::Test {
protected:
    static constexpr const char* kObjects[5] = {"src", "src1", "src2", "src3", "dst"};
    zqmMatrice* objects[5] = {&gm_pSrc, &gm_pSrc1, &gm_pSrc2, &gm_pSrc3, &gm_pDst};
    unsigned* strides[5][3] = {{&gm_srcStride0, &gm_srcStride1, &gm_srcStride2},
        {&gm_src1Stride0, &gm_src1Stride1, &gm_src1Stride2},
        {&gm_src2Stride0, &gm_src2Stride1, &gm_src2Stride2},
        {&gm_src3Stride0, &gm_src3Stride1, &gm_src3Stride2},
        {&gm_dstStride0, &gm_dstStride1, &gm_dstStride2}};
    alignas(64) unsigned char fake[5][6][64] = {};
    Tvk32f first32[5];
    Tvk64f first64[5];
    std::vector<Saved> saved;
    unsigned savedStrides[5][3];
    int savedSizes[5];

    void SetUp() override
    {
        g_names = Sentinels();
        for (int o = 0; o < 5; ++o) {
            zqmMatrice& m = *objects[o];
            saved.push_back(
                {&m, m.m_pData32f, m.m_p32f, m.m_pData64f, m.m_p64f, m.m_ptrArray32f, m.m_ptrArray64f});
            const std::string name = kObjects[o];
            m.m_pData32f = reinterpret_cast<Tvk32f*>(fake[o][0]);
            m.m_pData64f = reinterpret_cast<Tvk64f*>(fake[o][1]);
            m.m_ptrArray32f = reinterpret_cast<Tvk32f**>(fake[o][2]);
            m.m_ptrArray64f = reinterpret_cast<Tvk64f**>(fake[o][3]);
            // A constant is the first element of the typed data.
            first32[o] = 100.5f + o;
            first64[o] = 200.25 + o;
            m.m_p32f = &first32[o];
            m.m_p64f = &first64[o];
            g_names.pointers[fake[o][0]] = name + ".data";
            g_names.pointers[fake[o][1]] = name + ".data";
            g_names.pointers[fake[o][2]] = name + ".ptrs";
            g_names.pointers[fake[o][3]] = name + ".ptrs";
            g_names.values[first32[o]] = name + ".value";
            g_names.values[first64[o]] = name + ".value";
            for (int s = 0; s < 3; ++s) {
                savedStrides[o][s] = *strides[o][s];
                *strides[o][s] = 1000 + 10 * o + s;
                g_names.integers[1000 + 10 * o + s] = name + "Stride" + std::to_string(s);
            }
        }
        int* sizes[5] = {&gm_width, &gm_height, &gm_length, &gm_widthHeight, &gm_count};
        const char* sizeNames[5] = {"width", "height", "length", "widthHeight", "count"};
        for (int k = 0; k < 5; ++k) {
            savedSizes[k] = *sizes[k];
            *sizes[k] = 501 + k;
            g_names.integers[501 + k] = sizeNames[k];
        }
    }
    void TearDown() override
    {
        for (const Saved& s : saved) {
            s.object->m_pData32f = s.data32;
            s.object->m_p32f = s.p32;
            s.object->m_pData64f = s.data64;
            s.object->m_p64f = s.p64;
            s.object->m_ptrArray32f = s.ptrs32;
            s.object->m_ptrArray64f = s.ptrs64;
        }
        for (int o = 0; o < 5; ++o)
            for (int s = 0; s < 3; ++s)
                *strides[o][s] = savedStrides[o][s];
        int* sizes[5] = {&gm_width, &gm_height, &gm_length, &gm_widthHeight, &gm_count};
        for (int k = 0; k < 5; ++k)
            *sizes[k] = savedSizes[k];
    }
};

// The table of operand groups, kind by layout: p data pointer, pa pointer
// array, 0 the int after it, sN stride N, value the first element.
struct GroupForm {
    const char* kind;
    const char* forms[3];  // S, P, L; nullptr where the kind has no such form
};
const GroupForm kForms[] = {
    {"m", {"p s1 s2", "pa 0", "p s1 s2"}},
    {"t", {"p s1 s2", "pa 0", "p s1 s2"}},
    {"ma", {"p s0 s1 s2", "pa 0 s0", "pa 0 s1 s2"}},
    {"ta", {"p s0 s1 s2", "pa 0 s0", "pa 0 s1 s2"}},
    {"v", {"p s2", "pa 0", "p s2"}},
    {"va", {"p s0 s2", "pa 0 s0", "pa 0 s2"}},
    {"c", {"value", "value", "value"}},
    {"ca", {"p s0", "p s0", "pa 0"}},
    {"r", {"p", "p", "p"}},
    {"m4", {"p", nullptr, nullptr}},
    {"v3", {"p", nullptr, nullptr}},
    {"v4a", {"p s0", nullptr, nullptr}},
};

// What a group of the table means for one object and type, in the
// recording's words.
std::string expected(const char* form, const std::string& object, const std::string& type)
{
    std::istringstream in(form);
    std::string word, out;
    while (in >> word) {
        std::string arg;
        if (word == "p")
            arg = object + ".data:" + type + "*";
        else if (word == "pa")
            arg = object + ".ptrs:" + type + "**";
        else if (word == "0")
            arg = "0:int";
        else if (word == "value")
            arg = object + ".value:" + type;
        else
            arg = object + "Stride" + word.substr(1) + ":unsigned";
        out += (out.empty() ? "" : " ") + arg;
    }
    return out;
}

struct Recorded {
    const char* kind;
    const char* layout;
    const char* object;
    const char* type;
    std::string args;
};

#define ZQT_CASE(kind, L, o, T) {#kind, #L, #o, #T, record(ZQ_GROUP(kind, L, o, T))},
#define ZQT_TYPES(kind, L, o) ZQT_CASE(kind, L, o, 32f) ZQT_CASE(kind, L, o, 64f)
#define ZQT_OBJECTS(kind, L) \
    ZQT_TYPES(kind, L, src)  \
    ZQT_TYPES(kind, L, src1) ZQT_TYPES(kind, L, src2) ZQT_TYPES(kind, L, src3) ZQT_TYPES(kind, L, dst)
#define ZQT_ALL_LAYOUTS(kind) ZQT_OBJECTS(kind, S) ZQT_OBJECTS(kind, P) ZQT_OBJECTS(kind, L)

std::vector<Recorded> recordEveryGroup()
{
    return {ZQT_ALL_LAYOUTS(m) ZQT_ALL_LAYOUTS(t) ZQT_ALL_LAYOUTS(ma) ZQT_ALL_LAYOUTS(ta) ZQT_ALL_LAYOUTS(v)
            ZQT_ALL_LAYOUTS(va) ZQT_ALL_LAYOUTS(c) ZQT_ALL_LAYOUTS(ca) ZQT_ALL_LAYOUTS(r) ZQT_OBJECTS(m4, S)
                ZQT_OBJECTS(v3, S) ZQT_OBJECTS(v4a, S)};
}

TEST_F(OperandGroups, EveryKindLayoutObjectAndTypePassesItsOwnFieldsInOrder)
{
    const std::vector<Recorded> recorded = recordEveryGroup();
    ASSERT_FALSE(recorded.empty());
    for (const Recorded& r : recorded) {
        const GroupForm* form = nullptr;
        for (const GroupForm& f : kForms)
            if (std::string(f.kind) == r.kind)
                form = &f;
        ASSERT_NE(form, nullptr) << r.kind;
        const int layout = std::string(r.layout) == "S" ? 0 : std::string(r.layout) == "P" ? 1 : 2;
        ASSERT_NE(form->forms[layout], nullptr) << r.kind << " " << r.layout;
        EXPECT_EQ(r.args, expected(form->forms[layout], r.object, r.type))
            << r.kind << " " << r.layout << " " << r.object << " " << r.type;
    }
}

// The shared recipes, on names whose argument lists the suites rely on.
TEST_F(OperandGroups, SharedRecipesPutSizesAndCountWhereTheNameSaysSo)
{
    const struct {
        const char* what;
        std::string args;
        const char* expected;
    } cases[] = {
        {"Add_mam_32f_L", record(ZQ_R_ELEMENTWISE(32f, L, L, ma, m, )),
            "src1.ptrs:32f** 0:int src1Stride1:unsigned src1Stride2:unsigned src2.data:32f* "
            "src2Stride1:unsigned src2Stride2:unsigned dst.ptrs:32f** 0:int dstStride1:unsigned "
            "dstStride2:unsigned width:int height:int count:int"},
        {"Add_vc_64f", record(ZQ_R_ELEMENTWISE(64f, S, S, v, c, )),
            "src1.data:64f* src1Stride2:unsigned src2.value:64f dst.data:64f* dstStride2:unsigned "
            "length:int"},
        {"Add_vava_32f_P", record(ZQ_R_ELEMENTWISE(32f, P, P, va, va, )),
            "src1.ptrs:32f** 0:int src1Stride0:unsigned src2.ptrs:32f** 0:int src2Stride0:unsigned "
            "dst.ptrs:32f** 0:int dstStride0:unsigned length:int count:int"},
        {"Add_tm_64f_P", record(ZQ_R_ELEMENTWISE(64f, P, P, t, m, )),
            "src1.ptrs:64f** 0:int src2.ptrs:64f** 0:int dst.ptrs:64f** 0:int width:int height:int"},
        {"Copy_va_32f_SP (source S, destination P)",
            record(ZQ_R_UNARY(32f, ZQ_SRC_LAYOUT(SP), ZQ_DST_LAYOUT(SP), va, , )),
            "src.data:32f* srcStride0:unsigned srcStride2:unsigned dst.ptrs:32f** 0:int "
            "dstStride0:unsigned length:int count:int"},
        {"Identity_m4_32f", record(ZQ_R_DST(32f, S, S, m4, , )), "dst.data:32f*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.args, c.expected) << c.what;
}

}  // namespace
