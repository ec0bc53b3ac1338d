// The recording stand-in: the same row table as the library, each function
// stamped with a body that keeps its arguments.
#include "elementwiseRecorder.h"

#include <type_traits>

#include "tvkm.h"

// The status every recorded function returns; a test sets it before calling to steer the code
// under test down a success or failure path.
TvkStatus g_recordedStatus = tvkStsNoErr;

std::vector<RecordedCall>& recordedCalls()
{
    // A function-local static, built on first use, so calls from any translation unit land in one
    // list.
    static std::vector<RecordedCall> calls;
    return calls;
}

namespace {

// Sorts each argument by type: pointers keep their address, floating types widen to double, and
// anything else (integers, enums) goes into the long long slot.
template <class A> RecordedArgument recordedArgument(A a)
{
    RecordedArgument r{};
    if constexpr (std::is_pointer_v<A>) {
        r.kind = RecordedArgument::Pointer;
        r.pointer = reinterpret_cast<std::uintptr_t>(a);
    } else if constexpr (std::is_floating_point_v<A>) {
        r.kind = RecordedArgument::Floating;
        r.floating = a;
    } else {
        r.kind = RecordedArgument::Integer;
        r.integer = a;
    }
    return r;
}

template <class... A> TvkStatus record(const char* function, A... args)
{
    // The braced list evaluates the pack left to right, so arguments are stored in prototype
    // order.
    recordedCalls().push_back({function, {recordedArgument(args)...}});
    return g_recordedStatus;
}

}  // namespace

// The parameter names of each group, as tvkm/operands.h declares them.
#define REC_N_m_S(n) n, n##Stride1, n##Stride2
#define REC_N_m_P(n) n##Ptrs, n##Shift
#define REC_N_m_L REC_N_m_S
#define REC_N_t_S REC_N_m_S
#define REC_N_t_P REC_N_m_P
#define REC_N_t_L REC_N_m_L
#define REC_N_ma_S(n) n, n##Stride0, n##Stride1, n##Stride2
#define REC_N_ma_P(n) n##Ptrs, n##Shift, n##Stride0
#define REC_N_ma_L(n) n##Ptrs, n##Shift, n##Stride1, n##Stride2
#define REC_N_ta_S REC_N_ma_S
#define REC_N_ta_P REC_N_ma_P
#define REC_N_ta_L REC_N_ma_L
#define REC_N_v_S(n) n, n##Stride2
#define REC_N_v_P(n) n##Ptrs, n##Shift
#define REC_N_v_L REC_N_v_S
#define REC_N_va_S(n) n, n##Stride0, n##Stride2
#define REC_N_va_P(n) n##Ptrs, n##Shift, n##Stride0
#define REC_N_va_L(n) n##Ptrs, n##Shift, n##Stride2
#define REC_N_c_S(n) n##Value
#define REC_N_c_P REC_N_c_S
#define REC_N_c_L REC_N_c_S
#define REC_N_ca_S(n) n, n##Stride0
#define REC_N_ca_P REC_N_ca_S
#define REC_N_ca_L(n) n##Ptrs, n##Shift
// TVKM_CAT picks the group macro, e.g. REC_NAMES(ma, P, dst) becomes REC_N_ma_P(dst), giving
// dstPtrs, dstShift, dstStride0.
#define REC_NAMES(kind, lay, n) TVKM_CAT(REC_N_##kind##_, lay)(n)
#define REC_SOURCES_N(a, b, lay) REC_NAMES(a, lay, src1), REC_NAMES(b, lay, src2)
// The C order lists src2's names before src1's.
#define REC_SOURCES_C(a, b, lay) REC_NAMES(b, lay, src2), REC_NAMES(a, lay, src1)
#define REC_SIZES_m width, height
#define REC_SIZES_ma width, height, count
#define REC_SIZES_v length
#define REC_SIZES_va length, count

// Each row of elementwise.def, included below, expands to one extern "C" definition that records
// its name and arguments.
#define TVKM_EW_FUNCTION(T, sfx, op, descr, a, b, d, order, lay)                                \
    extern "C" TVKM_ELEMENTWISE_SIG(T, sfx, op, descr, a, b, d, order, lay)                     \
    {                                                                                           \
        return record(TVKM_STR(TVKM_NAME(op, descr, sfx, lay)), REC_SOURCES_##order(a, b, lay), \
            REC_NAMES(d, lay, dst), REC_SIZES_##d);                                             \
    }
// Two levels, so TVKM_NAME expands before it is turned into a string.
#define TVKM_STR_(x) #x
#define TVKM_STR(x) TVKM_STR_(x)
#include "tvkm/elementwise.def"
