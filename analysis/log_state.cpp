#include "analysis/log_state.h"

namespace qv {

uint8_t CurMailerType = 0;
uint8_t MsgColumn = 13; // start-up's value before any log is read
uint8_t CurBbsType = 0;
uint8_t BbsColumn = 0;

} // namespace qv
