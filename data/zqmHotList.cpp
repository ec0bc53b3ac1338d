/*
 * Registers the matrix library's environment and version hooks and the hot-list names with the
 * session registry through namespace-scope bool initialisers, so all of it runs during static
 * initialisation without any explicit call. zqmTest::isHotLine then limits a hot function to its
 * small square lines.
 */
#include "data/zqmHotList.h"

#include "support/bqCpu.h"
#include "session/bqReg.h"
#include "data/zqmTest.h"
#include "tvkm.h"
#include "data/zqTvkHooks.h"

const char* const zqmHotNames[ZQM_HOT_COUNT]
    = {"tvkmAdd_vava_32f", "tvkmCholeskyBackSubst_mva_32f", "tvkmCrossProduct_vav_32f",
        "tvkmDotProduct_vava_32f", "tvkmInvert_ma_32f", "tvkmMul_mam_32f", "tvkmMul_mva_32f"};

namespace {

ZQ_TVK_ENVIRONMENT_HOOK()

ZQ_TVK_VERSION_HOOK()

bool regEnvironment = bqRegTvkEnvironment(zqSetTvkEnvironment);
bool regVersion = bqRegTvkVersion(zqGetTvkVersion_tvkm);

bool hot_tvkmAdd_vava_32f = bqRegHotFunction(zqmHotNames[0]);
bool hot_tvkmCholeskyBackSubst_mva_32f = bqRegHotFunction(zqmHotNames[1]);
bool hot_tvkmCrossProduct_vav_32f = bqRegHotFunction(zqmHotNames[2]);
bool hot_tvkmDotProduct_vava_32f = bqRegHotFunction(zqmHotNames[3]);
bool hot_tvkmInvert_ma_32f = bqRegHotFunction(zqmHotNames[4]);
bool hot_tvkmMul_mam_32f = bqRegHotFunction(zqmHotNames[5]);
bool hot_tvkmMul_mva_32f = bqRegHotFunction(zqmHotNames[6]);

}  // namespace

// A hot line is a hot function at the largest default count (when it has
// arrays) with a small square size.
bool zqmTest::isHotLine()
{
    if (!bqTest::isHotLine())
        return false;
    // 250 is the count parameter's last value: it starts at 2 and is multiplied by 5 each step,
    // giving 2, 10, 50, 250.
    if (m_useCount && gm_count != 250)
        return false;
    if (m_isVector)
        return gm_length >= 3 && gm_length <= 6;
    // A size such as 10x20 or 4x5 fails here, while 3x3 up to 6x6 passes.
    return gm_width == gm_height && gm_width >= 3 && gm_width <= 6;
}
