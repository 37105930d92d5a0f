#include "foundation/run_env.h"

namespace qv {

RunEnv_T RunEnv;

} // namespace qv
